/*
 * Writes the current picture's temperatures to a file picked in a modal dialog and reports the
 * outcome as a message. The handler runs once from top to bottom: it resolves the picture, fills
 * the dialog with defaults, waits for the user and passes the options as the user left them to
 * MatrixCsvExport. A missing picture, an unsuitable type or a cancelled dialog ends it silently,
 * before anything is written.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/MatrixCsvExport.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDialog>
#include <QDir>
#include <QUrl>

namespace Ovrana {

void WorkAreaWidget::onExportTempMatrix()
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !ui.m_pThumbnailWidget->currentItem())
        return;
    const PictureEntry entry = pictures->materialTakedWithType(ui.m_pThumbnailWidget->currentTakedId());
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    // Both tests must hold: the cast gives the interface the export needs, and the type, 2 or 3,
    // is passed on to the writer.
    if (!picture || (entry.pictureType != 2 && entry.pictureType != 3))
        return;

    ExportTempMatrix dialog(this);
    ExportTempMatrix::OptionRecord option;
    // The file the card names: after Save as, the file written last.
    option.fileName = MatrixCsvExport::defaultFileName(QString::fromStdString(picture->getInfo().fileName));
    option.folderPath = LocationsSetting::exportedPicsFolder();
    option.globalMatrix = option.ruleMatrix = true;
    option.tempInfo = option.picInfo = true;
    option.ruleTempInfo = option.ruleTempPicInfo = true;
    dialog.setExportOption(option);
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    option = dialog.getExportOption();

    // Built once, so the file written, the error text and the link all name the same path.
    const QString path = MatrixCsvExport::targetPath(option.folderPath, option.fileName);
    MatrixCsvExport::Failure failure = MatrixCsvExport::NoFailure;
    if (!MatrixCsvExport::write(picture, entry.pictureType, path, option, &failure)) {
        // Two texts cover all failures: any reason other than CannotWrite is reported as a picture
        // without temperatures.
        const QString reason = failure == MatrixCsvExport::CannotWrite
                                   ? tr("TheFile%1CannotBeWritten").arg(QDir::toNativeSeparators(path))
                                   : tr("ThePictureHasNoTemperatures");
        showMessage(2, tr("ExportFailure") + QStringLiteral(": ") + reason, true);
        return;
    }
    // Rich text for the link: the path is escaped.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  tr("OpenFile").toHtmlEscaped());
    // This sentence joins the link in one rich text message, so it is escaped too; an ampersand in
    // a folder name would otherwise be read as markup.
    const QString written = tr("WrittenTo%1").arg(QDir::toNativeSeparators(path)).toHtmlEscaped();
    showMessage(0, tr("ExportSuccessful").trimmed() + QLatin1Char(' ') + written + QLatin1Char(' ') + link, true);
}

} // namespace Ovrana
