#ifndef TESTS_SCREENSHOTS_REPORTTEMPLATESHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTTEMPLATESHOTFIXTURES_H

// A template store over the shipped templates the build wrote, for shots
// that list templates.
#include "app/report/editor/ReportTemplateMgr.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardItemModel>
#include <QThread>

#include <memory>

// Reads the build's "DefaultReportTemplate" into `templatesFolder` and waits
// until every shipped template is listed (or a few seconds have passed).
inline std::unique_ptr<Ovrana::ReportTemplateMgr> shippedTemplateStore(const QString &templatesFolder)
{
    const QString shipped = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/DefaultReportTemplate/");
    auto store = std::make_unique<Ovrana::ReportTemplateMgr>(templatesFolder, shipped);
    const int expected = Ovrana::ReportTemplateMgr::shippedTemplateNames().size();
    QDeadlineTimer deadline(5000);
    while (store->templateModel()->rowCount() < expected && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return store;
}

#endif
