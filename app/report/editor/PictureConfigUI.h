#ifndef APP_REPORT_EDITOR_PICTURECONFIGUI_H
#define APP_REPORT_EDITOR_PICTURECONFIGUI_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>

class QVBoxLayout;

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class ChoosePictureWgtWithLabel;
class PictureTypeSelector;
class PictureUnitItem;
class RelatedPicSelectWidget;
class WidthAndHeightSettingWidget;

// Panel of the picture cells: size, picture kind, and either the linked
// radiometric cell or a picture file.
class PictureConfigUI : public ConfigUI
{
    Q_OBJECT
public:
    explicit PictureConfigUI(ReportCellItem *cell);

    void buildPanel(QWidget *container) override;

    // The head both picture panels share: the container named and sized, its
    // vertical box, the title "pTitleLabel" and the size editor
    // "widthAndHeightWgt"; then the chooser "choosePicWgtWithLabel".
    static QVBoxLayout *buildFormHead(QWidget *container, const QString &name, const QSize &size, int spacing,
                                      TesselControl::CLabel *&title, WidthAndHeightSettingWidget *&sizeWidget);
    static ChoosePictureWgtWithLabel *addChooser(QWidget *container, QVBoxLayout *layout);

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    PictureTypeSelector *typeSelector() const;
    RelatedPicSelectWidget *relatedSelector() const;
    ChoosePictureWgtWithLabel *pictureChooser() const;

public slots:
    void onPictureLoaded(QString path);
    void onPictureDeleted();
    void onPictureTypeSelected(int index);
    void onRelatedPicChanged(int index);

private:
    PictureUnitItem *pictureCell() const;
    void showKindWidgets(int kind);

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<PictureTypeSelector> m_typeSelector;
    QPointer<RelatedPicSelectWidget> m_relatedSelector;
    QPointer<ChoosePictureWgtWithLabel> m_chooser;
};

} // namespace Ovrana

#endif
