#ifndef APP_UI_MATERIALSMGMT_EMPTYMATERIALLIBVIEW_H
#define APP_UI_MATERIALSMGMT_EMPTYMATERIALLIBVIEW_H

#include <QStringList>
#include <QWidget>

class QMenu;

namespace TesselControl {
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// The library page shown while the current collection is empty: an upload
// picture and two hints. A left press anywhere asks for the import; JPEG
// files dropped on it are handed over for import.
class EmptyMaterialLibView : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyMaterialLibView(QWidget *parent = nullptr);
    ~EmptyMaterialLibView() override;

    // Second construction step: builds the form and its texts.
    void init();
    void connectContextMenu();

    TesselControl::CLabel *DefaultPicLabel = nullptr;
    TesselControl::CLabel *TipsToleadLabel = nullptr;
    TesselControl::CLabel *pHintLabel = nullptr;

signals:
    void signalLeadBtnClicked();
    void signalDragMaterialsEnded(QStringList materialList);

private slots:
    void onEmptyMaterialLibwContextMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setupUi();

    QMenu *contextMenu = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_EMPTYMATERIALLIBVIEW_H
