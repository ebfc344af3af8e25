#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListView.h"
#include "platform/tesselcontrol/CMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QTransform>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

constexpr int gap = 12;

qreal cardTop(int index, qreal cardHeight)
{
    return index * (cardHeight + gap) + gap;
}

} // namespace

ThumbnailWidget::ThumbnailWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
}

ThumbnailWidget::~ThumbnailWidget()
{
    // The cards go before the scene, the view forgets the scene first.
    ui.m_pThumbnailView->setScene(nullptr);
    clear();
}

void ThumbnailWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ThumbnailWidget"));
    resize(214, 0);
    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui.m_pThumbnailView = new FileListView(this);
    ui.m_pThumbnailView->setObjectName(QStringLiteral("m_pThumbnailView"));
    ui.m_pThumbnailView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    ui.m_pThumbnailView->setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    ui.verticalLayout->addWidget(ui.m_pThumbnailView);
    setWindowTitle(QCoreApplication::translate("ThumbnailWidget", "ThumbnailWidget"));
    QMetaObject::connectSlotsByName(this);
}

void ThumbnailWidget::init(TabWindow *tabWindow)
{
    m_pScene = std::make_unique<FileListScene>();
    ui.m_pThumbnailView->setScene(m_pScene.get());
    ui.m_pThumbnailView->setAcceptDrops(true);
    m_pContextMenu = std::make_unique<TesselControl::CMenu>();
    if (tabWindow) {
        auto add = [this](QAction *action, const QString &text, void (ThumbnailWidget::*slot)(bool)) {
            if (!action)
                return;
            action->setText(text);
            action->setVisible(true);
            action->setEnabled(false);
            action->setCheckable(false);
            m_pContextMenu->addAction(action);
            connect(action, &QAction::triggered, this, slot);
        };
        add(tabWindow->getAction<TabWindow::FileMenu>(26), tr("Close"), &ThumbnailWidget::onRemoveItems);
        add(tabWindow->getAction<TabWindow::DisplayMenu>(6), tr("ImageParametersAreApLMpWHmqi"),
            &ThumbnailWidget::onSynchImgParam);
        add(tabWindow->getAction<TabWindow::MeasurementMenu>(9), tr("TemperatureMeasuremefvffvjoS"),
            &ThumbnailWidget::onSynchThermParam);
    }
    m_pScene->setContextMenu(m_pContextMenu.get());
    connect(m_pScene.get(), &QGraphicsScene::selectionChanged, this, &ThumbnailWidget::onSelectedItemChanged);
    connect(m_pScene.get(), &FileListScene::signalFileDragIn, this, &ThumbnailWidget::signalFilesBeDragedIn);
}

QMenu *ThumbnailWidget::contextMenu() const
{
    return m_pContextMenu.get();
}

// ---- placing cards ----

void ThumbnailWidget::placeItemsFrom(int index)
{
    for (int i = std::max(0, index); i < m_lstItems.size(); ++i)
        m_lstItems[i]->setPos(gap, cardTop(i, m_lstItems[i]->itemSize().height()));
}

void ThumbnailWidget::updateSceneHeight()
{
    if (!m_pScene)
        return;
    const qreal cardHeight = m_lstItems.isEmpty() ? 114 : m_lstItems.first()->itemSize().height();
    const QRectF current = m_pScene->sceneRect();
    m_pScene->setSceneRect(0, 0, current.width(), cardTop(m_lstItems.size(), cardHeight));
}

void ThumbnailWidget::appendItem(FileListItem *item)
{
    if (!item || !m_pScene)
        return;
    const QSize card = item->itemSize();
    const int n = m_lstItems.size();
    m_lstItems.append(item);
    m_pScene->setSceneRect(0, 0, card.width(), cardTop(m_lstItems.size(), card.height()));
    m_pScene->addItem(item);
    item->setPos(gap, cardTop(n, card.height()));
    connect(item, &FileListItem::signalRemoveMe, this, &ThumbnailWidget::onRemoveItem);
    ui.m_pThumbnailView->viewport()->update();
}

void ThumbnailWidget::insertItem(int index, FileListItem *item)
{
    if (!item || index < 0 || index > m_lstItems.size())
        return;
    m_lstItems.insert(index, item);
    placeItemsFrom(index);
    updateSceneHeight();
}

void ThumbnailWidget::removeItemAt(int index)
{
    if (index < 0 || index >= m_lstItems.size())
        return;
    FileListItem *item = m_lstItems.at(index);
    if (item == m_pCurrentItem)
        m_pCurrentItem = nullptr;
    // Out of the scene and the list at once: the removal may be asked from
    // inside the card's own delete button.
    if (m_pScene && item->scene() == m_pScene.get())
        m_pScene->removeItem(item);
    m_lstItems.removeAt(index);
    emit signalItemRemoved(int(item->takedId()));
    item->deleteLater();
    placeItemsFrom(index);
    if (m_lstItems.isEmpty())
        ui.m_pThumbnailView->viewport()->update();
    else
        updateSceneHeight();
    if (!m_pCurrentItem && !m_lstItems.isEmpty()) {
        FileListItem *next = m_lstItems.value(index < m_lstItems.size() ? index : index - 1);
        next->setSelected(true);
        next->setCurrent(true);
    }
}

