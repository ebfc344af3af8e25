#ifndef APP_REPORT_EDITOR_PANELFORMHEAD_H
#define APP_REPORT_EDITOR_PANELFORMHEAD_H

#include <QSize>

class QVBoxLayout;
class QWidget;

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class RelatedPicSelectWidget;
class WidthAndHeightSettingWidget;

// The head the panels of linked cells start with: the container named (when
// it has no name yet) and sized, its vertical box (spacing 20, margins 8, 11,
// 8, 11) and in it the title label, the size editor and the picture selector.
class PanelFormHead
{
public:
    PanelFormHead(QWidget *container, const char *name, const QSize &size, const char *layoutName);

    QVBoxLayout *layout = nullptr;
    TesselControl::CLabel *title = nullptr;
    WidthAndHeightSettingWidget *sizeEditor = nullptr;
    RelatedPicSelectWidget *pictures = nullptr;
};

} // namespace Ovrana

#endif
