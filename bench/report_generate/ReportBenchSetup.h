// What the report benches share: a fresh home with the library template, the
// fixture camera pictures written into it, and an editor whose dialogs are
// answered and whose template is chosen once beforehand.
#ifndef KORVESSA_BENCH_REPORTBENCHSETUP_H
#define KORVESSA_BENCH_REPORTBENCHSETUP_H

#include "tests/app/report/ReportRoadFixture.h"

#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace reportBench {

// Points HOME and the settings at `home` and copies the library template
// from beside the program there; the pictures folder in that home, empty
// when something failed.
inline QString setUpHome(const QString &home, const char *program)
{
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    QString binDir = qEnvironmentVariable("KORVESSA_BIN_DIR");
    if (binDir.isEmpty())
        binDir = QFileInfo(QString::fromLocal8Bit(program)).absolutePath() + QStringLiteral("/../bin");
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString database = Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    if (!QDir().mkpath(QFileInfo(database).path())
        || !QFile::copy(binDir + QStringLiteral("/CollectionDatabase.db"), database)) {
        std::fprintf(stderr, "no library template in %s\n", qPrintable(binDir));
        return QString();
    }
    const QString folder = home + QStringLiteral("/pictures");
    return QDir().mkpath(folder) ? folder : QString();
}

// `count` fixture camera pictures in `folder`; empty when one cannot be written.
inline QStringList writePictures(const QString &folder, int count)
{
    QStringList pictures;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/pic_%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0'));
        if (!reportRoad::writeCameraPicture(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return QStringList();
        }
        pictures << path;
    }
    return pictures;
}

// `count` camera pictures of the size a camera writes, copied in turn from
// the example pictures in "ExamplePic" beside the program (KORVESSA_BIN_DIR
// or ../bin from `program`); empty when there are none or a copy fails.
inline QStringList copyExamplePictures(const QString &folder, int count, const char *program)
{
    QString binDir = qEnvironmentVariable("KORVESSA_BIN_DIR");
    if (binDir.isEmpty())
        binDir = QFileInfo(QString::fromLocal8Bit(program)).absolutePath() + QStringLiteral("/../bin");
    const QDir examples(binDir + QStringLiteral("/ExamplePic"));
    const QStringList sources = examples.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (sources.isEmpty()) {
        std::fprintf(stderr, "no example pictures in %s\n", qPrintable(examples.path()));
        return QStringList();
    }
    QStringList pictures;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/pic_%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0'));
        if (!QFile::copy(examples.filePath(sources.at(i % sources.size())), path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return QStringList();
        }
        pictures << path;
    }
    return pictures;
}

// Answers the dialogs, exports into "<folder>/exports" with the file manager
// left closed, and chooses the template once beforehand, so that a run
// measures the report.
inline std::shared_ptr<reportRoad::Answers> answerEditor(Ovrana::ExportReportWidget *editor, const QString &folder)
{
    auto answers = std::make_shared<reportRoad::Answers>();
    answers->folder = folder + QStringLiteral("/exports");
    answers->openFolder = false;
    reportRoad::answerDialogs(answers);
    Ovrana::ReportTemplateInfo choice = editor->templateChoice();
    choice.setAskEachTime(false);
    editor->setTemplateChoice(choice);
    return answers;
}

} // namespace reportBench

#endif // KORVESSA_BENCH_REPORTBENCHSETUP_H
