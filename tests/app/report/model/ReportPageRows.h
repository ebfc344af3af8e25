#ifndef TESTS_APP_REPORT_MODEL_REPORTPAGEROWS_H
#define TESTS_APP_REPORT_MODEL_REPORTPAGEROWS_H

#include "app/report/model/ReportLineItemObj.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsWidget>
#include <QList>

// Rows of a report page in a vertical layout, as the pages build them.
inline QList<Ovrana::ReportLineItemObj *> addReportRows(QGraphicsWidget *page, int rows)
{
    auto *layout = new QGraphicsLinearLayout(Qt::Vertical, page);
    QList<Ovrana::ReportLineItemObj *> lines;
    for (int i = 0; i < rows; ++i) {
        lines.append(new Ovrana::ReportLineItemObj(i, page));
        layout->addItem(lines.last());
    }
    return lines;
}

#endif
