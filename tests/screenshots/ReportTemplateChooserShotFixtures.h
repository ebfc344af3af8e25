#ifndef TESTS_SCREENSHOTS_REPORTTEMPLATECHOOSERSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTTEMPLATECHOOSERSHOTFIXTURES_H

// Report templates for the shots: a folder of template files with drawn
// previews, read by the real template store.
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

#include <vector>
// One template of the shots: its file name, kind and the boxes of its
// drawn preview (page units of a 2100 x 2970 page).
struct ShotTemplate
{
    QString name;
    qint32 kind;
    std::vector<QRect> pictures;
    std::vector<QRect> tables;
};

inline std::vector<ShotTemplate> shotTemplates()
{
    const QRect top(200, 200, 1700, 120);
    return {
        {QStringLiteral("DoubleRadioAndCommon"), 10,
         {{200, 400, 830, 640}, {1070, 400, 830, 640}},
         {top, {200, 1100, 1700, 700}, {200, 1860, 1700, 400}}},
        {QStringLiteral("DoubleRadiometric"), 10,
         {{200, 400, 830, 640}, {1070, 400, 830, 640}},
         {top, {200, 1100, 830, 900}, {1070, 1100, 830, 900}}},
        {QStringLiteral("LargeCommon"), 10, {{200, 400, 1700, 1280}}, {top, {200, 1740, 1700, 600}}},
        {QStringLiteral("LargeRadiometric"), 10, {{200, 400, 1700, 1280}}, {top, {200, 1740, 1700, 900}}},
        {QStringLiteral("TemperatureDiff"), 10, {{200, 400, 1100, 830}}, {top, {1340, 400, 560, 830}, {200, 1300, 1700, 800}}},
        {QStringLiteral("Tank A.2"), 11, {{200, 200, 1700, 900}}, {{200, 1160, 1700, 500}, {200, 1720, 1700, 500}}},
    };
}

// The full-size preview of a template: white page, warm picture boxes and
// grey table boxes with their rows.
inline QImage shotTemplatePreview(const ShotTemplate &layout)
{
    QImage page(2100, 2970, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (const QRect &box : layout.pictures) {
        QLinearGradient heat(box.topLeft(), box.bottomRight());
        heat.setColorAt(0, QColor(30, 0, 90));
        heat.setColorAt(0.55, QColor(220, 60, 40));
        heat.setColorAt(1, QColor(255, 230, 120));
        painter.fillRect(box, heat);
    }
    painter.setPen(QPen(QColor(150, 156, 166), 6));
    for (const QRect &box : layout.tables) {
        painter.fillRect(box, QColor(236, 239, 243));
        for (int y = box.top() + 100; y < box.bottom(); y += 100)
            painter.drawLine(box.left(), y, box.right(), y);
        painter.drawRect(box);
    }
    return page;
}

// Writes the shot templates into `folder` as the store reads them: kind,
// then an empty content page's stream; and the preview.
inline bool writeShotTemplates(const QString &folder)
{
    QDir().mkpath(folder);
    for (const ShotTemplate &layout : shotTemplates()) {
        QFile file(folder + QLatin1Char('/') + layout.name + QStringLiteral(".dat"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&file);
        stream.setByteOrder(QDataStream::BigEndian);
        stream << layout.kind;
        Ovrana::ContentPageItemObj page;
        stream.setVersion(0);
        page.save(stream);
        file.close();
        if (!shotTemplatePreview(layout).save(folder + QLatin1Char('/') + layout.name + QStringLiteral(".png"), "PNG"))
            return false;
    }
    return true;
}

// Waits until the store has listed every shot template.
inline bool waitForShotTemplates(Ovrana::ReportTemplateMgr &store)
{
    const int wanted = int(shotTemplates().size());
    QElapsedTimer clock;
    clock.start();
    while (store.templateModel()->rowCount() < wanted && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return store.templateModel()->rowCount() == wanted;
}

// A template store over a temporary folder holding the shot templates,
// with nothing shipped; `ready` once every template is listed.
struct ShotTemplateStore
{
    ShotTemplateStore()
    {
        if (!writeShotTemplates(folder.path()))
            return;
        store = std::make_unique<Ovrana::ReportTemplateMgr>(folder.path(), shipped.path());
        ready = waitForShotTemplates(*store);
    }

    QTemporaryDir folder;
    QTemporaryDir shipped;
    std::unique_ptr<Ovrana::ReportTemplateMgr> store;
    bool ready = false;
};

// A content page built from "DoubleRadioAndCommon": two radiometric cells
// side by side over a text row.
inline Ovrana::ContentPageItemObj *shotTemplatePage(const QString &templateTitle)
{
    auto *page = new Ovrana::ContentPageItemObj;
    page->setTemplateName(templateTitle);
    page->insertCell(new Ovrana::RadiometricCellItem(32, 10), 0, 0);
    page->insertCell(new Ovrana::RadiometricCellItem(32, 10), 1, 0);
    page->lineAt(1)->appendCell(new Ovrana::TextUnitItem(64, 2, 4));
    return page;
}

#endif
