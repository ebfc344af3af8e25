#ifndef TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H
#define TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H

#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <functional>
#include <map>
#include <future>
#include <memory>

// What the application object sets up for report output: the thread pool,
// thread A with the DelayedProcesser, and an existing cache folder.
class ReportTestEnvironment
{
public:
    ReportTestEnvironment()
        : pool(2)
    {
        delayed = new Ovrana::DelayedProcesser;
        delayed->moveToThread(&threadA);
        threadA.start();
        QDir().mkpath(Ovrana::LocationsSetting::cacheFolder());
    }

    ~ReportTestEnvironment()
    {
        threadA.quit();
        threadA.wait();
        delete delayed;
        pool.stop();
    }

    // Keeps thread A busy until the returned function is called.
    std::function<void()> holdThreadA()
    {
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        emit delayed->signalTaskComing([opened] { opened.wait(); });
        return [gate] { gate->set_value(); };
    }

    cplusplusx::BackgroundWorkGroup pool;
    QThread threadA;
    Ovrana::DelayedProcesser *delayed = nullptr;
};

// Runs a program with arguments; its standard output, or a null array when it
// could not run or failed.
inline QByteArray runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

inline bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// What poppler's tools read from a PDF; each is empty or -1 when the tool
// could not run.

// "pdfinfo": the page count.
inline int pdfPageCount(const QString &pdf)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf})));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// "pdfimages -list": page number to the sizes of the images drawn there.
inline std::multimap<int, QSize> pdfImagesPerPage(const QString &pdf)
{
    std::multimap<int, QSize> images;
    const QStringList lines = QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 4 && fields.at(2) == QLatin1String("image"))
            images.emplace(fields.at(0).toInt(), QSize(fields.at(3).toInt(), fields.at(4).toInt()));
    }
    return images;
}

struct PdfWord
{
    QString text;
    QRectF box; // points
};

// "pdftotext -bbox": the words of one page with their boxes; `pageSize`, when
// given, gets the page's size in points (empty when the tool failed).
inline QList<PdfWord> pdfPageWords(const QString &pdf, int page, QSizeF *pageSize = nullptr)
{
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    if (pageSize) {
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
        *pageSize = size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
    }
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The office suite's PDF of an ODT, written under `folder` (its own user
// profile there too); empty when no office suite is installed or it failed.
inline QString odtAsPdf(const QString &odt, const QString &folder)
{
    QString office;
    for (const QString &name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        if (office.isEmpty() && haveTool(name))
            office = name;
    }
    if (office.isEmpty())
        return QString();
    const QString converted = folder + QStringLiteral("/converted");
    if (runTool(office,
                {QStringLiteral("--headless"),
                 QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder + QStringLiteral("/office")).toString(),
                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), converted, odt},
                240000)
            .isNull())
        return QString();
    const QString pdf = converted + QLatin1Char('/') + QFileInfo(odt).completeBaseName() + QStringLiteral(".pdf");
    return QFileInfo::exists(pdf) ? pdf : QString();
}

#endif // TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H
