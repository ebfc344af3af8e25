#ifndef APP_REPORT_EDITOR_REPORTEDITVIEW_H
#define APP_REPORT_EDITOR_REPORTEDITVIEW_H

#include <QGraphicsView>
#include <QRectF>

namespace Ovrana {

class ReportPageItemObj;

// The view of the report page being edited, at a fixed scale that fits the
// page's 2100 units into 928 pixels.
class ReportEditView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double ViewScale = 928.0 / 2100.0;
    static constexpr int PageWidthConstraint = 2100;
    static constexpr int MarginPixels = 8;

    explicit ReportEditView(QWidget *parent = nullptr);
    ~ReportEditView() override;

    // Sets the scene rectangle tight around the page (a margin of 8 view
    // pixels above and below) and answers the page's own rectangle.
    QRectF adjustSceneRect(ReportPageItemObj *page);
};

} // namespace Ovrana

#endif
