// The thumbnail strip: card placement and removal, selection by clicks,
// the questions it asks the work area, drops, thumbnails in the
// application's cache and the empty-strip hint.
#include "CanvasFixture.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include "app/TServer.h"
#include "app/frame/TabWindow.h"
#include "DropFixture.h"

#include "app/ui/MaterialTakedAnalyze/canvas/ButtonItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/GraphicsCheckBoxItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include <QAction>
#include <QGraphicsSceneDragDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

using namespace Ovrana;

namespace {

// Returns a reference to the application's own thumbnail cache, the one
// FileListItem::loadThumbnail reads and fills. An entry a test puts in here is therefore found by
// the cards.
PixmapKeyCache &cache()
{
    return TServer::instance()->thumbnailCache();
}

// Everything the strip says, in order.
struct Recorder
{
    // One line of text per signal, in order of arrival, so a single QCOMPARE checks which signals
    // came, with which ids and in what sequence.
    QStringList events;
    // The strip is the context object of the connections, which are direct: an event is in the
    // list before the emitting call returns. Selections made before a Recorder is built leave no
    // trace in it.
    explicit Recorder(ThumbnailWidget *strip)
    {
        QObject::connect(strip, &ThumbnailWidget::signalItemChanged, strip, [this](FileListItem *a, FileListItem *b) {
            // The previous current card comes first, then the new one, and a null card is written
            // as 0. "changed 0 7" thus means that card 7 became current while no other card was.
            events << QStringLiteral("changed %1 %2").arg(a ? int(a->takedId()) : 0).arg(b ? int(b->takedId()) : 0);
        });
        QObject::connect(strip, &ThumbnailWidget::signalItemRemoved, strip,
                         [this](int id) { events << QStringLiteral("removed %1").arg(id); });
        QObject::connect(strip, &ThumbnailWidget::signalWillRemovedItem, strip,
                         [this](FileListItem *card) { events << QStringLiteral("close %1").arg(card->takedId()); });
        QObject::connect(strip, &ThumbnailWidget::signalSynchThermParam, strip,
                         [this](int id) { events << QStringLiteral("thermal %1").arg(id); });
        QObject::connect(strip, &ThumbnailWidget::signalSynchImgParam, strip,
                         [this](int id) { events << QStringLiteral("image %1").arg(id); });
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test slot, and around each data row of drops(), so
// no test sees cards or selections left by another. The helpers build cards and turn card
// positions into viewport points.
class TestCanvasStrip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndMenu();
    void cardsAreStacked();
    void removingTheMiddleCard();
    void removingTheCurrentLastCard();
    void clicksSelect();
    void rightClickMakesCurrentBeforeTheMenu();
    void closeAndSynchAsk();
    void deleteButtonAsksAndMayRemoveAtOnce();
    void takeInsertAndClear();
    void badIndexesDoNothing();
    void drops_data();
    void drops();
    void thumbnailKeys();
    void cachedThumbnailIsNotDecodedAgain();
    void cardsWithoutAThumbnail();
    void cardShowsItsCurrentThumbnail();
    void captionArea();
    void emptyStripShowsTheHint();

private:
    FileListItem *card(int takedId);
    FileListItem *addCard(int takedId);
    QPoint at(FileListItem *card, QPointF local = QPointF(60, 40)) const;

    // The declaration order matters: members are destroyed in reverse, so the strip goes before
    // the tab whose actions it shows, and the tab before the pictures.
    std::unique_ptr<canvasFixture::Pictures> m_pictures;
    std::unique_ptr<TabWindow> m_tab;
    std::unique_ptr<ThumbnailWidget> m_strip;
    // Ids that addCamera() handed out, in order of creation. They are not the library ids: picture
    // i has the library id 70 + i and the path /pictures/a<i>.jpg.
    QList<int> m_ids;
};

void TestCanvasStrip::init()
{
    m_pictures = std::make_unique<canvasFixture::Pictures>();
    m_ids.clear();
    for (int i = 0; i < 3; ++i) {
        HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
        record.info.materialId = 70 + i;
        record.info.fullPath = "/pictures/a" + std::to_string(i) + ".jpg";
        m_ids << m_pictures->addCamera(std::move(record));
    }
    m_tab = std::make_unique<TabWindow>();
    m_strip = std::make_unique<ThumbnailWidget>();
    m_strip->init(m_tab.get());
    // Tall enough for three cards without scrolling, since they need 390 of the 500 pixels. Points
    // computed by at() thus fall inside the viewport.
    m_strip->resize(214, 500);
    m_strip->show();
    // Simulated mouse input and grabbed images need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
}

// Takes things down in the reverse order of init(). The handler is reset last because it is global
// and may hold an action of the tab just destroyed.
void TestCanvasStrip::cleanup()
{
    m_strip.reset();
    // Cards and widgets waiting in deleteLater() are destroyed here, while the tab and the
    // pictures still exist. Plain event processing outside an event loop could leave them pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_tab.reset();
    m_pictures.reset();
    TesselControl::setSuppressedMenuHandler({});
}

// Makes a card that belongs to the caller until the strip takes it. The pictures must be
// registered before setTakedId(), because that call looks up the path and library id.
FileListItem *TestCanvasStrip::card(int takedId)
{
    auto *item = new FileListItem;
    item->setText(QStringLiteral("picture %1").arg(takedId));
    item->setTakedId(takedId);
    item->setCheckBoxVisible(false);
    return item;
}

// Puts the card at the end of the strip, which owns it from then on. The returned pointer is good
// until the card is removed.
FileListItem *TestCanvasStrip::addCard(int takedId)
{
    FileListItem *item = card(takedId);
    m_strip->appendItem(item);
    return item;
}

// Maps a point inside the card to viewport coordinates, which simulated mouse events and grabbed
// viewport images both use. The default (60, 40) lies in the picture area, clear of the delete
// button at (104, 4), the check box at (4, 92) and the caption from y = 90.
QPoint TestCanvasStrip::at(FileListItem *card, QPointF local) const
{
    return m_strip->view()->mapFromScene(card->mapToScene(local));
}

void TestCanvasStrip::formAndMenu()
{
    QCOMPARE(m_strip->objectName(), QStringLiteral("ThumbnailWidget"));
    QCOMPARE(m_strip->view()->objectName(), QStringLiteral("m_pThumbnailView"));
    QCOMPARE(m_strip->view()->scene(), static_cast<QGraphicsScene *>(m_strip->scene()));
    QVERIFY(m_strip->view()->acceptDrops());
    QCOMPARE(m_strip->scene()->contextMenu(), m_strip->contextMenu());
    const QList<QAction *> actions{m_tab->getAction<TabWindow::FileMenu>(26),
                                   m_tab->getAction<TabWindow::DisplayMenu>(6),
                                   m_tab->getAction<TabWindow::MeasurementMenu>(9)};
    // Compares pointers, so the strip's menu has to hold the tab's own action objects in this
    // order. Enabling an action through the tab enables it in the strip as well.
    QCOMPARE(m_strip->contextMenu()->actions(), actions);
    for (QAction *action : actions) {
        QVERIFY(action->isVisible());
        QVERIFY(!action->isEnabled());
        QVERIFY(!action->isCheckable());
    }
    QCOMPARE(actions.first()->text(), ThumbnailWidget::tr("Close"));
    // No current card gives -1, whereas a card that was never given a picture has the id 0, as
    // checked below.
    QCOMPARE(m_strip->currentTakedId(), -1);

    FileListItem fresh;
    QCOMPARE(fresh.boundingRect(), QRectF(0, 0, 120, 114));
    QCOMPARE(fresh.takedId(), 0u);
    QVERIFY(!fresh.isCurrent());
    QVERIFY(fresh.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(!(fresh.flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(fresh.checkBox()->pos(), QPointF(4, 92));
    QCOMPARE(fresh.deleteButton()->pos(), QPointF(104, 4));
    QVERIFY(!fresh.deleteButton()->isVisible());
}

void TestCanvasStrip::cardsAreStacked()
{
    for (int id : m_ids)
        addCard(id);
    QCOMPARE(m_strip->count(), 3);
    // A card is 114 high and is followed by a gap of 12, so the tops are 126 apart: 12, 138, 264.
    QCOMPARE(m_strip->itemAt(0)->pos(), QPointF(12, 12));
    QCOMPARE(m_strip->itemAt(1)->pos(), QPointF(12, 138));
    QCOMPARE(m_strip->itemAt(2)->pos(), QPointF(12, 264));
    // The height is the top margin plus one step per card: 12 + 3 * 126 = 390. The width stays
    // that of a card, 120, although the cards start at x = 12.
    QCOMPARE(m_strip->scene()->sceneRect(), QRectF(0, 0, 120, 390));
    // The card took these two values from its picture when setTakedId() was called. The test
    // itself never sets them.
    QCOMPARE(m_strip->itemAt(1)->data(FileListItem::LibraryIdRole).toUInt(), 71u);
    QCOMPARE(m_strip->itemAt(1)->data(FileListItem::PathRole).toString(), QStringLiteral("/pictures/a1.jpg"));
}

void TestCanvasStrip::removingTheMiddleCard()
{
    for (int id : m_ids)
        addCard(id);
    m_strip->selectItemAt(0);
    Recorder recorder(m_strip.get());
    FileListItem *third = m_strip->itemAt(2);
    m_strip->removeItem(m_strip->itemAt(1));
    // The current card stays where it is, so a removal is reported without any "changed".
    QCOMPARE(recorder.events, QStringList{QStringLiteral("removed %1").arg(m_ids[1])});
    QCOMPARE(m_strip->count(), 2);
    // The card below moves up one step, from 264 to 138, and the scene shrinks to 12 + 2 * 126 =
    // 264.
    QCOMPARE(third->pos(), QPointF(12, 138));
    QCOMPARE(m_strip->scene()->sceneRect(), QRectF(0, 0, 120, 264));
    QCOMPARE(m_strip->currentTakedId(), m_ids[0]);
}

void TestCanvasStrip::removingTheCurrentLastCard()
{
    for (int id : m_ids)
        addCard(id);
    Recorder recorder(m_strip.get());
    m_strip->selectItemAt(2);
    QCOMPARE(recorder.events, QStringList{QStringLiteral("changed 0 %1").arg(m_ids[2])});
    QVERIFY(m_strip->itemAt(2)->isCurrent());
    recorder.events.clear();
    m_strip->removeItemAt(2);
    // The removal is reported first, then the new selection. The old card is already gone by then,
    // so "changed" names 0 as the previous one, and the card above takes over as current.
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("removed %1").arg(m_ids[2]),
                                           QStringLiteral("changed 0 %1").arg(m_ids[1])}));
    QCOMPARE(m_strip->currentItem(), m_strip->itemAt(1));
    QVERIFY(m_strip->itemAt(1)->isCurrent());
    QVERIFY(!m_strip->itemAt(0)->isCurrent());
    QCOMPARE(m_strip->scene()->sceneRect().height(), 264.0);

    // The last card of all: nothing to select, the strip is empty.
    m_strip->removeItemAt(1);
    // Removing from the end keeps index 0 valid for this last call.
    m_strip->removeItemAt(0);
    QCOMPARE(m_strip->count(), 0);
    QVERIFY(!m_strip->currentItem());
    QCOMPARE(m_strip->currentTakedId(), -1);
}

void TestCanvasStrip::clicksSelect()
{
    for (int id : m_ids)
        addCard(id);
    m_strip->selectItemAt(0);
    Recorder recorder(m_strip.get());
    QWidget *viewport = m_strip->view()->viewport();
    FileListItem *second = m_strip->itemAt(1);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(second));
    // One click gives one signal that carries both the old and the new card.
    QCOMPARE(recorder.events, QStringList{QStringLiteral("changed %1 %2").arg(m_ids[0]).arg(m_ids[1])});
    QVERIFY(second->isCurrent());
    QVERIFY(!m_strip->itemAt(0)->isCurrent());

