#ifndef PLATFORM_TESSELCONTROL_TESSELGUI_H
#define PLATFORM_TESSELCONTROL_TESSELGUI_H

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

class QTextCodec;

namespace TesselControl {

// Loads the widget library's resource file and appends the library's style
// sheet to `styleSheet`. False, with `styleSheet` unchanged, when the file
// cannot be loaded. `reserved` is kept for callers; it changes nothing.
bool InitResource(const QString &resourceFile, QString &styleSheet, bool reserved);

// The locale and text codec the library's own texts follow.
void InitGuiLocale(const QLocale &locale);
void InitGuiTextCodec(QTextCodec *codec);
QLocale guiLocale();
QTextCodec *guiTextCodec();

// Modal tips and dialogs return at once without a real screen (offscreen
// runs and tests), so nothing waits for a click that cannot come.
bool modalDialogsSuppressed();

// Where the library's own folder and file fields ask for a path: the
// program installs its file chooser here. Without one they use QFileDialog
// (a cancel where modal dialogs are suppressed). Arguments: parent, caption,
// start folder, QFileDialog::FileMode; a null string is a cancel.
using PathChooser = std::function<QString(QWidget *, const QString &, const QString &, int)>;
void setPathChooser(PathChooser chooser);
// Directory and the older DirectoryOnly both ask for a folder.
bool isFolderMode(int fileMode);
QString choosePath(QWidget *parent, const QString &caption, const QString &dir, int fileMode);

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_TESSELGUI_H