void ThumbnailWidget::removeItem(FileListItem *item)
{
    const int index = item ? m_lstItems.indexOf(item) : -1;
    if (index >= 0)
        removeItemAt(index);
}

FileListItem *ThumbnailWidget::takeItemAt(int index)
{
    if (index < 0 || index >= m_lstItems.size())
        return nullptr;
    FileListItem *item = m_lstItems.takeAt(index);
    if (item == m_pCurrentItem)
        m_pCurrentItem = nullptr;
    if (m_pScene && item->scene() == m_pScene.get())
        m_pScene->removeItem(item);
    disconnect(item, &FileListItem::signalRemoveMe, this, &ThumbnailWidget::onRemoveItem);
    placeItemsFrom(index);
    updateSceneHeight();
    return item;
}

void ThumbnailWidget::clear()
{
    const QList<FileListItem *> cards = m_lstItems;
    m_lstItems.clear();
    m_pCurrentItem = nullptr;
    for (FileListItem *card : cards) {
        if (m_pScene && card->scene() == m_pScene.get())
            m_pScene->removeItem(card);
        delete card;
    }
    if (m_pScene)
        m_pScene->clear();
}

FileListItem *ThumbnailWidget::itemAt(int index) const
{
    return m_lstItems.value(index, nullptr);
}

int ThumbnailWidget::currentTakedId() const
{
    return m_pCurrentItem ? int(m_pCurrentItem->takedId()) : -1;
}

QList<FileListItem *> ThumbnailWidget::checkedItems() const
{
    QList<FileListItem *> checked;
    for (FileListItem *item : m_lstItems) {
        if (item->isChecked())
            checked.append(item);
    }
    return checked;
}

void ThumbnailWidget::addItem(const QString &, const QString &text, bool checkBoxState)
{
    appendItem(new FileListItem(QImage(), text, checkBoxState));
}

void ThumbnailWidget::addItem(const QImage &image, const QString &text, bool checkBoxState)
{
    appendItem(new FileListItem(image, text, checkBoxState));
}

// ---- selection ----

void ThumbnailWidget::selectItemAt(int index)
{
    FileListItem *item = itemAt(index);
    if (!item || !m_pScene)
        return;
    QPainterPath area;
    area.addRect(item->sceneBoundingRect());
    m_pScene->setSelectionArea(area, Qt::IntersectsItemShape, QTransform());
    item->setCurrent(true);
}

void ThumbnailWidget::selectItemOf(int takedId)
{
    for (int i = 0; i < m_lstItems.size(); ++i) {
        if (m_lstItems.at(i) && int(m_lstItems.at(i)->takedId()) == takedId) {
            selectItemAt(i);
            return;
        }
    }
}

FileListItem *ThumbnailWidget::firstSelectedItem() const
{
    if (!m_pScene)
        return nullptr;
    for (QGraphicsItem *selected : m_pScene->selectedItems()) {
        if (auto *card = dynamic_cast<FileListItem *>(selected))
            return card;
    }
    return nullptr;
}

void ThumbnailWidget::onSelectedItemChanged()
{
    if (!m_pScene)
        return;
    const QList<QGraphicsItem *> selected = m_pScene->selectedItems();
    if (selected.size() != 1)
        return;
    auto *card = dynamic_cast<FileListItem *>(selected.first());
    if (!card || card == m_pCurrentItem)
        return;
    FileListItem *previous = m_pCurrentItem;
    if (previous)
        previous->setCurrent(false);
    m_pCurrentItem = card;
    card->setCurrent(true);
    emit signalItemChanged(previous, card);
}

// ---- asking the work area ----

void ThumbnailWidget::onRemoveItem()
{
    if (auto *card = qobject_cast<FileListItem *>(sender()))
        emit signalWillRemovedItem(card);
}

void ThumbnailWidget::onRemoveItems(bool)
{
    if (FileListItem *card = firstSelectedItem())
        emit signalWillRemovedItem(card);
}

void ThumbnailWidget::onSynchThermParam(bool)
{
    if (FileListItem *card = firstSelectedItem())
        emit signalSynchThermParam(int(card->takedId()));
}

void ThumbnailWidget::onSynchImgParam(bool)
{
    if (FileListItem *card = firstSelectedItem())
        emit signalSynchImgParam(int(card->takedId()));
}

} // namespace Ovrana