    recorder.events.clear();
    // Three clicks that must not change anything: the card that is already current, a click with
    // Ctrl held, and the middle button.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(second));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(m_strip->itemAt(2)));
    QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, at(m_strip->itemAt(2)));
    QVERIFY(recorder.events.isEmpty());
    QCOMPARE(m_strip->currentItem(), second);
}

void TestCanvasStrip::rightClickMakesCurrentBeforeTheMenu()
{
    for (int id : m_ids)
        addCard(id);
    m_strip->selectItemAt(0);
    QAction *thermal = m_tab->getAction<TabWindow::MeasurementMenu>(9);
    thermal->setEnabled(true);
    // Stands in for the user: instead of opening a menu that would block the test, the handler
    // returns the action as if it had been chosen.
    TesselControl::setSuppressedMenuHandler([thermal](QMenu *) { return thermal; });
    Recorder recorder(m_strip.get());
    FileListItem *third = m_strip->itemAt(2);
    QWidget *viewport = m_strip->view()->viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at(third));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at(third));
    // QTest's press and release are mouse events only, so the request for the menu is sent
    // separately, with both the viewport and the global position.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at(third), viewport->mapToGlobal(at(third)));
    QCoreApplication::sendEvent(viewport, &menu);
    // The thermal request carries the id of the third card, not of the first, which was current
    // before. This holds only if the right button selects the card before the menu acts.
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("changed %1 %2").arg(m_ids[0]).arg(m_ids[2]),
                                           QStringLiteral("thermal %1").arg(m_ids[2])}));
}

