/*
 * Writes the user's work on a thermal picture back to disk: into its own file, into a new file, on
 * closing a modified card, or as a colour tag. The handlers look up the picture through the card's
 * id, ask ownFileRefusal whether its file can take the write, and put the questions that apply
 * before touching the disk. storeRendering then puts the canvas image into the picture's bytes in
 * memory, so it has to run before the save call that follows it. Results and refusals reach the
 * user through showMessage.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/TServer.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/ui/MaterialTakedAnalyze/PictureFileTargets.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/FileReplacement.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace Ovrana {

namespace {

// Compared inclusively: a remark value of 1024 is saved without a question, 1025 brings one up.
constexpr std::int32_t largestFullRemark = 1024;

// The returned text is what onSelectTag stores in the file and compares with the stored one, so
// changing a string here would make tags already written no longer match.
std::string tagName(ColorTag tag)
{
    switch (tag) {
    case ColorTagRed:
        return "Red";
    case ColorTagYellow:
        return "Yellow";
    case ColorTagGreen:
        return "Green";
    default:
        return "NONE";
    }
}

// Words 2 and 3 of the frame geometry become width and height. For a picture that is not an
// IRTakedMaterial the result is an invalid QSize, which storeRendering treats as empty and
// replaces with the size of the current JPEG.
QSize frameSaveSize(TakedMaterial *picture)
{
    auto *radiometric = dynamic_cast<IRTakedMaterial *>(picture);
    if (!radiometric)
        return QSize();
    const FrameGeometry geometry = radiometric->getFrameGeometry();
    return QSize(geometry.word(2), geometry.word(3));
}

QString saveFailed(const QString &reason)
{
    return WorkAreaWidget::tr("SaveFailed%1").arg(reason, 0, QLatin1Char(' '));
}

QString ownPath(TakedMaterial *picture)
{
    return QString::fromStdString(picture->getInfo().fullPath);
}

// Why the picture's own file cannot take a save, the file named; empty
// when it can. The refusals point to the command that keeps the work.
QString ownFileRefusal(TakedMaterial *picture)
{
    // The checks below run in a fixed order and the first that applies names the reason, so a
    // missing file is reported as missing before permission or content is looked at.
    const QString path = ownPath(picture);
    const QString name = QFileInfo(path).fileName();
    // Taken from the tool bar's translation context, so the advice uses the same translated text
    // as that context.
    const QString saveAs = QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt");
    // Filled by findLibraryPicture; awaitingCopy is read only after that lookup succeeded, as the
    // && chain below guarantees.
    LibraryPictureFacts facts;
    // Until its copy lands, the picture names the file the user imported.
    if (picture->isLibraryPicture() && findLibraryPicture(picture->materialId(), facts) && facts.awaitingCopy)
        return saveFailed(WorkAreaWidget::tr("ThePicture%1IsStillBeingImported")
                              .arg(QString::fromStdString(picture->fileName())));
    if (!QFileInfo::exists(path))
        return saveFailed(WorkAreaWidget::tr("TheFile%1NoLongerExistsUse%2").arg(name, saveAs));
    if (!isPathWritable(path))
        return saveFailed(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2").arg(name, saveAs));
    // Another program wrote another picture there since it was opened.
    if (!picture->fileHoldsThisPicture())
        return saveFailed(WorkAreaWidget::tr("TheFile%1NowHoldsAnotherPictureUse%2").arg(name, saveAs));
    return QString();
}

QString writeFailed(const QString &path)
{
    return saveFailed(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg(QFileInfo(path).fileName()));
}

// Native separators are for the message alone; the path the callers compare, split and link keeps
// its forward slashes.
QString savedTo(const QString &path)
{
    return WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path));
}

} // namespace

// Replaces the picture's JPEG in memory with what the canvas shows, scaled to the given size; no
// file is written. Each return of false comes before setPictureBytes, so after a failure the
// picture still has its earlier bytes.
bool WorkAreaWidget::storeRendering(TakedMaterial *picture, QSize size, Qt::AspectRatioMode mode)
{
    InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
    if (!diagram || !picture)
        return false;
    // Empty covers both an invalid size and one with a zero side, such as a geometry of 0 by 0.
    if (size.isEmpty()) {
        // A reader that left the size out: the size of the JPEG itself.
        const TakedDataBlock current = picture->getPictureBytes();
        // fromRawData does not copy, so the block has to stay alive until the reader below has
        // taken the size.
        QByteArray bytes = QByteArray::fromRawData(current.bytes.data(), int(current.bytes.size()));
        QBuffer source(&bytes);
        size = QImageReader(&source, "JPEG").size();
    }
    // Still empty when the current bytes hold no readable JPEG either; there is then no size to
    // scale to.
    if (size.isEmpty())
        return false;
    QImage image = diagram->renderPicture();
    if (image.isNull())
        return false;
    // The mode decides the final size. An 800x600 rendering asked for at 640x512 becomes exactly
    // 640x512 with IgnoreAspectRatio, and 640x480 with KeepAspectRatio.
    image = image.scaled(size, mode, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 100))
        return false;
    // The encoded image's own size: keeping the aspect ratio may make it
    // smaller than asked.
    TakedDataBlock block;
    block.kind = TakedDataBlock::FileBytes;
    // A JPEG side cannot exceed 65535, so the sizes of an image that was encoded successfully fit
    // into 16 bits.
    block.width = std::uint16_t(image.width());
    block.height = std::uint16_t(image.height());
    block.formatBytes[0] = 255; // rendered by the canvas
    block.bytes.assign(jpeg.constBegin(), jpeg.constEnd());
    // Showing the picture as it is changes nothing the user would save.
    const bool modified = picture->isModified();
    // The flag was read before this call and is put back after it; in the other order a change
    // made by the setter would stay.
    picture->setPictureBytes(block);
    picture->setModified(modified, false);
    return true;
}

// Used once the picture's bytes have been replaced or saved: the cached thumbnail under the
// modified key no longer matches, and update() asks for a repaint without it. The repaint is
// requested even when there is no server or no cached entry.
void WorkAreaWidget::dropModifiedThumbnail(FileListItem *item)
{
    if (!item)
        return;
    TServer *server = TServer::instance();
    if (server && server->thumbnailCache().contains(item->modifiedKey()))
        server->thumbnailCache().remove(item->modifiedKey());
    item->update();
}

// A "Caution" asked with Yes and No; true for Yes.
static bool askBeforeSaving(QWidget *parent, const QString &text)
{
    TesselControl::CModalTipDialog dialog(parent);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogSize(1);
    dialog.setDialogModel(2);
    dialog.setContentTitle(WorkAreaWidget::tr("Caution"));
    dialog.setContentText(text);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(WorkAreaWidget::tr("Yes"));
    dialog.SetCancelBtnText(WorkAreaWidget::tr("No"));
    // Choosing No or closing the dialog gives something other than Accepted, so both count as a
    // refusal.
    return TesselControl::runModal(&dialog) == QDialog::Accepted;
}

// Asked before a remark longer than the file keeps is written shortened.
static bool confirmShortenedRemark(QWidget *parent, TakedMaterial *picture)
{
    // Both sides are compared as unsigned, so a negative value turns into a very large one and
    // leads to the question instead of passing.
    if (unsigned(picture->getTextRemark().value) <= unsigned(largestFullRemark))
        return true;
    return askBeforeSaving(parent, WorkAreaWidget::tr("TheSizeOfTheOriginaltmscAskw"));
}

// True means the write may go ahead. An unchanged file passes without a dialog, because the ||
// stops before asking.
bool WorkAreaWidget::confirmReplacingChangedFile(TakedMaterial *picture)
{
    return !picture->fileChangedSinceRead() || askReplacingChangedFile(picture);
}

// Tells the user itself when the answer is no, so callers just return without another message.
// onSaveAs calls it directly, having already found that the file changed.
bool WorkAreaWidget::askReplacingChangedFile(TakedMaterial *picture)
{
    const QString name = QFileInfo(ownPath(picture)).fileName();
    if (askBeforeSaving(this, tr("TheFile%1WasChangedElsewhereReplaceIt").arg(name)))
        return true;
    showMessage(2, tr("NotSavedTheFile%1KeepsWhatWasSavedThere").arg(name), true);
    return false;
}

void WorkAreaWidget::onSave()
{
    FileListItem *item = ui.m_pThumbnailWidget->currentItem();
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!item || !pictures)
        return;
    const PictureEntry entry = pictures->materialTakedWithType(int(item->takedId()));
    // Types 2 and 3 are the ones handled as IRTakedMaterial when a picture is shown; other types
    // are turned away here.
    if (!entry.picture || (entry.pictureType != 2 && entry.pictureType != 3)) {
        showMessage(2, saveFailed(tr("PicturesWithoutDatagenaucfh")), true);
        return;
    }
    const QString refusal = ownFileRefusal(entry.picture);
    if (!refusal.isEmpty()) {
        showMessage(2, refusal, true);
        return;
    }
    const QString path = ownPath(entry.picture);
    // Asked left to right: declining to replace the changed file ends the save without the remark
    // question.
    if (!confirmReplacingChangedFile(entry.picture) || !confirmShortenedRemark(this, entry.picture))
        return;
    // The result is not checked. If the canvas gives no image, the save goes on with the bytes the
    // picture already had.
    storeRendering(entry.picture, frameSaveSize(entry.picture), Qt::IgnoreAspectRatio);
    if (!entry.picture->saveToFile(std::string())) {
        showMessage(2, writeFailed(path), true);
        return;
    }
    showMessage(0, savedTo(path), true);
    // Reached only after a successful write; a failed save leaves the cached thumbnail alone.
    dropModifiedThumbnail(item);
}

void WorkAreaWidget::onSaveAs()
{
    FileListItem *item = ui.m_pThumbnailWidget->currentItem();
    MaterialTakedManager *pictures = findMaterialTakedManager();
    // A missing card or manager gives an empty entry, so these cases share the message below with
    // a picture that was not found.
    const PictureEntry entry = item && pictures ? pictures->materialTakedWithType(int(item->takedId())) : PictureEntry();
    if (!entry.picture) {
        showMessage(2, saveFailed(tr("PicturesWithoutDatagenaucfh")), true);
        return;
    }
    const bool radiometric = entry.pictureType == 2 || entry.pictureType == 3;
    if (radiometric) {
        storeRendering(entry.picture, frameSaveSize(entry.picture), Qt::IgnoreAspectRatio);
    }
    // Created first so that the chooser has an existing folder to open in.
    const QString folder = LocationsSetting::saveAsFolder();
    QDir().mkpath(folder);
    QString filter = tr("Picture") + QStringLiteral(" (*.jpeg)");
    if (entry.pictureType == 3)
        filter += QStringLiteral(";;") + tr("ElectricHeatMapMWjFjLDOX") + QStringLiteral(" (*.thm.jpeg)");
    // The chooser checks the name as typed, before the suffix is added; the
    // question about the file really written comes once the name is whole.
    QString path = FileChooser::getSaveFileName(this, tr("SaveAs"), folder, filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // The chooser of this platform adds no suffix of its own.
    if (!path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        path += QStringLiteral(".jpeg");
    // One file, one picture: not over another card's file or another
    // library picture's; its own file only where Save would write it.
    QString refusal = PictureFileTargets::refusal(path, int(item->takedId()));
    // Compared as files through isSameFile, and only for types 2 and 3. The result selects both
    // the refusal check and the replacement question below.
    const bool ownFile = radiometric && isSameFile(path, ownPath(entry.picture));
    if (refusal.isEmpty() && ownFile)
        refusal = ownFileRefusal(entry.picture);
    if (!refusal.isEmpty()) {
        showMessage(2, refusal, true);
        return;
    }
    // Its own file written since by another window: that question names
    // what would be lost, in place of the plain one about replacing.
    if (ownFile && entry.picture->fileChangedSinceRead()) {
        if (!askReplacingChangedFile(entry.picture))
            return;
    } else if (!FileReplacement::allowed(this, {path})) {
        return;
    }
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole string.
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!confirmShortenedRemark(this, entry.picture))
        return;

    const QStringList sections = fileName.split(QLatin1Char('.'));
    // Chosen by the name alone, and case-sensitively. For type 3, "a.thm.jpeg" splits into a, thm,
    // jpeg and is a camera copy, and typing "a.thm" leads there too once the suffix is added.
    // "thm.jpeg" has just two sections and "a.thm.jpg" ends differently, so both go to
    // saveAsOwnFile.
    const bool cameraCopy = entry.pictureType == 3 && sections.size() >= 3
                            && sections.mid(sections.size() - 2).join(QLatin1Char('.')) == QLatin1String("thm.jpeg");
    bool saved = false;
    if (cameraCopy) {
        // A failed cast leaves saved false and ends in the write failure message.
        auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
        saved = picture && picture->savePictureCopy(path.toStdString());
    } else if (radiometric) {
        saved = entry.picture->saveAsOwnFile(path.toStdString());
    }
    if (!saved) {
        showMessage(2, writeFailed(path), true);
        return;
    }
    const QString folderPart = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString link = QStringLiteral("<a style='color: #90ee90;' href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(folderPart).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  tr("OpenFolder").toHtmlEscaped());
    // One sentence names where it went; the link follows it.
    showMessage(0, savedTo(path).toHtmlEscaped() + QLatin1Char(' ') + link, true);
    // The picture goes on in the file written in its own format, and the
    // card names that file; a camera-format copy leaves both as they were.
    if (!cameraCopy) {
        item->followPictureFile(QString::fromStdString(entry.picture->fileName()));
        emit signalUpdate(int(item->takedId()), selectedRuleId());
    }
}

void WorkAreaWidget::onWillRemovedMaterial(FileListItem *item)
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!item || !findWorkCollection() || !pictures)
        return;
    const PictureEntry entry = pictures->materialTakedWithType(int(item->takedId()));
    // With nothing to save, the card goes without a question; that includes other picture types
    // and a picture that is not found.
    if ((entry.pictureType != 2 && entry.pictureType != 3) || !entry.picture || !entry.picture->isModified()) {
        ui.m_pThumbnailWidget->removeItem(item);
        return;
    }
    // The modal dialog runs its own event loop, in which the card may be deleted; the pointer then
    // becomes null.
    QPointer<FileListItem> guarded(item);
    TesselControl::CModalTipDialog dialog(this);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogSize(1);
    dialog.setDialogModel(2);
    dialog.setContentTitle(tr("Caution"));
    dialog.SetCancelBtnText(tr("UndoMerge"));
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Yes"));
    dialog.setContentText(tr("DoYouWantToSaveYourCQFFlwqKq"));
    // Tells the No button from the cancel and close buttons, since No also ends in reject(). Yes
    // saves and then removes, No removes without saving, and cancelling keeps the card and its
    // changes.
    bool removed = false;
    QPushButton *no = dialog.NewCustomBtn(tr("No"));
    // Capturing by reference works because runModal returns before removed and dialog go out of
    // scope.
    connect(no, &QPushButton::clicked, &dialog, [&] {
        removed = true;
        dialog.reject();
    });
    const int answer = TesselControl::runModal(&dialog);
    if (removed) {
        // Removed after the dialog has ended, so nothing runs on a deleted card.
        if (guarded)
            ui.m_pThumbnailWidget->removeItem(guarded);
        return;
    }
    if (answer != QDialog::Accepted || !guarded)
        return;
    // Refused as Save refuses it; the picture stays for Save As.
    const QString refusal = ownFileRefusal(entry.picture);
    if (!refusal.isEmpty()) {
        showMessage(2, refusal, true);
        return;
    }
    if (!confirmReplacingChangedFile(entry.picture))
        return;
    const QString path = ownPath(entry.picture);
    const TakedDataBlock current = entry.picture->getPictureBytes();
    // Keeps the dimensions the picture's bytes already have, where onSave takes them from the
    // frame geometry.
    storeRendering(entry.picture, QSize(current.width, current.height), Qt::IgnoreAspectRatio);
    if (!entry.picture->saveToFile(std::string())) {
        showMessage(2, writeFailed(path), true);
        return;
    }
    showMessage(0, savedTo(path), true);
    // The card is removed last, so a refused or failed save returns earlier and leaves it in the
    // strip.
    ui.m_pThumbnailWidget->removeItem(guarded);
}

void WorkAreaWidget::onSelectTag(ColorTag colorTag)
{
    FileListItem *item = ui.m_pThumbnailWidget->currentItem();
    MaterialTakedManager *pictures = findMaterialTakedManager();
    const PictureEntry entry = item && pictures ? pictures->materialTakedWithType(int(item->takedId())) : PictureEntry();
    if (!entry.picture || (entry.pictureType != 2 && entry.pictureType != 3)) {
        showMessage(2, tr("SaveFailedNJOLQ1E0"), true);
        return;
    }
    std::string texts[2];
    // Read first because setColorTag takes both texts: the second is passed back as it was read,
    // and only texts[0] is replaced.
    entry.picture->getFileRemarkTexts(texts);
    const std::string name = tagName(colorTag);
    // The tag is already there, so success is reported without checking or writing the file, and
    // signalColorTagSelected is not emitted.
    if (texts[0] == name) {
        showMessage(0, tr("SaveSuccess"), true);
        return;
    }
    const QString refusal = ownFileRefusal(entry.picture);
    if (!refusal.isEmpty()) {
        showMessage(2, refusal, true);
        return;
    }
    const QString path = ownPath(entry.picture);
    texts[0] = name;
    if (!entry.picture->setColorTag(texts)) {
        showMessage(2, writeFailed(path), true);
        return;
    }
    showMessage(0, tr("SaveSuccess"), true);
    // Emitted only after the write succeeded, so listeners do not hear of a tag that could not be
    // stored.
    emit signalColorTagSelected(colorTag);
}

} // namespace Ovrana
