#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"

#include "app/ui/MaterialTakedAnalyze/canvas/FeaturePointItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"
#include "senv/svc/util/FileHelpers.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Ovrana {

DiagramScene::DiagramScene(QObject *parent)
    : GraphicsScene(nullptr, parent)
{
    qRegisterMetaType<MeasureItem *>("MeasureItem*");
    qRegisterMetaType<QList<int>>("QList<int>");
    m_stayTimer.setInterval(32);
    m_stayTimer.setSingleShot(true);
    connect(this, &QGraphicsScene::selectionChanged, this, &DiagramScene::onSceneSelectionChanged);
    connect(this, &DiagramScene::signalItemPositionChange, this, &DiagramScene::onItemPositionChange);
    connect(&m_stayTimer, &QTimer::timeout, this, &DiagramScene::onStayedTimerOut);
}

DiagramScene::~DiagramScene()
{
    // Items die with the scene; their moves must not come back here.
    disconnect(this, nullptr, this, nullptr);
    m_stayTimer.stop();
    // The preview is one of the scene's items.
    clear();
    m_previewItem = nullptr;
}

MeasureItem *DiagramScene::measureItemOf(QGraphicsItem *item)
{
    if (MeasureItem *measure = MeasureItem::fromItem(item))
        return measure;
    if (graphicsItemCast<NodeItem>(item))
        return MeasureItem::fromItem(item->parentItem());
    return nullptr;
}

void DiagramScene::setWorkMode(int mode)
{
    m_workMode = mode;
    discardPreview();
}

bool DiagramScene::insertMeasureItem(MeasureItem *item)
{
    if (!item || !m_pictureItem)
        return false;
    item->setParentItem(m_pictureItem);
    // Outlines and the label's place follow the view's scale from the start.
    if (view())
        item->setPenWidth(mapViewLengthToScene(view(), 2));
    item->setColor(m_ruleColor);
    if (!item->contextMenu)
        item->contextMenu = m_itemMenu;
    emit signalItemInserted(item);
    item->setSelected(true);
    return true;
}

void DiagramScene::removeAndDeleteItem(QGraphicsItem *item)
{
    if (!item)
        return;
    MeasureItem *measure = MeasureItem::fromItem(item);
    if (measure)
        m_movedItems.erase(measure);
    const int id = measure ? measure->ruleId : 0;
    if (item->scene() == this)
        removeItem(item);
    delete item;
    if (measure)
        emit signalItemDeleted(QList<int>{id});
}

void DiagramScene::removeMeasureItems(const QList<QGraphicsItem *> &items)
{
    QList<int> ids;
    for (QGraphicsItem *item : items) {
        MeasureItem *measure = MeasureItem::fromItem(item);
        if (!measure)
            continue;
        m_movedItems.erase(measure);
        ids.append(measure->ruleId);
        if (measure->scene() == this)
            removeItem(measure);
        delete measure;
    }
    emit signalItemDeleted(ids);
}

void DiagramScene::clearMeasureItems()
{
    if (m_pictureItem)
        removeMeasureItems(m_pictureItem->childItems());
}

void DiagramScene::clearAll()
{
    clearMeasureItems();
    for (int index = 0; index < 3; ++index)
        setFeaturePoint(index, QVariant(), QString());
    setOverlayTexts(QString(), QString());
}

QList<MeasureItem *> DiagramScene::measureItems() const
{
    QList<MeasureItem *> result;
    if (!m_pictureItem)
        return result;
    const QList<QGraphicsItem *> children = m_pictureItem->childItems();
    for (QGraphicsItem *child : children) {
        if (MeasureItem *measure = MeasureItem::fromItem(child))
            result.append(measure);
    }
    return result;
}

QList<MeasureItem *> DiagramScene::selectedMeasureItems() const
{
    return QList<MeasureItem *>(m_selectedItems.begin(), m_selectedItems.end());
}

bool DiagramScene::setPicture(QImage image)
{
    if (!m_pictureItem) {
        m_pictureItem = new QGraphicsPixmapItem;
        addItem(m_pictureItem);
    }
    // The image already shown (a rebuild that changed nothing) is neither
    // copied nor the whole view repainted; an image's key changes with its
    // contents.
    if (!image.isNull() && image.cacheKey() == m_shownImageKey
        && m_pictureItem->pixmap().cacheKey() == m_shownPixmapKey)
        return false;
    m_shownImageKey = image.cacheKey();
    // An image held only here becomes the pixmap without a copy.
    m_pictureItem->setPixmap(QPixmap::fromImage(std::move(image)));
    m_shownPixmapKey = m_pictureItem->pixmap().cacheKey();
    m_pictureItem->setZValue(-2.0);
    m_pictureItem->setTransformationMode(Qt::SmoothTransformation);
    if (m_overlayText)
        placeOverlay();
    return true;
}

void DiagramScene::placeOverlay()
{
    const QRectF area = m_pictureItem->boundingRect();
    const int d = int(std::min(area.width(), area.height()) * 0.015625);
    m_overlayText->setPos(d, d);
    fitOverlay(viewScale());
}