void TestCanvasStrip::closeAndSynchAsk()
{
    for (int id : m_ids)
        addCard(id);
    QAction *close = m_tab->getAction<TabWindow::FileMenu>(26);
    QAction *image = m_tab->getAction<TabWindow::DisplayMenu>(6);
    QAction *thermal = m_tab->getAction<TabWindow::MeasurementMenu>(9);
    // A disabled QAction ignores trigger(), and these start out disabled. Without this step the
    // check for no events below would pass for the wrong reason.
    for (QAction *action : {close, image, thermal})
        action->setEnabled(true);
    Recorder recorder(m_strip.get());
    for (QAction *action : {close, image, thermal})
        action->trigger();
    QVERIFY(recorder.events.isEmpty());

    m_strip->selectItemAt(1);
    // Drops the "changed" that the selection itself caused.
    recorder.events.clear();
    for (QAction *action : {close, image, thermal})
        action->trigger();
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("close %1").arg(m_ids[1]),
                                           QStringLiteral("image %1").arg(m_ids[1]),
                                           QStringLiteral("thermal %1").arg(m_ids[1])}));
    // Close is just a question to the work area; the strip keeps its card until someone calls
    // removeItem().
    QCOMPARE(m_strip->count(), 3);
}

void TestCanvasStrip::deleteButtonAsksAndMayRemoveAtOnce()
{
    for (int id : m_ids)
        addCard(id);
    m_strip->selectItemAt(0);
    FileListItem *second = m_strip->itemAt(1);
    QWidget *viewport = m_strip->view()->viewport();
    QTest::mouseMove(viewport, at(second));
    // The button appears and disappears with the hover events, which may need a turn of the event
    // loop, hence the waiting checks.
    QTRY_VERIFY(second->deleteButton()->isVisible());
    QTest::mouseMove(viewport, at(m_strip->itemAt(2)));
    QTRY_VERIFY(!second->deleteButton()->isVisible());

    // The work area removes the card from inside the button's release.
    Recorder recorder(m_strip.get());
    // Connected after the Recorder on purpose. Direct connections run in the order they were made,
    // so "close" is noted before removeItem() runs and emits "removed".
    connect(m_strip.get(), &ThumbnailWidget::signalWillRemovedItem, m_strip.get(), &ThumbnailWidget::removeItem);
    QTest::mouseMove(viewport, at(second));
    QTRY_VERIFY(second->deleteButton()->isVisible());
    // The button sits at (104, 4) in the card, so (116, 16) is 12 pixels in from its left and top
    // edges.
    const QPoint cross = at(second, QPointF(116, 16));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, cross);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cross);
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("close %1").arg(m_ids[1]),
                                           QStringLiteral("removed %1").arg(m_ids[1])}));
    QCOMPARE(m_strip->count(), 2);
    // The card is still alive here, though already out of the strip: its deletion has to wait
    // until the button has finished handling the release. QTRY_VERIFY runs the event loop, in
    // which the card then goes.
    QPointer<FileListItem> gone(second);
    QTRY_VERIFY(!gone);
    QCOMPARE(m_strip->currentTakedId(), m_ids[0]);
}

