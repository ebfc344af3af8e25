#ifndef APP_REPORT_EDITOR_CHOOSEHOTPICDIALOG_H
#define APP_REPORT_EDITOR_CHOOSEHOTPICDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QPointer>

class QListView;

namespace TesselControl {
class CSearchLine;
}

namespace Ovrana {

class BaseDelegate;
class HotpicSelectFilterProxyModel;
class ReportCollectionModel;

// Picks one radiometric picture of the report's collection from a grid of
// thumbnails with a case-sensitive name filter. Plain JPEGs are never listed.
class ChooseHotPicDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    explicit ChooseHotPicDialog(QWidget *parent = nullptr);
    ~ChooseHotPicDialog() override;

    // A null collection is ignored.
    void setCollection(QObject *collection);
    // The taked id of the confirmed picture, -1 until one was confirmed.
    int selectedId() const { return m_selectedId; }

    QListView *listView() const { return m_listView; }
    TesselControl::CSearchLine *searchLine() const { return m_searchLine; }
    HotpicSelectFilterProxyModel *proxyModel() const { return m_proxy; }

public slots:
    void onConfirmBtnClicked();
    void onSearchBtnClicked(QString t_str);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setupUi(QWidget *form);
    void deselect();

    HotpicSelectFilterProxyModel *m_proxy = nullptr;
    QPointer<ReportCollectionModel> m_sourceModel;
    BaseDelegate *m_delegate = nullptr;
    int m_selectedId = -1;
    TesselControl::CSearchLine *m_searchLine = nullptr;
    QListView *m_listView = nullptr;
};

} // namespace Ovrana

#endif
