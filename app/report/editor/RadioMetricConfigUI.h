/*
 * Declares the editing panel of a radiometric cell, which reads the cell once while it is built
 * and afterwards changes it through its slots. The widgets belong to the container handed to
 * buildPanel; the panel object only observes them.
 */
#ifndef APP_REPORT_EDITOR_RADIOMETRICCONFIGUI_H
#define APP_REPORT_EDITOR_RADIOMETRICCONFIGUI_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>

namespace TesselControl {
class CCheckBox;
class CComboBox;
class CLabel;
}

namespace Ovrana {

class ChoosePictureWgtWithLabel;
class RadiometricCellItem;
class WidthAndHeightSettingWidget;

// Panel of the radiometric cell: size, target or benchmark role, picture
// and colour-bar switch.
class RadioMetricConfigUI : public ConfigUI
{
    Q_OBJECT
public:
    explicit RadioMetricConfigUI(RadiometricCellItem *cell);

    // Call it before relying on the accessors. A null container is ignored.
    void buildPanel(QWidget *container) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    TesselControl::CComboBox *kindComboBox() const;
    ChoosePictureWgtWithLabel *pictureChooser() const;
    TesselControl::CCheckBox *colorBarCheckBox() const;

public slots:
    void onKindActivated(int index);
    void onPictureFileLoaded(QString path);
    void onPictureLoaded(int id);
    void onPictureDeleted();
    void onColorBarStateChanged(int state);

private:
    // Null when the cell is gone or of another type.
    RadiometricCellItem *radiometricCell() const;
    void connectForm();

    // Guarded pointers, because the container and its children can be destroyed before this
    // object; they then turn null and the slots that use them can test for it.
    QPointer<QWidget> m_container;
    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<TesselControl::CComboBox> m_kindComboBox;
    QPointer<ChoosePictureWgtWithLabel> m_chooser;
    QPointer<TesselControl::CCheckBox> m_colorBarCheckBox;
};

} // namespace Ovrana

#endif