void TestCanvasStrip::takeInsertAndClear()
{
    for (int id : m_ids)
        addCard(id);
    m_strip->selectItemAt(0);
    Recorder recorder(m_strip.get());
    // Taking hands the card back to the caller, out of the scene. Unlike a removal it sends no
    // signal, and the strip is left without a current card even though two cards remain.
    FileListItem *first = m_strip->takeItemAt(0);
    QVERIFY(first);
    QVERIFY(!first->scene());
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!m_strip->currentItem());
    QCOMPARE(m_strip->itemAt(0)->pos(), QPointF(12, 12));
    QCOMPARE(m_strip->scene()->sceneRect().height(), 264.0);

    // The order is now second, first, third. The positions and the scene height are worked out
    // again as for three cards.
    m_strip->insertItem(1, first);
    QCOMPARE(m_strip->itemAt(1), first);
    QCOMPARE(first->pos(), QPointF(12, 138));
    QCOMPARE(m_strip->itemAt(2)->pos(), QPointF(12, 264));
    QCOMPARE(m_strip->scene()->sceneRect().height(), 390.0);
    QVERIFY(!first->scene());
    // Placed in the list only; it goes back to the scene for the clean-up.
    m_strip->scene()->addItem(first);

    m_strip->checkedItems();
    first->setChecked(true);
    // The check box is hidden on these cards, yet the checked state still counts.
    QCOMPARE(m_strip->checkedItems(), QList<FileListItem *>{first});

    recorder.events.clear();
    m_strip->clear();
    // Clearing is silent: neither a "removed" per card nor a "changed" for the lost selection.
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(m_strip->count(), 0);
    QVERIFY(!m_strip->currentItem());
    QVERIFY(m_strip->scene()->items().isEmpty());
}

