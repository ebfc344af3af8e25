#ifndef TESTS_SCREENSHOTS_REPORTEXPORTDIALOGSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTEXPORTDIALOGSHOTFIXTURES_H

#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"

#include <QGraphicsScene>

#include <memory>

// A page list holding a cover page whose title is `title`; the scene owns
// the container and its entries.
inline Ovrana::EntryContainer *coverPageList(QGraphicsScene *scene, const QString &title)
{
    using namespace Ovrana;
    auto *container = new EntryContainer;
    scene->addItem(container);
    auto *cover = new CoverPageItemObj;
    const QList<ReportCellItem *> texts = cover->lineAt(1)->cells(TextUnitItem::Type);
    if (!texts.isEmpty())
        static_cast<TextUnitItem *>(texts.first())->setText(title);
    container->appendEntry(new CoverEntryItem(cover));
    return container;
}

// The export dialog as the editor opens it for a report with that cover.
inline std::unique_ptr<Ovrana::ExportDocumentDialog> exportDialogForCover(QGraphicsScene *scene,
                                                                          const QString &title)
{
    return std::make_unique<Ovrana::ExportDocumentDialog>(coverPageList(scene, title));
}

#endif // TESTS_SCREENSHOTS_REPORTEXPORTDIALOGSHOTFIXTURES_H
