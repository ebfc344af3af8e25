#include "platform/tesselcontrol/TesselGui.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QResource>
#include <QTextCodec>

namespace TesselControl {

namespace {

const QString librarySheet = QStringLiteral(":/TesselControl/Qss/Dark.qss");

struct GuiState
{
    QMutex mutex;
    QString registeredResource;
    QLocale locale;
    QTextCodec *codec = nullptr;
    PathChooser pathChooser;
};

GuiState &state()
{
    static GuiState guiState;
    return guiState;
}

} // namespace

bool InitResource(const QString &resourceFile, QString &styleSheet, bool reserved)
{
    Q_UNUSED(reserved)
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    const QString path = QFileInfo(resourceFile).absoluteFilePath();
    if (!gui.registeredResource.isEmpty()) {
        QResource::unregisterResource(gui.registeredResource);
        gui.registeredResource.clear();
    }
    if (!QFileInfo::exists(path) || !QResource::registerResource(path)) {
        qWarning().noquote() << "TesselControl: resource file not loaded:" << resourceFile;
        return false;
    }
    gui.registeredResource = path;
    QFile sheet(librarySheet);
    if (sheet.open(QIODevice::ReadOnly))
        styleSheet += QString::fromUtf8(sheet.readAll());
    return true;
}

void InitGuiLocale(const QLocale &locale)
{
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    gui.locale = locale;
}

void InitGuiTextCodec(QTextCodec *codec)
{
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    gui.codec = codec;
}

QLocale guiLocale()
{
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    return gui.locale;
}

QTextCodec *guiTextCodec()
{
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    return gui.codec ? gui.codec : QTextCodec::codecForLocale();
}

bool modalDialogsSuppressed()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void setPathChooser(PathChooser chooser)
{
    GuiState &gui = state();
    QMutexLocker lock(&gui.mutex);
    gui.pathChooser = std::move(chooser);
}

QString choosePath(QWidget *parent, const QString &caption, const QString &dir, int fileMode)
{
    PathChooser chooser;
    {
        GuiState &gui = state();
        QMutexLocker lock(&gui.mutex);
        chooser = gui.pathChooser;
    }
    if (chooser)
        return chooser(parent, caption, dir, fileMode);
    if (modalDialogsSuppressed())
        return QString();
    if (isFolderMode(fileMode))
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    if (fileMode == QFileDialog::AnyFile)
        return QFileDialog::getSaveFileName(parent, caption, dir);
    return QFileDialog::getOpenFileName(parent, caption, dir);
}

bool isFolderMode(int fileMode)
{
    constexpr int directoryOnly = 4; // QFileDialog::DirectoryOnly, deprecated
    return fileMode == QFileDialog::Directory || fileMode == directoryOnly;
}

} // namespace TesselControl
