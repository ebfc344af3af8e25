#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <string>
#include <vector>

namespace Ovrana {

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
    if (!collection->addMaterialsByPath(paths))
        showMessage(2, tr("SomeFilesCannotBeAnaPFZgLvzn"), true);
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
    ui.m_pThumbnailWidget->appendItem(item);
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

    if (preItem) {
        const PictureEntry left = pictures->materialTakedWithType(int(preItem->takedId()));
        InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
        if (left.picture && diagram && left.picture->isModified()) {
            TakedDataBlock block = left.picture->getPictureBytes();
            QImage rendering = diagram->renderPicture();
            if (!rendering.isNull() && block.width > 0 && block.height > 0)
                rendering = rendering.scaled(block.width, block.height, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!rendering.isNull() && rendering.save(&buffer, "JPEG", 100)) {
                // The encoded image's own size: keeping the aspect ratio may
                // make it smaller than the block it replaces.
                block.kind = TakedDataBlock::FileBytes;
                block.cacheId = 0;
                block.width = std::uint16_t(rendering.width());
                block.height = std::uint16_t(rendering.height());
                block.formatBytes[3] = 255;
                block.bytes.assign(jpeg.constBegin(), jpeg.constEnd());
                left.picture->setPictureBytes(block);
                preItem->update();
            }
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
    if (entry.pictureType == 4) {
        const TakedDataBlock bytes = entry.picture->getPictureBytes();
        if (!bytes.bytes.empty()) {
            QImage image;
            image.loadFromData(reinterpret_cast<const uchar *>(bytes.bytes.data()), int(bytes.bytes.size()),
                               "JPG");
            if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
                diagram->setImage(image);
            showMessage(3, tr("NormalImagesDoNotSupFjoXJtqt"), true);
        }
        setAnalysisActionsEnabled(false);
    } else if (entry.pictureType == 2 || entry.pictureType == 3) {
        auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
        picture->reloadData(1);
        remeasureAllRules(picture);
        rebuildImages(picture);
        if (m_iSuccessCount == 0)
            setAnalysisActionsEnabled(true);
    } else {
        return;
    }

    ui.m_pWorkWidget->loadRuleItems(takedId);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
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
