#ifndef APP_REPORT_EDITOR_REPORTEDITVIEW_H
#define APP_REPORT_EDITOR_REPORTEDITVIEW_H

#include "app/report/model/ReportCellItem.h"

#include <QGraphicsView>
#include <QRectF>

namespace Ovrana {

class AutoScroller;
class ReportPageItemObj;
class ReportScene;

// The view of the report page being edited, at a fixed scale that fits the
// page's 2100 units into 928 pixels. It shows one page of its scene at a
// time and keeps the scene rectangle tight around it.
class ReportEditView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double ViewScale = 928.0 / 2100.0;
    static constexpr int PageWidthConstraint = 2100;
    static constexpr int MarginPixels = 8;
    static constexpr int EdgeBand = 30;
    static constexpr const char *BackgroundColor = "#1A1F26";

    explicit ReportEditView(QWidget *parent = nullptr);
    ~ReportEditView() override;

    // Takes the scene; a scene set earlier is deleted.
    void setReportScene(ReportScene *scene);
    ReportScene *reportScene() const { return m_scene; }

    void setPage(ReportPageItemObj *page);
    void scrollToTop();

    // Sets the scene rectangle tight around the page (a margin of 8 view
    // pixels above and below) and answers the page's own rectangle.
    QRectF adjustSceneRect(ReportPageItemObj *page);

    AutoScroller *autoScroller() const { return m_autoScroller; }

signals:
    void currentCellChanged(ReportCellItem *pCurrentCell, ReportCellItem *pPreviousCell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void stopAutoScroll();

    ReportScene *m_scene = nullptr;
    AutoScroller *m_autoScroller = nullptr;
};

} // namespace Ovrana

#endif