void TestCanvasStrip::badIndexesDoNothing()
{
    addCard(m_ids[0]);
    Recorder recorder(m_strip.get());
    m_strip->removeItemAt(-1);
    // With one card, 1 is the first index past the end.
    m_strip->removeItemAt(1);
    m_strip->removeItem(nullptr);
    FileListItem stranger;
    // This card lives on the stack and was never in the strip, so the strip must neither report it
    // nor delete it.
    m_strip->removeItem(&stranger);
    QVERIFY(!m_strip->takeItemAt(5));
    QVERIFY(!m_strip->itemAt(-1));
    QVERIFY(!m_strip->itemAt(1));
    m_strip->appendItem(nullptr);
    m_strip->insertItem(0, nullptr);
    FileListItem *extra = card(m_ids[1]);
    // Both positions lie outside the strip of one card, so the card is refused and still belongs
    // to the test, which deletes it below.
    m_strip->insertItem(-1, extra);
    m_strip->insertItem(3, extra);
    delete extra;
    m_strip->selectItemAt(4);
    QCOMPARE(m_strip->count(), 1);
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!m_strip->currentItem());

    // A card of no picture: no path, its library id as it was.
    FileListItem unknown;
    unknown.setData(FileListItem::LibraryIdRole, 5u);
    unknown.setData(FileListItem::PathRole, QStringLiteral("/old.jpg"));
    unknown.setTakedId(999);
    // The id is kept even though no picture answers to it.
    QCOMPARE(unknown.takedId(), 999u);
    QCOMPARE(unknown.data(FileListItem::PathRole).toString(), QString());
    QCOMPARE(unknown.data(FileListItem::LibraryIdRole).toUInt(), 5u);
    QPixmap none;
    QVERIFY(!unknown.loadThumbnail(none));
}

// Each row gives the file names to drag and whether the strip should accept them. The suffix is
// compared without regard to case, and one unsuitable file refuses the whole drag.
void TestCanvasStrip::drops_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("JPG and jpeg") << QStringList{"a.JPG", "b.jpeg"} << true;
    QTest::newRow("with a png") << QStringList{"a.jpg", "b.png"} << false;
    QTest::newRow("no urls") << QStringList{} << false;
}

