#ifndef TESTS_APP_REPORT_REPORTPAGECLICKS_H
#define TESTS_APP_REPORT_REPORTPAGECLICKS_H

// Clicks on the report editor's shown page, for tests that drive the page
// as a user does.
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ReportEditView.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QTest>

namespace reportRoad {

// A click on a point of an item of the editor's shown page, as the user
// aims it: the view scrolls the point into sight first.
inline void clickOnItem(Ovrana::ExportReportWidget *editor, QGraphicsItem *item, const QPointF &point)
{
    Ovrana::ReportEditView *view = editor->reportEditView();
    view->ensureVisible(item->mapRectToScene(QRectF(point - QPointF(20, 20), QSizeF(40, 40))));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(item->mapToScene(point)));
    QCoreApplication::processEvents();
}

} // namespace reportRoad

#endif // TESTS_APP_REPORT_REPORTPAGECLICKS_H
