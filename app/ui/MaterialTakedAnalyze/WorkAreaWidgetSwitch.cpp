#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/picfile/DecodedPictureCache.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <string>
#include <vector>

namespace Ovrana {

namespace {

// The canvas shows no picture larger than this on a side.
constexpr int shownPictureLimit = 2048;

// What the canvas shows of a plain photo: the image the check before the
// open decoded when it is large enough, else the photo's bytes decoded
// reduced to what the canvas shows as they are read, instead of the whole
// picture built only to be shrunk.
QImage shownPlainPicture(const std::string &path, const TakedDataBlock &bytes)
{
    QByteArray jpeg = QByteArray::fromRawData(bytes.bytes.data(), int(bytes.bytes.size()));
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "JPEG");
    const QSize full = reader.size();
    const QSize shown = full.width() > shownPictureLimit || full.height() > shownPictureLimit
                            ? full.scaled(shownPictureLimit, shownPictureLimit, Qt::KeepAspectRatio)
                            : full;
    DecodedPictureCache &decoded = DecodedPictureCache::instance();
    const QImage kept = decoded.find(path);
    if (!kept.isNull() && shown.isValid() && kept.width() >= shown.width() && kept.height() >= shown.height())
        return kept.size() == shown ? kept : kept.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (shown != full)
        reader.setScaledSize(shown);
    const QImage image = reader.read();
    decoded.put(path, image);
    return image;
}

} // namespace

void WorkAreaWidget::onFilesBeDragIn(QList<QUrl> lstFiles)
{
    if (lstFiles.isEmpty())
        return;
    TakedCollection *collection = findWorkCollection();
    if (!collection)
        return;
    std::vector<std::string> paths;
    paths.reserve(size_t(lstFiles.size()));
    for (const QUrl &url : qAsConst(lstFiles))
        paths.push_back(url.toLocalFile().toStdString());
    const UnreadablePictures check(paths);
    if (check.readablePaths().empty()) {
        showMessage(2, check.message(), true);
        return;
    }
    noteRefusedPictures(check.message());
    if (!collection->addMaterialsByPath(check.readablePaths())) {
        m_refusedPictures.clear();
        showMessage(2, tr("SomeFilesCannotBeAnaPFZgLvzn"), true);
    }
    setAnalysisActionsEnabled(true);
}

void WorkAreaWidget::onMaterialParseFininshed(muint32 takedID, bool)
{
    TakedCollection *collection = findWorkCollection();
    if (!collection)
        return;
    const PictureEntry entry = collection->getTakedMaterialInfo(int(takedID));
    if (!entry.picture)
        return;
    const QString name =
        QFileInfo(QString::fromStdString(entry.picture->getInfo().fileName)).completeBaseName();
    auto *item = new FileListItem;
    item->setText(name);
    item->setToolTip(name);
    item->setTakedId(int(takedID));
    item->setCheckBoxVisible(false);
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    strip->appendItem(item);
    // The first picture shows as soon as it is parsed, not after the last.
    if (!strip->currentItem())
        item->setSelected(true);
}

void WorkAreaWidget::onMaterialBatchParseEnd(muint32)
{
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    if (strip->currentItem() || strip->count() == 0)
        return;
    if (FileListItem *first = strip->itemAt(0))
        first->setSelected(true);
}

void WorkAreaWidget::onMaterialChanged(FileListItem *preItem, FileListItem *curItem)
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures)
        return;

    // Leaving a picture keeps the analysed view in its bytes, in memory only.
    if (preItem) {
        TakedMaterial *left = pictures->materialTaked(int(preItem->takedId()));
        if (left && left->isModified()) {
            const TakedDataBlock current = left->getPictureBytes();
            if (storeRendering(left, QSize(current.width, current.height), Qt::KeepAspectRatio))
                dropModifiedThumbnail(preItem);
        }
    }

    if (m_iSuccessCount == 0) {
        ui.m_pWorkWidget->reset();
        emit signalReset();
    }
    if (!curItem) {
        setAnalysisActionsEnabled(false);
        return;
    }

    const int takedId = int(curItem->takedId());
    const PictureEntry entry = pictures->materialTakedWithType(takedId);
    if (!entry.picture || entry.pictureType == 0 || entry.pictureType == 1)
        return;
    // Measuring and drawing the picture store their results through the
    // picture's setters; only the user's changes make it modified.
    const bool modified = entry.picture->isModified();
    if (entry.pictureType == 4) {
        const TakedDataBlock bytes = entry.picture->getPictureBytes();
        if (!bytes.bytes.empty()) {
            const QImage image = shownPlainPicture(entry.picture->fullPath(), bytes);
            if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
                diagram->setImage(image);
            showMessage(3, tr("NormalImagesDoNotSupFjoXJtqt"), true);
        }
        setAnalysisActionsEnabled(false);
    } else if (entry.pictureType == 2 || entry.pictureType == 3) {
        auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
        // The parse left its blocks in the cache; the file is read again only
        // for blocks the cache has let go.
        if (!picture->hasPictureData())
            picture->reloadData(1);
        remeasureAllRules(picture);
        m_temperatureFailure = temperatureFailureText(picture);
        if (!m_temperatureFailure.isEmpty())
            showMessage(2, m_temperatureFailure, true);
        rebuildImages(picture);
        if (m_iSuccessCount == 0)
            setAnalysisActionsEnabled(true);
    } else {
        return;
    }

    ui.m_pWorkWidget->loadRuleItems(takedId);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
    entry.picture->setModified(modified, false);
    entry.picture->setChangeCount(1);
    emit signalUpdate(takedId, 0);
}

void WorkAreaWidget::onRemoveOneMaterial(int index)
{
    TakedCollection *collection = findWorkCollection();
    if (!collection)
        return;
    collection->releaseTakedMaterial(index);
    if (collection->isEmpty()) {
        ui.m_pWorkWidget->reset();
        emit signalReset();
    }
}

void WorkAreaWidget::reselectCurrentMaterial()
{
    ThumbnailWidget *strip = ui.m_pThumbnailWidget;
    if (strip->count() > 0 && strip->currentItem())
        onMaterialChanged(nullptr, strip->currentItem());
}

} // namespace Ovrana