void TestCanvasStrip::drops()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QMimeData mime;
    const QList<QUrl> urls = dropFixture::fill(mime, names);
    QCOMPARE(dropFixture::enterAccepted(m_strip->scene(), mime, true), accepted);
    // A refused drag has nothing to drop, so those rows end here.
    if (!accepted)
        return;
    QList<QList<QUrl>> dropped;
    connect(m_strip.get(), &ThumbnailWidget::signalFilesBeDragedIn, this,
            [&dropped](QList<QUrl> &files) { dropped.append(files); });
    dropFixture::drop(m_strip->scene(), mime);
    // The outer list counts the signals: one drop must give exactly one signal, with all the files
    // in their original order.
    QCOMPARE(dropped, QList<QList<QUrl>>{urls});
}

void TestCanvasStrip::thumbnailKeys()
{
    FileListItem *item = addCard(m_ids[0]);
    const QString plainKey = QStringLiteral("70./pictures/a0.jpg.0.1");
    // Both keys start with the library id and the path. The key of the modified picture also holds
    // the picture's own id, where the plain key has 0.
    const QString modifiedKey = QStringLiteral("70./pictures/a0.jpg.%1.2").arg(m_ids[0]);
    QCOMPARE(item->unmodifiedKey().toString(), plainKey);
    QCOMPARE(item->modifiedKey().toString(), modifiedKey);

    TakedMaterial *picture = m_pictures->manager->materialTaked(m_ids[0]);
    // loadThumbnail() chooses the key by the picture's modified state, so the state is set
    // explicitly before the cache is checked.
    picture->setModified(false, false);
    QPixmap pixmap;
    QVERIFY(item->loadThumbnail(pixmap));
    QCOMPARE(pixmap.size(), QSize(180, 136));
    QVERIFY(cache().contains(item->unmodifiedKey()));
    QVERIFY(!cache().contains(item->modifiedKey()));

    // A modified picture has its own entry; the one of the picture as it
    // was stays.
    picture->setModified(true, true);
    QVERIFY(item->loadThumbnail(pixmap));
    QVERIFY(cache().contains(item->modifiedKey()));
    QVERIFY(cache().contains(item->unmodifiedKey()));

    // A closed card takes both entries with it.
    const PictureCacheKey a = item->unmodifiedKey(), b = item->modifiedKey();
    m_strip->removeItem(item);
    QTRY_VERIFY(!cache().contains(a));
    QVERIFY(!cache().contains(b));
}

void TestCanvasStrip::cachedThumbnailIsNotDecodedAgain()
{
    FileListItem *item = addCard(m_ids[1]);
    m_pictures->manager->materialTaked(m_ids[1])->setModified(false, false);
    // A 10 by 10 red square cannot be mistaken for a decoded thumbnail, which would be 180 by 136.
    // Getting it back shows that the cached entry was used.
    QPixmap marked(10, 10);
    marked.fill(Qt::red);
    cache().insert(item->unmodifiedKey(), marked);
    QPixmap pixmap;
    QVERIFY(item->loadThumbnail(pixmap));
    QCOMPARE(pixmap.size(), QSize(10, 10));
    QCOMPARE(pixmap.toImage().pixelColor(5, 5), QColor(Qt::red));
}

