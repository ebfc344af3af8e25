// The content page's stream loader: report templates are files from outside.
// Whatever the bytes, the load ends, every cell sits in a row, and the page
// saves and loads again.
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void ensureApplication()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        static int argc = 1;
        static char name[] = "fuzz_report_page_stream";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ensureApplication();
    Ovrana::ContentPageItemObj page;
    {
        QDataStream stream(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
        page.load(stream);
    }
    for (Ovrana::ReportCellItem *cell : page.cellsOfType(-1)) {
        Ovrana::ReportLineItemObj *line = cell->lineObj();
        if (!line || line->indexOfCell(cell) < 0)
            std::abort();
    }
    QByteArray saved;
    {
        QDataStream stream(&saved, QIODevice::WriteOnly);
        page.save(stream);
    }
    Ovrana::ContentPageItemObj copy;
    QDataStream again(saved);
    copy.load(again);
    if (copy.cellsOfType(-1).size() != page.cellsOfType(-1).size())
        std::abort();
    return 0;
}
