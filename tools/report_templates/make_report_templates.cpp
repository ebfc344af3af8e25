// Writes the shipped report templates into the folder given as the first
// argument (the previews worded by the translation file given second, if
// any): per template "<name>.dat" (kind 10 and the page stream) and
// "<name>.png" (the page rendered at full size). Each file is read back and
// checked, so a broken template fails the build instead of the program.
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "tools/report_templates/ShippedTemplateLayouts.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGraphicsLayout>
#include <QImage>
#include <QTranslator>

#include <cstdio>

namespace {

int cellCount(Ovrana::ContentPageItemObj *page)
{
    return page->cellsOfType(-1).size();
}

bool writeTemplate(const QString &name, const QString &folder)
{
    Ovrana::ReportScene scene;
    auto *page = new Ovrana::ContentPageItemObj;
    scene.setPage(page);
    page->resize(Ovrana::ReportPageItemObj::PageWidth, Ovrana::ReportPageItemObj::PageHeight);
    if (!shippedtemplates::fillPage(name, page)) {
        std::fprintf(stderr, "%s: a cell does not fit\n", qPrintable(name));
        return false;
    }
    page->setTemplateName(name);
    page->layout()->activate();
    const QByteArray data = Ovrana::ReportTemplateMgr::templateFileBytes(page, Ovrana::ReportTemplateMgr::ShippedKind);
    const QByteArray png = Ovrana::ReportTemplateMgr::previewPngBytes(page);
    const QString base = folder + name;
    if (data.isEmpty() || png.isEmpty() || !atomicfile::AtomicFileWriter::writeFile(base + ".dat", data)
        || !atomicfile::AtomicFileWriter::writeFile(base + ".png", png)) {
        std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(name), qPrintable(base));
        return false;
    }

    // Read back as the program will.
    QFile file(base + ".dat");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    qint32 kind = 0;
    stream >> kind;
    Ovrana::ContentPageItemObj check;
    check.load(stream);
    const QImage preview(base + ".png");
    if (kind != Ovrana::ReportTemplateMgr::ShippedKind || stream.status() != QDataStream::Ok
        || cellCount(&check) != cellCount(page) || preview.width() != Ovrana::ReportTemplateMgr::PreviewWidth
        || preview.height() != Ovrana::ReportTemplateMgr::PreviewHeight) {
        std::fprintf(stderr, "%s: the written template does not read back (%d of %d cells)\n", qPrintable(name),
                     cellCount(&check), cellCount(page));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [TRANSLATION.qm]\n", argv[0]);
        return 2;
    }
    QTranslator wording;
    if (argc == 3 && wording.load(QString::fromLocal8Bit(argv[2])))
        app.installTranslator(&wording);
    const QString folder = QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[1])) + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const QString &name : Ovrana::ReportTemplateMgr::shippedTemplateNames()) {
        if (!writeTemplate(name, folder))
            return 1;
    }
    return 0;
}
