/*
 * Writes the current picture out as image files and opens the report editor on all pictures of the
 * working collection. Both paths first call storeRendering, so that the bytes they read next show
 * the canvas with its rules. For files, writePicture encodes each image in memory, replaces the
 * target in one step and returns a problem text, and onExportPic gathers these texts into a single
 * message.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

namespace Ovrana {

namespace {

// The bytes are copied, so the result stays valid when the picture's block changes later. An empty
// block gives an empty array, which writePicture then reports as not decodable.
QByteArray blockBytes(const TakedDataBlock &block)
{
    return QByteArray(block.bytes.data(), int(block.bytes.size()));
}

// Decodes the JPEG and writes it in the format its path's suffix names,
// through a temporary file so that a failed write leaves nothing half done.
// Empty when written, else why not.
QString writePicture(const QByteArray &jpeg, const QString &path)
{
    QImage image;
    if (!image.loadFromData(jpeg, "JPEG"))
        return WorkAreaWidget::tr("ThePictureCouldNotBeDecoded");
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // Encoding goes to memory first, so a suffix Qt cannot write fails before the target file is
    // touched.
    buffer.open(QIODevice::WriteOnly);
    // Only the part after the last dot counts: "shot.v2.png" is written as PNG, and a path without
    // a suffix as JPEG.
    QByteArray format = QFileInfo(path).suffix().toLatin1();
    if (format.isEmpty())
        format = QByteArrayLiteral("JPEG");
    if (!image.save(&buffer, format.constData()))
        return WorkAreaWidget::tr("ThePictureCannotBeSavedAs%1").arg(QString::fromLatin1(format));
    atomicfile::AtomicFileWriter writer(path);
    // The steps stop at the first failure, and the target is replaced only by the commit.
    if (writer.open() && writer.write(encoded) && writer.commit())
        return QString();
    return writer.errorString();
}

// Cuts at the last dot only: "a.b.jpg" gives "a.b", and a name without a dot is kept whole.
QString baseNameOf(const std::string &fileName)
{
    const QString name = QString::fromStdString(fileName);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

void WorkAreaWidget::onExportPic()
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures)
        return;
    FileListItem *item = ui.m_pThumbnailWidget->currentItem();
    if (!item) {
        showMessage(2, tr("ExportFailure"), true);
        return;
    }
    ExportPicDialog dialog;
    const int takedId = int(item->takedId());
    const int type = pictures->pictureTypeOf(takedId);
    auto *picture = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(takedId));
    if ((type != 2 && type != 3) || !picture) {
        showMessage(2, tr("ExportFailure"), true);
        return;
    }
    const FrameGeometry geometry = picture->getFrameGeometry();
    dialog.setPicName(baseNameOf(picture->getInfo().fileName));
    // The thermal picture goes out as shown, with its rules drawn in.
    storeRendering(picture, QSize(geometry.word(2), geometry.word(3)), Qt::IgnoreAspectRatio);
    // Must be read after storeRendering, or the export would lack the rules as now drawn. Both
    // images are copied before the dialog opens, so the files hold the picture as it was at that
    // moment.
    const QByteArray thermal = blockBytes(picture->getPictureBytes());
    const bool hasVisible = picture->capability()->hasVisibleImage();
    const QByteArray visible = blockBytes(picture->getVisibleJpegBlock());
    dialog.initPicTypes(hasVisible);
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;

    // Both values go in with one arg call, so an escape such as %20 in the address is not taken
    // for a place marker. HTML escaping is still needed after the URL encoding, which leaves an
    // "&" in a folder name as it is.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(dialog.getSavePath()).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  tr("OpenFolder").toHtmlEscaped());
    // Both files are written before anything is told: one message says it
    // all, and a failure is never covered by the other file's success.
    QStringList failures;
    QStringList written;
    const auto write = [&failures, &written](const QByteArray &jpeg, const QString &path) {
        const QString problem = writePicture(jpeg, path);
        const QString shown = QDir::toNativeSeparators(path);
        if (problem.isEmpty())
            written << shown;
        else
            failures << tr("ExportFailure") + QStringLiteral(": ") + tr("TheFile%1CannotBeWritten%2").arg(shown, problem);
    };
    if (dialog.isExportThermal())
        write(thermal, dialog.getThermalPicPath());
    if (dialog.isExportVisible())
        write(visible, dialog.getVisiblePicPath());
    // With neither image chosen both lists are empty, and the export ends without a message.
    if (failures.isEmpty()) {
        if (!written.isEmpty())
            showMessage(0, tr("ExportSuccessful") + link, true);
        return;
    }
    if (written.isEmpty()) {
        showMessage(2, failures.join(QLatin1Char('\n')), true);
        return;
    }
    // Which file failed and why, and where the other one went.
    QStringList lines;
    // These lines are joined as HTML because of the link, so each text is escaped by itself;
    // otherwise a "<" or "&" in a file name would be read as markup. Failures come before the file
    // that was written.
    for (const QString &failure : qAsConst(failures))
        lines << failure.toHtmlEscaped();
    for (const QString &path : qAsConst(written))
        lines << tr("WrittenTo%1").arg(path).toHtmlEscaped() + QLatin1Char(' ') + link;
    showMessage(2, lines.join(QStringLiteral("<br>")), true);
}

// Only the current picture is rendered anew, and only if it was modified; the editor still
// receives the ids of the whole collection.
void WorkAreaWidget::onExportReport()
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    FileListItem *item = ui.m_pThumbnailWidget->currentItem();
    TakedMaterial *picture = pictures && item ? pictures->materialTaked(int(item->takedId())) : nullptr;
    if (picture && picture->isModified()) {
        // The report shows the picture as analysed: the rendering replaces
        // the bytes of its block, at the block's own size.
        TakedDataBlock block = picture->getPictureBytes();
        if (storeRendering(picture, QSize(block.width, block.height), Qt::IgnoreAspectRatio)) {
            // The block was copied before the rendering was stored, so putting it back with just
            // the new bytes keeps its former size and other fields.
            block.bytes = picture->getPictureBytes().bytes;
            picture->setPictureBytes(block);
        }
        dropModifiedThumbnail(item);
    }

    EditorMainFrame *frame = EditorMainFrame::instance();
    ExportReportWidget *editor = frame ? frame->exportReportWidget() : nullptr;
    TakedCollection *work = findWorkCollection();
    if (!editor || !work)
        return;
    // The ids are copied into a new list, in the collection's own order.
    const std::vector<int> &ids = work->takedIds();
    editor->openReportForTakedMaterials(QList<int>(ids.begin(), ids.end()));
}

} // namespace Ovrana
