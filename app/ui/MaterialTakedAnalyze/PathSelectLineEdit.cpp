/*
 * Provides a line edit whose right button opens a folder chooser that starts from the current text
 * and puts the chosen folder back into the field.
 */
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"

#include "senv/svc/util/FileChooser.h"

#include <QDir>

namespace Ovrana {

PathSelectLineEdit::PathSelectLineEdit(QWidget *parent)
    : TesselControl::CFixedContentLineEdit(parent)
{
    setPlaceholderText(tr("CapturePath"));
    SetButtonPixmap(QStringLiteral(":/Editor/Button/Images/Button/common_folder.svg"), QSize(24, 24));
    SetButtonVisible(true);
    connect(this, &TesselControl::CFancyLineEdit::SignalRightButtonClicked, this, &PathSelectLineEdit::onSelectPath);
}

void PathSelectLineEdit::onSelectPath()
{
    const QString chosen = FileChooser::getExistingDirectory(this, tr("OpenFolder"), text(), QFileDialog::ShowDirsOnly);
    // An empty result means that no folder was chosen, and the field keeps its text.
    if (chosen.isEmpty())
        return;
    setText(QDir::toNativeSeparators(QDir(chosen).absolutePath()));
}

} // namespace Ovrana
