#include "app/report/model/ContentPageItemObj.h"

#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageResources.h"

#include <QDataStream>

namespace Ovrana {

namespace {

constexpr qint32 StructureEnd = qint32(0x7ffffffe);
constexpr qint32 PageEnd = qint32(0x7fffffff);

bool streamOk(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

} // namespace

ContentPageItemObj::ContentPageItemObj()
    : ReportPageItemObj(nullptr)
    , m_templateName(tr("NoTemplateChBGpSGtxX"))
{
    addLines(LineCount);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ContentPageItemObj::~ContentPageItemObj()
{
    // Cells go before the observers hear that the page goes.
    clearCells();
}

QPixmap ContentPageItemObj::thumbnail()
{
    if (scene())
        return render();
    return ReportPageResources::summaryPagePicture();
}

void ContentPageItemObj::load(QDataStream &stream)
{
    if (!cellsOfType(-1).isEmpty())
        clearCells();
    stream.setVersion(0);
    QString ignored;
    qint32 value = 0;
    stream >> ignored >> value;
    if (!streamOk(stream)) {
        qWarning(" pageIn stream error");
        return;
    }
    while (value != StructureEnd && streamOk(stream)) {
        if (ReportLineItemObj *line = lineAt(value)) {
            line->readStructure(stream);
        } else {
            // A row this page does not have: its codes are read and dropped.
            qint32 code = 0;
            do {
                stream >> code;
            } while (code != ReportLineItemObj::EndMark && streamOk(stream));
        }
        stream >> value;
    }
    if (!streamOk(stream)) {
        qWarning(" pageIn stream error");
        return;
    }
    stream >> value;
    while (value != PageEnd && streamOk(stream)) {
        if (ReportLineItemObj *line = lineAt(value))
            line->readCells(stream);
        stream >> value;
    }
}

void ContentPageItemObj::onMainCellRefreshed()
{
    if (m_refreshCallback)
        m_refreshCallback();
}

} // namespace Ovrana