void TestCanvasStrip::cardsWithoutAThumbnail()
{
    // Bytes that are no JPEG file image, and a picture without any.
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.info.materialId = 90;
    record.info.fullPath = "/pictures/broken.jpg";
    // 64 equal bytes have no JPEG header, so decoding must fail although the picture does have
    // data.
    record.pictureBytes.bytes.assign(64, 'x');
    const int broken = m_pictures->addCamera(std::move(record));
    const int plain = m_pictures->addPlain("/pictures/empty.jpg");
    for (int id : {broken, plain}) {
        FileListItem *item = addCard(id);
        QPixmap pixmap;
        QVERIFY(!item->loadThumbnail(pixmap));
        QVERIFY(pixmap.isNull());
        // A failure leaves nothing in the cache, not even an empty pixmap that a later load would
        // take for a hit.
        QVERIFY(!cache().contains(item->unmodifiedKey()));
        QImage shot(item->boundingRect().size().toSize(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        QPainter painter(&shot);
        QStyleOptionGraphicsItem option;
        // Painting directly checks that a card without a thumbnail can still be drawn. The result
        // is not compared; it is enough that the call returns.
        item->paint(&painter, &option, nullptr);
    }
}

void TestCanvasStrip::cardShowsItsCurrentThumbnail()
{
    FileListItem *item = addCard(m_ids[2]);
    TakedMaterial *picture = m_pictures->manager->materialTaked(m_ids[2]);
    picture->setModified(false, false);
    // Repaints the viewport and reads one pixel at a point given in card coordinates. The viewport
    // is grabbed rather than the view because at() answers in viewport coordinates.
    const auto shownAt = [this, item](QPointF local) {
        m_strip->view()->viewport()->update();
        QCoreApplication::processEvents();
        const QImage shot = m_strip->view()->viewport()->grab().toImage();
        return shot.pixelColor(at(item, local));
    };
    QPixmap red(180, 136);
    red.fill(Qt::red);
    // The single-coloured pixmap is in the cache before the card is painted, so the pixel read
    // back tells which entry the card used.
    cache().insert(item->unmodifiedKey(), red);
    QCOMPARE(shownAt(QPointF(60, 40)), QColor(Qt::red));

    // The picture changed: its card shows the new thumbnail, not the one
    // it painted before.
    picture->setModified(true, true);
    QPixmap blue(180, 136);
    blue.fill(Qt::blue);
    cache().insert(item->modifiedKey(), blue);
    QCOMPARE(shownAt(QPointF(60, 40)), QColor(Qt::blue));
    QPixmap green(180, 136);
    green.fill(Qt::green);
    // The key stays the same and only the pixmap behind it changes, so a card that merely compared
    // keys would go on showing blue.
    QVERIFY(cache().update(item->modifiedKey(), green));
    QCOMPARE(shownAt(QPointF(60, 40)), QColor(Qt::green));

    // A larger card shows the thumbnail over its larger area.
    item->setItemSize(QSize(200, 180));
    // x = 150 lies outside the former width of 120, so green here means the thumbnail was scaled
    // to the new size.
    QCOMPARE(shownAt(QPointF(150, 100)), QColor(Qt::green));
}

void TestCanvasStrip::captionArea()
{
    FileListItem item(QImage(), QStringLiteral("name"), true);
    QCOMPARE(item.text(), QStringLiteral("name"));
    QVERIFY(item.isChecked());
    // With the check box the caption starts at x = 28, without it at x = 4. Its right edge is 116
    // both times: 28 + 88 and 4 + 112.
    QCOMPARE(item.captionRect(), QRectF(28, 90, 88, 20));
    item.setCheckBoxVisible(false);
    QCOMPARE(item.captionRect(), QRectF(4, 90, 112, 20));
    item.setItemSize(QSize(200, 150));
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 200, 150));
}

void TestCanvasStrip::emptyStripShowsTheHint()
{
    // Grabbed before any card is added, so this image holds the hint.
    const QImage empty = m_strip->view()->grab().toImage();
    addCard(m_ids[0]);
    // The scene height for one card: 12 + 126 = 138.
    m_strip->scene()->setSceneRect(0, 0, 120, 138);
    m_strip->view()->viewport()->update();
    QCoreApplication::processEvents();
    const QImage filled = m_strip->view()->grab().toImage();
    // The icon stands in the middle of the empty view only.
    const QRect middle(empty.width() / 2 - 32, empty.height() / 2 - 32, 64, 64);
    QVERIFY(empty.copy(middle) != filled.copy(middle));
    // No hint once the strip has cards.
    QCOMPARE(filled.copy(middle).pixelColor(32, 32), filled.pixelColor(filled.width() - 2, filled.height() - 2));
    QCOMPARE(FileListView::hintText(), FileListView::tr("NoMateriallWNYhAPOPR"));
}

int main(int argc, char *argv[])
{
    // Can be built before the application is running, because its pointers stay empty until
    // init(). The helper then runs the tests with a server in place, which cache() relies on.
    TestCanvasStrip test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_canvas_strip.moc"
