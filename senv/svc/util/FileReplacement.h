#ifndef SENV_SVC_UTIL_FILEREPLACEMENT_H
#define SENV_SVC_UTIL_FILEREPLACEMENT_H

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace Ovrana {

// The one place that decides whether files the user named may be written
// where files already stand. Every road that writes such a file asks here
// with the path it will really write, suffix included.
class FileReplacement
{
public:
    // Where the question shows its "Caution": in the dialog's title bar or
    // as the bold title above the text.
    enum class CautionPlace { DialogTitle, ContentTitle };

    // True when every path may be written: no file stands there, or the
    // user answered the question naming the existing ones with confirm.
    // Cancel, Escape and the close button answer no. An existing file that
    // may not be written, or a folder standing at a path, is named in a
    // notice and answers false at once.
    static bool allowed(QWidget *parent, const QStringList &paths,
                        CautionPlace place = CautionPlace::ContentTitle);

    // The texts shown, for the paths as given.
    static QString questionText(const QStringList &existing);
    static QString readOnlyText(const QString &path);
    static QString folderText(const QString &path);

    // Lays a message over the whole of `parent` when that is a dialog, so
    // that its buttons are not taken for a second pair of the dialog's own.
    static void layOver(QDialog *message, QWidget *parent);
};

} // namespace Ovrana

#endif // SENV_SVC_UTIL_FILEREPLACEMENT_H
