#include "ScreenshotRegistry.h"

#include "app/LanguageTable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <QPixmap>
#include <QLocale>
#include <QTest>
#include <QTranslator>
#include <QWidget>

namespace {

// Every shot shows the English wording, found as the application finds the
// file of its language, so windows read as a user sees them and not as raw
// translation keys. Runs as soon as a shot's application object exists.
void loadEnglishWording()
{
    const QString folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations");
    const Ovrana::LanguageTable table;
    const QStringList files = Ovrana::LanguageTable::filesEndingWith(
        Ovrana::LanguageTable::translationFiles(folder), table.selectedSuffix(QLocale::English, QLocale::AnyScript));
    if (files.isEmpty())
        qWarning().noquote() << "no English wording in" << folder;
    for (const QString &file : files) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(file, folder))
            QCoreApplication::installTranslator(translator);
        else
            qWarning().noquote() << "translation file not loaded:" << file;
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(loadEnglishWording)

std::map<QString, ScreenshotFunction> &screenshotRegistry()
{
    static std::map<QString, ScreenshotFunction> registry;
    return registry;
}

bool saveWidgetShot(QWidget *widget, const QString &outPng)
{
    if (!widget)
        return false;
    widget->show();
    widget->raise();
    QTest::qWaitForWindowExposed(widget, 5000);
    // Give queued layouts, timers and animations a moment to settle.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QDir().mkpath(QFileInfo(outPng).absolutePath());
    const QPixmap pixmap = widget->grab();
    return !pixmap.isNull() && pixmap.save(outPng, "PNG");
}
