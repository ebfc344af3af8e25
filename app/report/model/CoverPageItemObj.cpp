#include "app/report/model/CoverPageItemObj.h"

#include "app/report/model/CoverPageTableItem.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageResources.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/DocContentGenerator.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/util/ReportFont.h"

#include <QGraphicsLinearLayout>

namespace Ovrana {

// Lays a page out as the editor's view does (ReportPageItemObj.cpp).
void layOutAsShown(ReportPageItemObj *page, QGraphicsLayout *layout);


namespace {

constexpr int TitlePointSize = 40;

} // namespace

CoverPageItemObj::CoverPageItemObj(QGraphicsItem *parent)
    : ReportPageItemObj(parent)
{
    addLines(LineCount);
    // A second stretch above the rows keeps them in the vertical middle.
    pageLayout()->insertStretch(0, 1);
    lineAt(0)->appendCell(new LogoItem(25, 2));
    // Rows holding only cells of bounded size would bound the page layout
    // below the page width, and the centred rows would drift left.
    pageLayout()->setMaximumWidth(PageWidth);
    setAlignment(Qt::AlignCenter);
    auto *title = new TextUnitItem(64, 3, 1);
    title->setTextAlignment(4);
    title->setText(tr("UNSYYxIqvVuFstZGm"));
    lineAt(1)->appendCell(title);
    lineAt(2)->appendCell(new CoverPageTableItem(64));
}

CoverPageItemObj::~CoverPageItemObj()
{
    clearCells();
}

QPixmap CoverPageItemObj::thumbnail()
{
    const QPixmap pixmap = renderScene(QRectF(0, 0, PageWidth, PageHeight), QSize(PageWidth, PageHeight));
    return pixmap.isNull() ? ReportPageResources::coverPagePicture() : pixmap;
}

QString CoverPageItemObj::pageName() const
{
    return tr("TheCoverPagekICbwtNWrg");
}

QString CoverPageItemObj::title() const
{
    const QList<ReportLineItemObj *> rows = lines();
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QList<ReportCellItem *> texts = rows.at(i)->cells(TextUnitItem::Type);
        if (!texts.isEmpty())
            return static_cast<TextUnitItem *>(texts.first())->text();
    }
    return QString();
}

bool CoverPageItemObj::exportTo(ReportWriter *writer)
{
    if (!writer)
        return false;
    writer->newPage();
    const QList<ReportLineItemObj *> rows = lines();
    layOutAsShown(this, pageLayout());
    qreal used = 0;
    for (ReportLineItemObj *line : rows)
        used += line->geometry().height();
    const qreal free = PageHeight - used;

    ReportWriter::LineFormat lead;
    // The editor sets the rows half the free height below the sheet's top;
    // the lead line starts below the page margin and has row margins of
    // its own.
    const qreal rowMargins = rows.isEmpty() ? 0 : rows.first()->geometry().height() - rows.first()->cellAreaHeight();
    lead.height = qMax<qreal>(0, free / 2 - Margin - rowMargins) / 100;
    writer->newLine(lead);
    ReportWriter::Format leadFormat;
    leadFormat.alignment = Qt::AlignHCenter;
    leadFormat.font = QFont(reportFontFamily(), TitlePointSize);
    leadFormat.gridSize.setHeight((free - 500) / 200);
    writer->addText(ReportWriter::TextContent(), leadFormat);

    for (ReportLineItemObj *line : rows) {
        ReportWriter::LineFormat format;
        format.height = line->cellAreaHeight() / 100;
        writer->newLine(format);
        const QList<ReportCellItem *> cells = line->cells();
        if (cells.isEmpty())
            continue;
        ReportCellItem *first = cells.first();
        if (first->itemTypeCode() == LogoItem::Code) {
            auto *logo = static_cast<LogoItem *>(first);
            const QSizeF size = logo->entityGeometry().size() / 100;
            ReportWriter::ImageContent content;
            content.url = writer->addRenderedResource(size, logo->logoImageJob());
            ReportWriter::Format imageFormat;
            imageFormat.alignment = Qt::AlignCenter;
            imageFormat.size = size;
            writer->addImage(content, imageFormat);
            continue;
        }
        // The table and the title as their cells write themselves.
        if (first->isTypeOf(CoverPageTableItem::Type) || first->itemTypeCode() == TextUnitItem::Code) {
            if (DocContentGenerator *generator = first->contentGenerator())
                generator->generateContent(writer, first);
        }
    }
    return true;
}

} // namespace Ovrana
