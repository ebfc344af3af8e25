#include "senv/svc/util/FileChooser.h"

#include "platform/tesselcontrol/TesselGui.h"

namespace Ovrana {

namespace {

FileChooser::Answer &installedAnswer()
{
    static FileChooser::Answer answer;
    return answer;
}

// The test answer, or a cancel where no dialog can be answered; false when
// the real dialog is to run.
bool answered(const FileChooser::Request &request, QStringList &paths)
{
    if (const FileChooser::Answer &answer = installedAnswer()) {
        paths = answer(request);
        return true;
    }
    if (TesselControl::modalDialogsSuppressed()) {
        paths.clear();
        return true;
    }
    return false;
}

QString firstOf(const QStringList &paths)
{
    return paths.isEmpty() ? QString() : paths.first();
}

} // namespace

QString FileChooser::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                                          QFileDialog::Options options)
{
    QStringList paths;
    if (answered(Request{Kind::ExistingDirectory, parent, caption, dir, QString(), options}, paths))
        return firstOf(paths);
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString FileChooser::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    QStringList paths;
    if (answered(Request{Kind::SaveFileName, parent, caption, dir, filter, options}, paths))
        return firstOf(paths);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

QString FileChooser::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    QStringList paths;
    if (answered(Request{Kind::OpenFileName, parent, caption, dir, filter, options}, paths))
        return firstOf(paths);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QStringList FileChooser::getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                          const QString &filter, QString *selectedFilter,
                                          QFileDialog::Options options)
{
    QStringList paths;
    if (answered(Request{Kind::OpenFileNames, parent, caption, dir, filter, options}, paths))
        return paths;
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

void FileChooser::setAnswer(Answer answer)
{
    installedAnswer() = std::move(answer);
    // The widget layer's own path fields ask the same answer.
    if (!installedAnswer()) {
        TesselControl::setPathChooser({});
        return;
    }
    TesselControl::setPathChooser([](QWidget *parent, const QString &caption, const QString &dir, int fileMode) {
        if (TesselControl::isFolderMode(fileMode))
            return getExistingDirectory(parent, caption, dir);
        if (fileMode == QFileDialog::AnyFile)
            return getSaveFileName(parent, caption, dir);
        return getOpenFileName(parent, caption, dir);
    });
}

bool FileChooser::hasAnswer()
{
    return bool(installedAnswer());
}

} // namespace Ovrana
