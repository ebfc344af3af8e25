#ifndef SENV_SVC_UTIL_FILECHOOSER_H
#define SENV_SVC_UTIL_FILECHOOSER_H

#include <QFileDialog>
#include <QStringList>

#include <functional>

namespace Ovrana {

// The one way the program asks the user for files and folders. Each call
// takes QFileDialog's arguments and forwards to it, unless a test answer is
// installed; where modal dialogs are suppressed (offscreen) and no answer is
// installed, it answers as a cancel: a null string or an empty list.
class FileChooser
{
public:
    enum class Kind { ExistingDirectory, SaveFileName, OpenFileName, OpenFileNames };

    // What the caller asked for, handed to the test answer.
    struct Request
    {
        Kind kind = Kind::OpenFileName;
        QWidget *parent = nullptr;
        QString caption;
        QString dir;
        QString filter;
        QFileDialog::Options options;
    };
    // Returns the chosen paths; an empty list is a cancel. The single-path
    // calls take the first entry.
    using Answer = std::function<QStringList(const Request &request)>;

    static QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                                        const QString &dir = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                   const QString &dir = QString(), const QString &filter = QString(),
                                   QString *selectedFilter = nullptr, QFileDialog::Options options = {});
    static QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                   const QString &dir = QString(), const QString &filter = QString(),
                                   QString *selectedFilter = nullptr, QFileDialog::Options options = {});
    static QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                        const QString &dir = QString(), const QString &filter = QString(),
                                        QString *selectedFilter = nullptr, QFileDialog::Options options = {});

    // Installs (or, when empty, removes) the test answer. GUI thread only.
    static void setAnswer(Answer answer);
    static bool hasAnswer();
};

} // namespace Ovrana

#endif // SENV_SVC_UTIL_FILECHOOSER_H