// Device pixels per picture pixel in the view; 1 without a view.
qreal DiagramScene::viewScale() const
{
    const QGraphicsView *shown = view();
    const qreal scale = shown ? shown->transform().m11() : 1.0;
    return scale > 0 ? scale : 1.0;
}

namespace {
// The share of the shown picture the overlay texts may cover, and the
// smallest scale at which their text still reads well (14 points become
// about 11 pixels).
constexpr qreal OverlayAreaShare = 1.0 / 6.0;
constexpr qreal OverlayReadableScale = 0.6;
} // namespace

// The overlay texts are drawn at screen scale. They shrink with the shown
// picture so that they cover at most a small share of it, never below a
// readable size and never above their own size; and wherever they would
// still reach past the picture's edges they are shrunk until everything
// they show lies on the picture, with the corner margin kept on every side.
void DiagramScene::fitOverlay(qreal devicePixelsPerPicturePixel)
{
    if (!m_overlayText || !m_pictureItem)
        return;
    QRectF text = m_overlayText->boundingRect();
    if (m_overlaySubText && m_overlaySubText->isVisible())
        text |= m_overlaySubText->mapRectToParent(m_overlaySubText->boundingRect());
    const QRectF area = m_pictureItem->boundingRect();
    const qreal margin = m_overlayText->pos().x();
    const qreal width = (area.width() - 2 * margin) * devicePixelsPerPicturePixel;
    const qreal height = (area.height() - 2 * margin) * devicePixelsPerPicturePixel;
    const qreal shownArea = area.width() * area.height() * devicePixelsPerPicturePixel * devicePixelsPerPicturePixel;
    qreal scale = 1.0;
    if (text.width() > 0 && text.height() > 0 && width > 0 && height > 0) {
        const qreal share = std::sqrt(OverlayAreaShare * shownArea / (text.width() * text.height()));
        scale = std::min(1.0, std::max(OverlayReadableScale, share));
        scale = std::min({scale, width / text.width(), height / text.height()});
    }
    // Both texts ignore inherited transformations, so each gets the scale.
    for (ForegroundTextItem *item : {m_overlayText, m_overlaySubText}) {
        if (item && !qFuzzyCompare(item->scale(), scale))
            item->setScale(scale);
    }
}

bool DiagramScene::setFeaturePoint(int index, const QVariant &pos, const QString &text)
{
    if (index >= 3 || index < 0 || !m_pictureItem)
        return false;
    const QPointF point = pos.toPointF();
    if (!m_pictureItem->boundingRect().contains(point))
        return false;
    FeaturePointItem *&marker = m_featurePoints[index];
    if (!marker)
        marker = new FeaturePointItem(index, m_pictureItem);
    if (pos.isValid()) {
        marker->setPointText(point, text);
        marker->show();
    } else {
        marker->hide();
    }
    return true;
}

FeaturePointItem *DiagramScene::featurePoint(int index) const
{
    const auto found = m_featurePoints.find(index);
    return found == m_featurePoints.end() ? nullptr : found->second;
}

void DiagramScene::setOverlayTexts(const QString &first, const QString &second)
{
    if (!m_pictureItem)
        return;
    if (!m_overlayText) {
        m_overlayText = new ForegroundTextItem(m_pictureItem);
        m_overlayText->setZValue(10000000);
        placeOverlay();
    }
    if (!m_overlaySubText)
        m_overlaySubText = new ForegroundTextItem(m_overlayText);
    m_overlaySubText->setPos(m_overlayText->boundingRect().topRight() + QPointF(1, 0));
    const QString shown = first.isEmpty() ? second : first;
    m_overlayText->setHtmlText(shown);
    m_overlayText->setVisible(!shown.isEmpty());
    m_overlaySubText->setHtmlText(second);
    m_overlaySubText->setVisible(!first.isEmpty() && !second.isEmpty());
    m_overlaySubText->setPos(m_overlayText->boundingRect().topRight() + QPointF(1, 0));
    fitOverlay(viewScale());
}

QString DiagramScene::overlayHtml() const
{
    return m_overlayText ? m_overlayText->toHtml() : QString();
}

QString DiagramScene::overlayPlainText() const
{
    return m_overlayText ? m_overlayText->toPlainText() : QString();
}

void DiagramScene::setOverlayVisible(bool visible)
{
    if (m_overlayText)
        m_overlayText->setVisible(visible);
}

