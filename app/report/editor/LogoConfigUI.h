#ifndef APP_REPORT_EDITOR_LOGOCONFIGUI_H
#define APP_REPORT_EDITOR_LOGOCONFIGUI_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class ChoosePictureWgtWithLabel;
class LogoItem;
class WidthAndHeightSettingWidget;

// Panel of the logo cell: size and the user logo file.
class LogoConfigUI : public ConfigUI
{
    Q_OBJECT
public:
    // Logo files above this size are refused.
    static constexpr qint64 MaxLogoFileSize = 1048576;

    explicit LogoConfigUI(ReportCellItem *cell);

    void buildPanel(QWidget *container) override;

    // Null while the panel is not built.
    WidthAndHeightSettingWidget *sizeWidget() const;
    ChoosePictureWgtWithLabel *pictureChooser() const;

public slots:
    void onLogoChosen(QString path);
    void onLogoDeleted();

private:
    LogoItem *logoCell() const;

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<ChoosePictureWgtWithLabel> m_chooser;
};

} // namespace Ovrana

#endif
