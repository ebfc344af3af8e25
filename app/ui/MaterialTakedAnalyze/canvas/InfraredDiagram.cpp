/*
 * Hosts a graphics view and its scene in one widget and passes most calls straight on to the
 * scene. A new picture is reduced if too large, handed to the scene and fitted into the view; a
 * resize repeats the fit from a timer. Mouse moves reach followMouse through an event filter on
 * the viewport, which asks the scene's two provider functions for the readout text and for a point
 * to move the cursor to. The view must exist before the scene is wired up, and must let go of the
 * scene before it is deleted.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"

#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace Ovrana {

namespace {

// Longest side, in pixels, handed to the scene. A 4096 x 1024 image is reduced to 2048 x 512.
constexpr int kPictureLimit = 2048;

} // namespace

InfraredDiagram::InfraredDiagram(QWidget *parent)
    : QWidget(parent)
    , m_scene(new DiagramScene)
{
    // Creates m_graphicsView, which the lines below use.
    setupUi();
    m_graphicsView->setFocusPolicy(Qt::NoFocus);
    m_scene->setView(m_graphicsView);
    m_graphicsView->viewport()->installEventFilter(m_scene->wheelFilter());
    // Qt runs the filter installed last first, so this widget sees viewport events before the
    // scene's wheel filter does. eventFilter returns false, which lets them travel on.
    m_graphicsView->viewport()->installEventFilter(this);
    // Spans -2048 to 4096 both ways: the 2048 square at the origin plus a margin of 2048 on each
    // side.
    m_scene->setSceneRect(-2048, -2048, 6144, 6144);

    m_scene->readoutItem = new TextItem(QColor(Qt::white), nullptr);
    m_scene->addItem(m_scene->readoutItem);
    // Far above the measure items, whose z value starts at 0, so that they don't cover the
    // readout.
    m_scene->readoutItem->setZValue(10000001);
    m_scene->readoutItem->hide();

    // Signals are chained to signals, so users of this widget need not connect to the scene
    // itself.
    connect(m_scene, &DiagramScene::signalItemInserted, this, &InfraredDiagram::signalItemInserted);
    connect(m_scene, &DiagramScene::signalItemPositionChange, this, &InfraredDiagram::signalItemPositionChange);
    connect(m_scene, &DiagramScene::signalItemStayedNewPosition, this, &InfraredDiagram::signalItemStayedNewPosition);
    connect(m_scene, &DiagramScene::signalItemNodeEndEdit, this, &InfraredDiagram::signalItemNodeEndEdit);
    connect(m_scene, &DiagramScene::signalItemSelectionChange, this, &InfraredDiagram::signalItemSelectionChange);
    connect(m_scene, &DiagramScene::signalItemDeleted, this, &InfraredDiagram::signalItemDeleted);
    connect(m_scene, &DiagramScene::signalFileDragInDiagramScence, this, &InfraredDiagram::signalFileDragInDiagram);
}

InfraredDiagram::~InfraredDiagram()
{
    // eventFilter uses m_scene without a null check when the mouse leaves, so the filter goes
    // before the scene does. The view is a child widget and outlives this body, hence it is
    // detached from the scene first.
    m_graphicsView->viewport()->removeEventFilter(this);
    m_graphicsView->setScene(nullptr);
    delete m_scene;
    m_scene = nullptr;
}

void InfraredDiagram::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("InfraredDiagramClass"));
    resize(600, 400);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setSpacing(6);
    m_gridLayout->setContentsMargins(11, 11, 11, 11);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_graphicsView = new InfraredDiagramGraphicsView(this);
    m_graphicsView->setObjectName(QStringLiteral("graphicsView"));
    // Without tracking, moves would arrive only while a button is held, and the readout could not
    // follow a free mouse.
    m_graphicsView->setMouseTracking(true);
    m_graphicsView->setFrameShape(QFrame::NoFrame);
    m_graphicsView->setFrameShadow(QFrame::Plain);
    m_graphicsView->setLineWidth(0);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    m_graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
    m_graphicsView->setCacheMode(QGraphicsView::CacheBackground);
    m_graphicsView->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    m_gridLayout->addWidget(m_graphicsView, 0, 0, 1, 1);
    setWindowTitle(QCoreApplication::translate("InfraredDiagramClass", "InfraredDiagram"));
    QMetaObject::connectSlotsByName(this);
}

void InfraredDiagram::setImage(QImage image)
{
    // Read before the move below, which may leave image empty.
    const bool hasImage = image.width() != 0 || image.height() != 0;
    bool changed = true;
    // The reduced branch ignores setPicture's result, so changed stays true and an oversized image
    // is fitted again each time it is set.
    if (image.width() > kPictureLimit || image.height() > kPictureLimit)
        m_scene->setPicture(image.scaled(kPictureLimit, kPictureLimit, Qt::KeepAspectRatio, Qt::FastTransformation));
    else
        changed = m_scene->setPicture(std::move(image));
    // Fitting resets the view's transform first, which repaints all of it.
    if (!changed)
        return;
    m_graphicsView->setHasImage(hasImage);
    if (m_scene->pictureItem()) {
        // The fit comes first because onViewResized has to see the new view scale.
        m_graphicsView->fitInView(m_scene->pictureItem(), Qt::KeepAspectRatio);
        // Another picture size is another scale.
        m_scene->onViewResized();
    }
}

void InfraredDiagram::setTextProvider(std::function<QString(QPointF, MeasureItem *)> provider)
{
    // followMouse calls this with the position inside the picture and the rule under the mouse, or
    // null if there is none. An empty result hides the readout.
    m_scene->textProvider = std::move(provider);
}

void InfraredDiagram::setCursorPointProvider(std::function<QPointF(QPointF, MeasureItem *)> provider)
{
    // Called after the text provider. A null point, (0, 0), leaves the cursor where it is; another
    // result is read as scene coordinates.
    m_scene->cursorPointProvider = std::move(provider);
}

void InfraredDiagram::setShapeType(int type)
{
    m_scene->setShapeType(type);
}

QBrush InfraredDiagram::backgroundBrush() const
{
    return m_graphicsView->backgroundBrush();
}

void InfraredDiagram::setBackgroundBrush(const QBrush &brush)
{
    m_graphicsView->setBackgroundBrush(brush);
}

bool InfraredDiagram::paintFinished() const
{
    return m_scene->paintFinished();
}

void InfraredDiagram::setWorkMode(int mode)
{
    m_scene->setWorkMode(mode);
}

bool InfraredDiagram::insertMeasureItem(MeasureItem *item)
{
    return m_scene->insertMeasureItem(item);
}

void InfraredDiagram::removeAndDeleteItem(QGraphicsItem *item)
{
    m_scene->removeAndDeleteItem(item);
}

void InfraredDiagram::clearMeasureItems()
{
    m_scene->clearMeasureItems();
}

void InfraredDiagram::clearAll()
{
    m_scene->clearAll();
}

void InfraredDiagram::clearSelection()
{
    if (m_scene)
        m_scene->clearSelection();
}

QList<MeasureItem *> InfraredDiagram::measureItems() const
{
    return m_scene->measureItems();
}

QList<MeasureItem *> InfraredDiagram::selectedMeasureItems() const
{
    return m_scene->selectedMeasureItems();
}

bool InfraredDiagram::setFeaturePoint(int index, const QVariant &pos, const QString &text)
{
    return m_scene->setFeaturePoint(index, pos, text);
}

void InfraredDiagram::setOverlayTexts(const QString &first, const QString &second)
{
    m_scene->setOverlayTexts(first, second);
}

QString InfraredDiagram::overlayPlainText() const
{
    return m_scene->overlayPlainText();
}

void InfraredDiagram::setOverlayVisible(bool visible)
{
    m_scene->setOverlayVisible(visible);
}

void InfraredDiagram::setItemMenu(QMenu *menu)
{
    m_scene->setItemMenu(menu);
}

void InfraredDiagram::setSceneMenu(QMenu *menu)
{
    m_scene->setSceneMenu(menu);
}

void InfraredDiagram::setRuleColor(const QColor &color)
{
    m_scene->setRuleColor(color);
}

QColor InfraredDiagram::ruleColor() const
{
    return m_scene->ruleColor();
}

QImage InfraredDiagram::renderPicture()
{
    return m_scene->renderPicture();
}

void InfraredDiagram::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs once the current resize event has been handled. With this widget as context, the call
    // is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { fitPicture(); });
}

void InfraredDiagram::fitPicture()
{
    // Checked when the timer fires, since the picture may have been cleared since the resize.
    if (!m_scene || !m_scene->pictureItem())
        return;
    m_graphicsView->fitInView(m_scene->pictureItem(), Qt::KeepAspectRatio);
    QPointer<DiagramScene> scene = m_scene;
    // A second pass through the event loop separates the scene's update from the fit. The scene as
    // context and the QPointer both cover its deletion in between.
    QTimer::singleShot(0, m_scene, [scene] {
        if (scene)
            scene->onViewResized();
    });
}

bool InfraredDiagram::eventFilter(QObject *watched, QEvent *event)
{
    if (m_graphicsView && watched == m_graphicsView->viewport()) {
        if (event->type() == QEvent::MouseMove)
            followMouse(static_cast<QMouseEvent *>(event)->pos());
        else if (event->type() == QEvent::Leave && m_scene->readoutItem)
            m_scene->readoutItem->hide();
    }
    return false;
}

// Updates the readout, then the cursor, for a mouse position in viewport coordinates. Positions
// off the picture change nothing.
void InfraredDiagram::followMouse(const QPoint &viewPos)
{
    QGraphicsPixmapItem *picture = m_scene->pictureItem();
    const QPointF scenePos = m_graphicsView->mapToScene(viewPos);
    if (!picture || !picture->contains(picture->mapFromScene(scenePos)))
        return;
    MeasureItem *item = nullptr;
    // The list runs from the topmost item down, so the first rule found is the one the user sees
    // on top.
    const QList<QGraphicsItem *> under = m_graphicsView->items(viewPos);
    for (QGraphicsItem *candidate : under) {
        if ((item = MeasureItem::fromItem(candidate)))
            break;
    }
    // With the picture at (100, 50), the scene point (130, 70) becomes (30, 20).
    const QPointF local = scenePos - picture->pos();
    TextItem *readout = m_scene->readoutItem;
    if (m_scene->textProvider && readout) {
        const QString text = m_scene->textProvider(local, item);
        readout->setVisible(!text.isEmpty());
        readout->setText(text, Qt::AlignVCenter);
        const QPoint cursorInDiagram = mapFromGlobal(QCursor::pos());
        // Starts the readout 16 pixels right of and 8 below the cursor, so the pointer does not
        // cover it.
        const QPoint cursorInView = m_graphicsView->mapFrom(this, cursorInDiagram + QPoint(16, 8));
        QPointF pos = m_graphicsView->mapToScene(cursorInView);
        const QRectF own = readout->boundingRect();
        // Treats the readout's own size as view pixels and converts it to scene units: at a view
        // scale of 2, a width of 100 covers 50.
        const QRectF b = m_graphicsView->mapToScene(QRect(int(own.x()), int(own.y()), int(own.width()), int(own.height())))
                             .boundingRect();
        const QRectF area = picture->boundingRect();
        // Keeps the readout above the bottom edge. With area height 480, b.height() 20 and b.y()
        // 0, a y of 470 would end at 490 and is set back to 460.
        if (pos.y() + b.height() + b.y() >= area.height())
            pos.setY(area.height() - b.height() - b.y());
        // Extra gap at the right edge, 16 for a height of 20. With area width 640, b.width() 50
        // and b.x() 0, an x of 600 becomes 574.
        const int m = int(b.height() * 0.8);
        if (pos.x() + b.width() + b.x() + m >= area.width())
            pos.setX(area.width() - b.width() - b.x() - m);
        readout->setPos(pos);
    }
    if (m_scene->cursorPointProvider) {
        const QPointF p = m_scene->cursorPointProvider(local, item);
        // This moves the real pointer, which can bring another mouse move back into this method.
        if (!p.isNull())
            QCursor::setPos(m_graphicsView->viewport()->mapToGlobal(m_graphicsView->mapFromScene(p)));
    }
}

} // namespace Ovrana