// While it lives, the scene is drawn as a stored picture shows it: the
// overlay texts sized for the image, and nothing of what follows the
// pointer or the selection (the items beside the picture: the readout and
// a shape being drawn; the rules' handles; every hover or selection mark).
// Only the drawing changes: selection, hover and the readout's text and
// place stay, and the view shows everything again exactly as before.
class DiagramScene::StoredLook
{
public:
    StoredLook(DiagramScene &scene, qreal devicePixelsPerPicturePixel)
    {
        for (QGraphicsItem *overlay : {static_cast<QGraphicsItem *>(scene.m_overlayText),
                                       static_cast<QGraphicsItem *>(scene.m_overlaySubText)}) {
            if (overlay)
                m_scales.emplace_back(overlay, overlay->scale());
        }
        scene.fitOverlay(devicePixelsPerPicturePixel);
        const QGraphicsItem *picture = scene.m_pictureItem;
        const QList<QGraphicsItem *> all = scene.items();
        for (QGraphicsItem *item : all) {
            if (item == picture)
                continue;
            if (!picture || !picture->isAncestorOf(item) || graphicsItemCast<NodeItem>(item)) {
                // A fully transparent item and its children are not drawn.
                m_opacities.emplace_back(item, item->opacity());
                item->setOpacity(0.0);
                continue;
            }
            GraphicsItem *drawn = GraphicsItem::frameworkItem(item);
            ShapeEntity *entity = drawn ? drawn->entity() : nullptr;
            if (entity && entity->highlighted()) {
                m_highlights.emplace_back(drawn, entity->highlighted());
                entity->setHighlighted(0);
            }
        }
    }

    ~StoredLook()
    {
        for (const auto &kept : m_highlights) {
            if (ShapeEntity *entity = kept.first->entity())
                entity->setHighlighted(kept.second);
        }
        for (const auto &kept : m_opacities)
            kept.first->setOpacity(kept.second);
        // Put back as shown: sizing the overlay anew for the view depends
        // on the sizes it has, so it would not come out the same.
        for (const auto &kept : m_scales)
            kept.first->setScale(kept.second);
    }

    StoredLook(const StoredLook &) = delete;
    StoredLook &operator=(const StoredLook &) = delete;

private:
    std::vector<std::pair<QGraphicsItem *, qreal>> m_opacities;
    std::vector<std::pair<GraphicsItem *, int>> m_highlights;
    std::vector<std::pair<QGraphicsItem *, qreal>> m_scales;
};

QImage DiagramScene::renderPicture()
{
    if (!m_pictureItem)
        return QImage();
    const QRectF source = m_pictureItem->boundingRect();
    const QSize s = source.size().toSize();
    if (s.height() <= 0 || s.width() <= 0)
        return QImage();
    const float ratio = float(s.width()) / float(s.height());
    QSize target;
    if (s.height() > s.width())
        target = QSize(int(600 * ratio), 600);
    else
        target = QSize(800, int(800 / ratio));
    if (target.isEmpty())
        return QImage();
    QImage image(target, QImage::Format_RGB888);
    image.fill(Qt::black);
    {
        // The overlay is drawn at the image's scale, not the view's.
        const StoredLook look(*this, std::min(target.width() / source.width(), target.height() / source.height()));
        QPainter painter(&image);
        render(&painter, QRectF(QPointF(0, 0), QSizeF(target)), source, Qt::KeepAspectRatio);
    }
    return image.scaled(s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void DiagramScene::onViewResized()
{
    const qreal width = mapViewLengthToScene(view(), 2);
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        if (MeasureItem *measure = MeasureItem::fromItem(item)) {
            measure->setPenWidth(width);
            measure->placeLabel();
        }
    }
    fitOverlay(viewScale());
}

void DiagramScene::onSceneSelectionChanged()
{
    std::set<MeasureItem *> now;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        if (MeasureItem *measure = MeasureItem::fromItem(item))
            now.insert(measure);
        else if (item->type() == ItemType::Node) {
            if (MeasureItem *owner = MeasureItem::fromItem(item->parentItem()))
                now.insert(owner);
        }
    }
    if (now == m_selectedItems)
        return;
    m_selectedItems = now;
    emit signalItemSelectionChange();
}

void DiagramScene::onItemPositionChange(MeasureItem *item)
{
    if (!item)
        return;
    m_movedItems.insert(item);
    m_stayTimer.start();
}

void DiagramScene::onStayedTimerOut()
{
    // Emptied first: a receiver may delete items.
    const std::set<MeasureItem *> moved = m_movedItems;
    m_movedItems.clear();
    for (MeasureItem *item : moved) {
        if (item->ruleId == 0)
            qDebug() << "Item id is :" << item->ruleId;
        emit signalItemStayedNewPosition(item);
    }
}

void DiagramScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (m_rightReleaseCount <= 0)
        return;
    QGraphicsScene::contextMenuEvent(event);
    m_rightReleaseCount = 0;
    if (event->isAccepted() || !m_sceneMenu)
        return;
    const QList<QAction *> actions = m_sceneMenu->actions();
    for (QAction *action : actions)
        action->setIconVisibleInMenu(false);
    m_sceneMenu->exec(event->screenPos());
    for (QAction *action : actions)
        action->setIconVisibleInMenu(true);
}

void DiagramScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls() || !areAllJpegUrls(mime->urls())) {
        event->ignore();
        return;
    }
    event->accept();
}

void DiagramScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
}

void DiagramScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    emit signalFileDragInDiagramScence(urls);
    QGraphicsScene::dropEvent(event);
}

} // namespace Ovrana
