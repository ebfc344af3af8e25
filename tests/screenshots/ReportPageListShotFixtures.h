#ifndef TESTS_SCREENSHOTS_REPORTPAGELISTSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTPAGELISTSHOTFIXTURES_H

// Filling the report's page list for the shots.
#include "app/TServer.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>

// A content page whose main radiometric cell (row 0) shows `picture`.
inline Ovrana::ContentPageItemObj *shotContentPage(Ovrana::TakedMaterial *picture)
{
    auto *page = new Ovrana::ContentPageItemObj;
    auto *cell = new Ovrana::RadiometricCellItem(48, 18);
    page->insertCell(cell, 0, 0);
    cell->setTakedMaterial(picture);
    page->setMainRadiometricCell(cell);
    return page;
}

// Cover, one entry per content page (the entries take the pages over) and
// the summary, in that order; the first content entry is selected.
inline QList<Ovrana::ContentPageEntryItem *> fillShotPageList(Ovrana::EntryContainer *list,
                                                              const QList<Ovrana::ContentPageItemObj *> &pages)
{
    QList<Ovrana::ContentPageEntryItem *> entries;
    list->appendEntry(new Ovrana::CoverEntryItem(new Ovrana::CoverPageItemObj));
    for (Ovrana::ContentPageItemObj *page : pages) {
        auto *entry = new Ovrana::ContentPageEntryItem(page);
        list->appendEntry(entry);
        // The caption and thumbnail key come with the cell's first news.
        if (Ovrana::RadiometricCellItem *cell = page->mainRadiometricCell())
            cell->notifyObservers();
        entries.append(entry);
    }
    list->appendEntry(new Ovrana::SummaryPageEntryItem);
    if (!entries.isEmpty())
        list->selectEntry(entries.first(), true);
    return entries;
}

// Paints the entries once, then waits (up to two seconds) until the pool's
// smooth thumbnails are in the cache, so the next paint shows them.
inline void settleShotThumbnails(const QList<Ovrana::ContentPageEntryItem *> &entries)
{
    for (Ovrana::ContentPageEntryItem *entry : entries)
        entry->cachedOutputPixmap();
    for (Ovrana::ContentPageEntryItem *entry : entries)
        entry->waitThumbnailTask();
    Ovrana::TServer *server = Ovrana::TServer::instance();
    if (!server)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        bool done = true;
        for (Ovrana::ContentPageEntryItem *entry : entries)
            done = done && server->thumbnailCache().contains(entry->thumbnailKey());
        if (done)
            break;
    }
}

#endif
