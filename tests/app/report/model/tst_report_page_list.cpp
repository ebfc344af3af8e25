// The page list: entry kinds and geometry, the container's list operations,
// its limit and signals, the new-page menu, reordering by drag, and the
// content entries with their captions and pool-made thumbnails.
#include "app/TServer.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/AppendixPageItemObj.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include <QAction>
#include <QGraphicsLinearLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <future>
#include <memory>

using namespace Ovrana;

namespace {

// A camera picture whose stored JPEG has the given size and whose identity
// the test chooses.
class EntryPicture : public HotPicTakedMaterial
{
public:
    // Starts from a complete camera record and replaces what the tests look at: name, id, path and
    // the stored JPEG. The size passed in is that of the JPEG, not of the thermal data, which
    // comes from the record.
    EntryPicture(const std::string &name, const QSize &size, int materialId = 0, const std::string &path = {})
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        // Read, changed and written back as a whole, so the other fields keep the values of the
        // camera record.
        TakedMaterialInfo info = getInfo();
        info.fileName = name;
        info.materialId = materialId;
        info.fullPath = path;
        setInfo(info);
        const QByteArray jpeg = fixtures::plainJpeg(size.width(), size.height());
        TakedDataBlock block;
        block.kind = TakedDataBlock::FileBytes;
        block.width = size.width();
        block.height = size.height();
        block.bytes.assign(jpeg.begin(), jpeg.end());
        setPictureBytes(block);
    }
    // Always counts as loaded, so the tests do not depend on what the record would answer.
    bool isValid() const override { return true; }
};

// Returns the manager that already exists, or makes one. The tests run in one process and must
// register their pictures with the same manager.
MaterialTakedManager *registry()
{
    if (MaterialTakedManager *found = findMaterialTakedManager())
        return found;
    return new MaterialTakedManager; // a child of the application object
}

// A picture held by the picture manager, which deletes it.
EntryPicture *registeredPicture(const std::string &name, const QSize &size, int materialId, const std::string &path,
                                int *takedId = nullptr)
{
    auto *picture = new EntryPicture(name, size, materialId, path);
    int id = 0;
    // When registration is refused the picture still belongs to this function, so it is deleted
    // and the caller gets null. On success the caller must not delete it.
    if (!registry()->registerMaterialTaked(id, picture)) {
        delete picture;
        return nullptr;
    }
    // The id given by the manager is wanted by just one test, so asking for it is optional.
    if (takedId)
        *takedId = id;
    return picture;
}

// A content page whose main radiometric cell shows `picture` (or none).
ContentPageItemObj *pageWithMainCell(TakedMaterial *picture, RadiometricCellItem **cellOut = nullptr)
{
    // The main cell is set before an entry exists for the page. An entry built on the page
    // afterwards has missed that notification, so a test that needs its caption or key calls
    // notifyObservers on the cell first.
    auto *page = new ContentPageItemObj;
    auto *cell = new RadiometricCellItem(32, 9);
    page->insertCell(cell, 0, 0);
    cell->setTakedMaterial(picture);
    page->setMainRadiometricCell(cell);
    // Handed out so that the caller can take the picture off the cell before the picture goes
    // away.
    if (cellOut)
        *cellOut = cell;
    return page;
}

// There is one cache for the whole process, so the tests use different ids and paths to keep their
// keys apart.
PixmapKeyCache &thumbnails()
{
    return TServer::instance()->thumbnailCache();
}

// A container in a scene, its layout settled after each change.
struct ListFixture
{
    // addItem gives the container to the scene, which deletes it together with the fixture.
    ListFixture() { scene.addItem(container); }

    // Adds entries without a page. They are 88 high, so with the top margin of 12 and gaps of 16
    // their tops lie at 12, 116, 220, 324 and so on.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            container->appendEntry(new ContentPageEntryItem(nullptr));
        settle();
    }
    // Runs the layout now. Otherwise it would wait for the event loop and the positions read by a
    // test would be out of date.
    void settle() { container->layout()->activate(); }
    QList<EntryItem *> order() const { return container->entryItems(); }

    QGraphicsScene scene;
    // A plain pointer, because the scene owns the object. A test that moves it to another scene
    // has to bring it back.
    EntryContainer *container = new EntryContainer;
};

// What a drag of `item` inside this process carries.
QMimeData *dragData(const void *item, const QPoint &hotSpot)
{
    // The payload carries the item's address and the point where it was gripped. The returned
    // object belongs to the caller, who deletes it after the last event.
    GrahphicsItemMimeStruct payload;
    // A void pointer has lost its type, so callers first cast to QGraphicsItem. An object with
    // several base classes can have a different address for each of them.
    payload.itemAddress = quint64(reinterpret_cast<quintptr>(item));
    payload.hotSpot = hotSpot;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType()), payload.toByteArray());
    return mime;
}

// Sends one drag event of `type` to the container; true when accepted.
bool sendDrag(ListFixture &list, QEvent::Type type, QMimeData *mime, QWidget *source, const QPointF &scenePos)
{
    // The event goes straight to the container, without the scene looking for an item under the
    // pointer. Positions outside the container, such as y = -5, therefore reach it too.
    QGraphicsSceneDragDropEvent event(type);
    event.setScenePos(scenePos);
    event.setMimeData(mime);
    // A null source is how Qt marks a drag that began in another application.
    event.setSource(source);
    event.setPossibleActions(Qt::MoveAction);
    event.setProposedAction(Qt::MoveAction);
    // Starts as not accepted, so the result is true only if the container accepted the event
    // itself.
    event.setAccepted(false);
    list.scene.sendEvent(list.container, &event);
    // A drag can change the order, so the layout is brought up to date before the caller reads
    // positions.
    list.settle();
    return event.isAccepted();
}

// The data holds the entry type that the menu item stands for. The enabling rules go by it; the
// text is just the same number.
QAction *addAction(QMenu *menu, int data)
{
    QAction *action = menu->addAction(QString::number(data));
    action->setData(data);
    return action;
}

// A cover entry whose drag state the test sets.
class DraggedCover : public CoverEntryItem
{
public:
    DraggedCover()
        : CoverEntryItem(new CoverPageItemObj)
    {
    }
    // Opens the drag state to the test, so the painting of a dragged entry can be checked without
    // a real drag.
    void setDraggedForTest(bool on) { setDragging(on); }
};

// Draws the area from 0, 0 to 120, 160 at one pixel per scene unit, so tests can use scene
// coordinates as pixel positions. The ground is black, and a black pixel therefore means that
// nothing was painted there.
QImage renderScene(QGraphicsScene &scene)
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), QRectF(image.rect()));
    return image;
}

// Delivers only the show event, which is when the container updates the menu. No window opens.
void showMenu(QMenu *menu)
{
    QShowEvent event;
    QCoreApplication::sendEvent(menu, &event);
}

} // namespace

// Most tests build a list of their own. What they share is process-wide: the picture manager, the
// thumbnail cache and the worker pool. Tests that use these must clear up behind them, and the
// order of the slots matters once the pool is stopped.
class TestReportPageList : public QObject
{
    Q_OBJECT

private slots:
    void entryKinds_data();
    void entryKinds();
    void entriesStackFromTheTop();
    void entryPainting();
    void insertEntry_data();
    void insertEntry();
    void listHolds515Items();
    void badIndexesChangeNothing_data();
    void badIndexesChangeNothing();
    void takenEntryComesBack();
    void removalsDeleteEntriesAndPages();
    void countAndSelectionSignals();
    void newPageMenuEnabling();
    void replacedMenusAreDeleted();
    void controlClickKeepsSelection();
    void contextMenuOfEntries();
    void dragReorders_data();
    void dragReorders();
    void foreignDragsChangeNothing_data();
    void foreignDragsChangeNothing();
    void dropSelectsTheEntry();
    void contentCaption_data();
    void contentCaption();
    void contentEntryFollowsPageAndCell();
    void summaryGathersMainPictures();
    void thumbnailKeyAndFullSizePicture();
    void oneTaskPerThumbnailKey();
    void thumbnailTaskRefusedOnWorker();
    // Stops the pool: keep it last.
    void stoppedPoolGivesNoThumbnail();
};

// One row for each entry kind. All are 82 wide; a content entry is 88 high and the others are 112.
void TestReportPageList::entryKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pageType");

    QTest::newRow("cover") << int(CoverEntryItem::Type) << QSizeF(82, 112)
                           << QStringLiteral("TheCoverPagekICbwtNWrg") << int(CoverPageItemObj::Type);
    QTest::newRow("summary") << int(SummaryPageEntryItem::Type) << QSizeF(82, 112)
                             << QStringLiteral("SummaryPageYqpmBgbduR") << int(SummaryPageItemObj::Type);
    // The caption is empty because a content entry takes it from its picture, and only when it is
    // notified.
    QTest::newRow("content") << int(ContentPageEntryItem::Type) << QSizeF(82, 88) << QString()
                             << int(ContentPageItemObj::Type);
    QTest::newRow("appendix") << int(AppendixPageEntryItem::Type) << QSizeF(82, 112)
                              << QStringLiteral("TheAppendixOnPageClDleEvaGt") << int(AppendixPageItemObj::Type);
}

// Checks what an entry must offer from the moment it is built, before it is in a container: type
// answers, fixed size, caption, page and the inner rectangles.
void TestReportPageList::entryKinds()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, size);
    QFETCH(QString, caption);
    QFETCH(int, pageType);

    std::unique_ptr<EntryItem> entry;
    switch (kind) {
    case CoverEntryItem::Type:
        entry.reset(new CoverEntryItem(new CoverPageItemObj));
        break;
    case SummaryPageEntryItem::Type:
        entry.reset(new SummaryPageEntryItem);
        break;
    case ContentPageEntryItem::Type:
        entry.reset(new ContentPageEntryItem(new ContentPageItemObj));
        break;
    default:
        entry.reset(new AppendixPageEntryItem);
        break;
    }
    QCOMPARE(entry->type(), kind);
    QVERIFY(entry->isTypeOf(kind));
    QVERIFY(entry->isTypeOf(EntryItem::Type));
    QVERIFY(entry->isTypeOf(ItemType::Graphics));
    QVERIFY(!entry->isTypeOf(ItemType::WithNodes));
    // Picks a sibling kind that is never the one under test, so each row also proves a negative
    // answer.
    QVERIFY(!entry->isTypeOf(kind == CoverEntryItem::Type ? int(SummaryPageEntryItem::Type)
                                                          : int(CoverEntryItem::Type)));
    QCOMPARE(EntryItem::entryOf(entry.get()), entry.get());
    QCOMPARE(entry->entrySize(), size);
    // The layout never resizes an entry.
    QCOMPARE(entry->effectiveSizeHint(Qt::MinimumSize), size);
    // Minimum, preferred and maximum are the same, which leaves the layout no room to stretch or
    // shrink.
    QCOMPARE(entry->effectiveSizeHint(Qt::PreferredSize), size);
    QCOMPARE(entry->effectiveSizeHint(Qt::MaximumSize), size);
    QCOMPARE(entry->caption(), caption);
    QCOMPARE(entry->toolTip(), caption);
    QVERIFY(entry->page());
    QCOMPARE(entry->page()->type(), pageType);
    QVERIFY(entry->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(entry->acceptedMouseButtons(), Qt::MouseButtons(Qt::LeftButton));
    // Thumbnail above, 20-unit caption strip below it.
    QCOMPARE(entry->thumbnailRect(), QRectF(4, 4, size.width() - 8, size.height() - 32));
    // For a height of 112 the thumbnail runs from 4 to 84 and the caption from 88 to 108, which
    // leaves 4 units between them and 4 below. For a content entry the thumbnail area is 74 x 56.
    QCOMPARE(entry->captionRect(), QRectF(0, size.height() - 24, size.width(), 20));
    // Reaches 2 units past the entry on each side, so a selection frame drawn on the edge is still
    // repainted fully.
    QCOMPARE(entry->boundingRect(), QRectF(QPointF(-2, -2), size + QSizeF(4, 4)));
    // The content entry is left out because its page has no picture to show.
    if (kind != ContentPageEntryItem::Type)
        QVERIFY(!entry->thumbnail().isNull());

    QCOMPARE(EntryContainer().type(), 66113);
}

// Stacks entries of different heights to show that each top follows from the sum of the heights
// above it, not from a fixed step.
void TestReportPageList::entriesStackFromTheTop()
{
    ListFixture list;
    list.container->appendEntry(new CoverEntryItem(new CoverPageItemObj));
    list.container->appendEntry(new ContentPageEntryItem(nullptr));
    list.container->appendEntry(new SummaryPageEntryItem);
    list.settle();
    const QList<EntryItem *> entries = list.order();
    // Margin 12 on top, 16 between entries.
    QCOMPARE(entries.at(0)->layoutPosition().top(), 12.0);
    // 12 + 112 + 16 = 140 for the second entry, and 140 + 88 + 16 = 244 for the third.
    QCOMPARE(entries.at(1)->layoutPosition().top(), 140.0);
    QCOMPARE(entries.at(2)->layoutPosition().top(), 244.0);
    // The inner rectangles move with the layout position instead of staying at the entry's own
    // origin.
    QCOMPARE(entries.at(1)->thumbnailRect(), entries.at(1)->layoutPosition().adjusted(4, 4, -4, -28));
    for (EntryItem *entry : entries) {
        // The item itself stays at 0, 0; the place in the list is held in layoutPosition. Code
        // that looks for an entry must therefore use layoutPosition and not pos().
        QCOMPARE(entry->pos(), QPointF(0, 0));
        QCOMPARE(entry->parentItem(), list.container);
    }
    // The closing stretch is spaced like one more row.
    const QSizeF preferred = list.container->effectiveSizeHint(Qt::PreferredSize);
    // The sum is 384. The third gap of 16 comes before the stretch and the last 12 is the bottom
    // margin.
    QCOMPARE(preferred.height(), 12 + 112 + 16 + 88 + 16 + 112 + 16 + 12.0);
    QCOMPARE(preferred.width(), 82.0);
}

// Samples single pixels of the rendered scene in three states: plain, selected and dragged. The
// cover lies at x 0 to 82 and y 12 to 124.
void TestReportPageList::entryPainting()
{
    ListFixture list;
    auto *cover = new DraggedCover;
    list.container->appendEntry(cover);
    list.settle();
    // A point on the left edge of the entry, where the selection frame runs.
    const QPoint frame(0, 60);
    // A point well inside the thumbnail, which spans x 4 to 78 and y 16 to 96.
    const QPoint picture(41, 56);

    QImage image = renderScene(list.scene);
    QCOMPARE(image.pixelColor(frame), QColor(Qt::black));
    QVERIFY(image.pixelColor(picture) != QColor(Qt::black));

    list.container->selectEntry(cover, true);
    image = renderScene(list.scene);
    const QColor outline = image.pixelColor(frame);
    // Compares ranges and not one exact colour, so smoothing at the edge does not break the check.
    // The name in the message helps when it fails.
    QVERIFY2(outline.blue() > 200 && outline.red() < 60, qPrintable(outline.name()));
    // Dark inside the frame, below the thumbnail, where the caption goes.
    QVERIFY(image.pixelColor(QPoint(3, 118)) != QColor(Qt::black));

    // The dragged entry leaves its place empty.
    cover->setDraggedForTest(true);
    // The entry is still selected, but neither the frame nor the thumbnail may be drawn during a
    // drag.
    image = renderScene(list.scene);
    QCOMPARE(image.pixelColor(frame), QColor(Qt::black));
    QCOMPARE(image.pixelColor(picture), QColor(Qt::black));
    cover->setDraggedForTest(false);
}

// An index below zero appends, however small it is. An index past the count is refused, so the
// last one accepted is the count itself.
void TestReportPageList::insertEntry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("expectedIndex");

    QTest::newRow("at the count appends") << 3 << true << 3;
    QTest::newRow("past the count") << 4 << false << -1;
    QTest::newRow("negative appends") << -1 << true << 3;
    QTest::newRow("very negative appends") << -50 << true << 3;
    QTest::newRow("at the top") << 0 << true << 0;
    QTest::newRow("in the middle") << 2 << true << 2;
}

// Inserts one entry into a list of three and checks both results: on success the neighbours keep
// their order, on refusal nothing changes at all.
void TestReportPageList::insertEntry()
{
    QFETCH(int, index);
    QFETCH(bool, accepted);
    QFETCH(int, expectedIndex);

    ListFixture list;
    list.fill(3);
    const QList<EntryItem *> before = list.order();
    auto *entry = new ContentPageEntryItem(nullptr);
    QCOMPARE(list.container->insertEntry(index, entry), accepted);
    list.settle();
    QCOMPARE(list.container->indexOfEntry(entry), expectedIndex);
    if (!accepted) {
        QCOMPARE(list.order(), before);
        QVERIFY(!entry->parentItem());
        // A refused entry was never taken over by the container, so the caller still has to delete
        // it.
        delete entry;
        return;
    }
    QCOMPARE(list.container->count(), 4);
    QCOMPARE(list.container->entryAt(expectedIndex), entry);
    // The others keep their order around it.
    QList<EntryItem *> others = list.order();
    // With the new entry taken out of the copy, the rest must equal the old list. That covers each
    // insert position with one comparison.
    others.removeOne(entry);
    QCOMPARE(others, before);
    // Each entry takes 88 plus a gap of 16. Index 2, for example, gives 12 + 2 * 104 = 220.
    QCOMPARE(entry->layoutPosition().top(), 12.0 + expectedIndex * (88 + 16));
    QVERIFY(!list.container->insertEntry(0, nullptr));
}

// Fills the list by both ways of adding, 514 times at the end and once at the top, then checks
// that both refuse one more.
void TestReportPageList::listHolds515Items()
{
    ListFixture list;
    for (int i = 0; i < 514; ++i)
        QVERIFY(list.container->appendEntry(new ContentPageEntryItem(nullptr)));
    QVERIFY(list.container->insertEntry(0, new ContentPageEntryItem(nullptr)));
    QCOMPARE(list.container->count(), EntryContainer::MaximumItemCount);
    auto *extra = new ContentPageEntryItem(nullptr);
    QVERIFY(!list.container->appendEntry(extra));
    QVERIFY(!list.container->insertEntry(3, extra));
    QCOMPARE(list.container->count(), 515);
    // Two refusals must leave the entry without a parent; it is deleted here because nobody else
    // owns it.
    QVERIFY(!extra->parentItem());
    delete extra;
    // A full list can still be reordered.
    EntryItem *last = list.container->entryAt(514);
    // The entry is already in the list, so this is a move. The limit applies to additions only.
    QVERIFY(list.container->insertEntry(0, last));
    QCOMPARE(list.container->entryAt(0), last);
    QCOMPARE(list.container->count(), 515);
}

// Three operations meet three bad indexes: just below the range, just above it for a list of
// three, and very large. The rows after the loop try removals that have nothing to remove.
void TestReportPageList::badIndexesChangeNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("index");

    for (const char *operation : {"take", "remove", "entryAt"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 -1").arg(QLatin1String(operation))))
            << QString::fromLatin1(operation) << -1;
        QTest::newRow(qPrintable(QStringLiteral("%1 count").arg(QLatin1String(operation))))
            << QString::fromLatin1(operation) << 3;
        QTest::newRow(qPrintable(QStringLiteral("%1 huge").arg(QLatin1String(operation))))
            << QString::fromLatin1(operation) << (1 << 30);
    }
    // The index is not used in these three rows; the operation alone selects the call.
    QTest::newRow("remove a stranger") << QStringLiteral("removeEntry") << 0;
    QTest::newRow("remove null") << QStringLiteral("removeNull") << 0;
    QTest::newRow("remove a missing type") << QStringLiteral("removeType") << 0;
}

// Some of these calls return nothing, so the proof is that the order afterwards equals the one
// before.
void TestReportPageList::badIndexesChangeNothing()
{
    QFETCH(QString, operation);
    QFETCH(int, index);

    ListFixture list;
    list.fill(3);
    const QList<EntryItem *> before = list.order();
    // It lives on the stack, so removeEntry must leave it alone; deleting it would be an error at
    // once.
    ContentPageEntryItem stranger(nullptr);
    if (operation == QLatin1String("take"))
        QVERIFY(!list.container->takeEntryAt(index));
    else if (operation == QLatin1String("remove"))
        list.container->removeEntryAt(index);
    else if (operation == QLatin1String("entryAt"))
        QVERIFY(!list.container->entryAt(index));
    else if (operation == QLatin1String("removeEntry"))
        list.container->removeEntry(&stranger);
    else if (operation == QLatin1String("removeNull"))
        list.container->removeEntry(nullptr);
    else
        list.container->removeFirstEntryOfType(CoverEntryItem::Type);
    // Compares the pointers in order, which catches a lost entry as well as a moved one.
    QCOMPARE(list.order(), before);
    QCOMPARE(list.container->indexOfEntry(&stranger), -1);
    QCOMPARE(list.container->indexOfEntry(nullptr), -1);
}

// takeEntryAt hands an entry over without deleting it. The test follows that entry out of the
// scene and back in, where it must be shown and placed again.
void TestReportPageList::takenEntryComesBack()
{
    ListFixture list;
    list.fill(3);
    EntryItem *middle = list.container->entryAt(1);
    // Selected beforehand to show that a taken entry does not stay in the selection.
    middle->setSelected(true);
    EntryItem *taken = list.container->takeEntryAt(1);
    QCOMPARE(taken, middle);
    QVERIFY(!taken->isVisible());
    QVERIFY(!taken->scene());
    QVERIFY(!taken->parentItem());
    QCOMPARE(list.container->count(), 2);
    QVERIFY(list.container->selectedEntries().isEmpty());

    // From here the container owns the entry again.
    QVERIFY(list.container->insertEntry(0, taken));
    list.settle();
    QVERIFY(taken->isVisible());
    QCOMPARE(taken->parentItem(), list.container);
    QCOMPARE(taken->scene(), &list.scene);
    QCOMPARE(list.container->entryAt(0), taken);
    QCOMPARE(taken->layoutPosition().top(), 12.0);
}

// Unlike takeEntryAt, the remove calls delete the entry, and the page goes with it. Each way of
// removing is tried: by type, by pointer and all at once.
void TestReportPageList::removalsDeleteEntriesAndPages()
{
    ListFixture list;
    auto *cover = new CoverEntryItem(new CoverPageItemObj);
    auto *summary = new SummaryPageEntryItem;
    list.container->appendEntry(cover);
    list.container->appendEntry(new ContentPageEntryItem(new ContentPageItemObj));
    list.container->appendEntry(summary);
    list.container->appendEntry(new ContentPageEntryItem(new ContentPageItemObj));
    // A QPointer turns null when its object is destroyed, so it can be asked safely after the
    // removal.
    QPointer<ReportPageItemObj> coverPage = cover->page();
    QPointer<ReportPageItemObj> summaryPage = summary->page();

    // A page shown in the report scene leaves it with its entry.
    ReportScene reportScene;
    // The page is now known to both the entry and this scene. Deleting it must also clear the
    // scene's page, or the scene would keep a dead pointer.
    reportScene.setPage(coverPage);
    list.container->removeFirstEntryOfType(CoverEntryItem::Type);
    QVERIFY(!coverPage);
    QVERIFY(!reportScene.page());
    QCOMPARE(list.container->count(), 3);
    QVERIFY(!list.container->hasEntryOfType(CoverEntryItem::Type));

    list.container->removeEntry(summary);
    QVERIFY(!summaryPage);
    // The two content entries on either side of the summary must survive its removal.
    QCOMPARE(list.container->entriesOfType(ContentPageEntryItem::Type).size(), 2);

    QPointer<ReportPageItemObj> contentPage = list.container->entryAt(0)->page();
    list.container->clearEntries();
    QCOMPARE(list.container->count(), 0);
    QVERIFY(!contentPage);
    // Clearing must leave no child item behind, not just an empty list.
    QVERIFY(list.container->childItems().isEmpty());
}

// Records the count signal through a run of changes, then checks that the selection signal comes
// from whichever scene holds the container.
void TestReportPageList::countAndSelectionSignals()
{
    ListFixture list;
    QSignalSpy counts(list.container, &EntryContainer::signalEntryItemCountChanged);
    QSignalSpy selection(list.container, &EntryContainer::selectionChanged);
    list.fill(2);
    auto *third = new ContentPageEntryItem(nullptr);
    list.container->insertEntry(0, third);
    list.container->insertEntry(2, third); // a move: the count stays
    EntryItem *taken = list.container->takeEntryAt(0);
    list.container->removeEntryAt(0);
    QList<int> values;
    for (const QList<QVariant> &call : qAsConst(counts))
        values.append(call.at(0).toInt());
    // Filling gives 1 and 2, the new entry gives 3, the move gives nothing, and taking and
    // removing give 2 and 1.
    QCOMPARE(values, (QList<int>{1, 2, 3, 2, 1}));
    // A taken entry belongs to the caller, so it is deleted by hand.
    delete taken;

    list.container->selectEntry(list.container->entryAt(0), true);
    QCOMPARE(selection.count(), 1);
    // The relay follows the container into another scene.
    QGraphicsScene other;
    list.scene.removeItem(list.container);
    other.addItem(list.container);
    other.clearSelection();
    // Forgets the signals that the change of scene or the cleared selection may have sent, so the
    // counts below start from zero.
    selection.clear();
    QGraphicsRectItem stranger(0, 0, 4, 4);
    stranger.setFlag(QGraphicsItem::ItemIsSelectable);
    // A selection in the old scene must no longer be passed on. If the container were still
    // connected there, the count would rise.
    list.scene.addItem(&stranger);
    stranger.setSelected(true);
    QCOMPARE(selection.count(), 0);
    list.scene.removeItem(&stranger);
    list.container->selectEntry(list.container->entryAt(0), true);
    QCOMPARE(selection.count(), 1);
    other.removeItem(list.container);
    // Brings the container back to the scene of the fixture. A scene deletes the items it holds,
    // and the other one is destroyed first.
    list.scene.addItem(list.container);
}

// The new-page submenu is brought up to date when it is shown. Cover, summary and appendix are
// each disabled while the list has one; content is left as it is.
void TestReportPageList::newPageMenuEnabling()
{
    ListFixture list;
    auto *menu = new QMenu;
    menu->addAction(QStringLiteral("plain"));
    QMenu *other = menu->addMenu(QStringLiteral("other"));
    other->menuAction()->setData(1);
    QMenu *newPage = menu->addMenu(QStringLiteral("new page"));
    // The data of the submenu's action marks it: the container takes the one with 0, while the
    // other has 1 and the plain item has none.
    newPage->menuAction()->setData(0);
    QAction *cover = addAction(newPage, CoverEntryItem::Type);
    QAction *summary = addAction(newPage, SummaryPageEntryItem::Type);
    QAction *content = addAction(newPage, ContentPageEntryItem::Type);
    QAction *appendix = addAction(newPage, AppendixPageEntryItem::Type);
    // Disabled by hand, so a rule that wrongly enabled it would be noticed.
    content->setEnabled(false);
    list.container->setPageListMenu(menu);
    QCOMPARE(list.container->newPageMenu(), newPage);

    list.container->appendEntry(new CoverEntryItem(new CoverPageItemObj));
    list.container->appendEntry(new ContentPageEntryItem(nullptr));
    list.container->appendEntry(new AppendixPageEntryItem);
    // The three entries are in the list before the first show, so cover and appendix must be off
    // while summary stays available.
    showMenu(newPage);
    QVERIFY(!cover->isEnabled());
    QVERIFY(summary->isEnabled());
    QVERIFY(!appendix->isEnabled());
    QVERIFY(!content->isEnabled()); // never touched

    // Swaps the cover for a summary. The next show must both enable and disable, which proves that
    // the state is worked out anew each time.
    list.container->removeFirstEntryOfType(CoverEntryItem::Type);
    list.container->appendEntry(new SummaryPageEntryItem);
    content->setEnabled(true);
    showMenu(newPage);
    QVERIFY(cover->isEnabled());
    QVERIFY(!summary->isEnabled());
    QVERIFY(content->isEnabled());
    // Only the watched submenu is checked.
    QAction *foreignCover = addAction(other, CoverEntryItem::Type);
    // It has the same data as the real cover item, and the list has no cover now. If this submenu
    // were watched, showing it would enable the item.
    foreignCover->setEnabled(false);
    showMenu(other);
    QVERIFY(!foreignCover->isEnabled());
}

// The container owns the menus it is given: a replaced one is deleted, setting the same one again
// is harmless, and destroying the container deletes its menu.
void TestReportPageList::replacedMenusAreDeleted()
{
    EntryContainer container;
    QPointer<QMenu> first = new QMenu;
    QPointer<QMenu> second = new QMenu;
    container.setPageListMenu(first);
    // This menu has no submenu marked as the new-page one, so there is none to return.
    QVERIFY(!container.newPageMenu());
    container.setPageListMenu(second);
    QVERIFY(!first);
    QCOMPARE(container.pageListMenu(), second.data());
    QPointer<QMenu> context = new QMenu;
    container.setContextMenu(context);
    container.setContextMenu(context); // the same menu stays
    QVERIFY(context);
    {
        // The pointer now follows the menu of this inner container; the earlier menu still belongs
        // to the outer one.
        EntryContainer owner;
        owner.setContextMenu(new QMenu);
        context = owner.contextMenu();
    }
    QVERIFY(!context);
}

// A click with Control must not add to the selection or clear it. A plain click moves the
// selection to the clicked entry.
void TestReportPageList::controlClickKeepsSelection()
{
    ListFixture list;
    list.fill(3);
    EntryItem *first = list.container->entryAt(0);
    EntryItem *second = list.container->entryAt(1);
    list.container->selectEntry(first, true);

    // Sends a full click through the scene, which finds the entry under the pointer by itself, as
    // it would for a real mouse.
    auto press = [&](EntryItem *entry, Qt::KeyboardModifiers modifiers) {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        // The centre comes from layoutPosition because pos() is 0, 0 for each entry.
        event.setScenePos(entry->mapToScene(entry->layoutPosition().center()));
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        event.setModifiers(modifiers);
        QCoreApplication::sendEvent(&list.scene, &event);
        // Without the release the pressed item would keep the mouse, and the next press would go
        // to it instead of the entry under the pointer.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(event.scenePos());
        release.setButton(Qt::LeftButton);
        release.setModifiers(modifiers);
        QCoreApplication::sendEvent(&list.scene, &release);
    };
    press(second, Qt::ControlModifier);
    QCOMPARE(list.container->selectedEntries(), (QList<EntryItem *>{first}));
    press(second, Qt::NoModifier);
    QCOMPARE(list.container->selectedEntries(), (QList<EntryItem *>{second}));
}

// A request selects the entry it is made on and then opens a menu that depends on the entry kind:
// the page list menu for the cover, the context menu for a content entry.
void TestReportPageList::contextMenuOfEntries()
{
    ListFixture list;
    auto *cover = new CoverEntryItem(new CoverPageItemObj);
    list.container->appendEntry(cover);
    list.container->appendEntry(new ContentPageEntryItem(nullptr));
    list.settle();
    EntryItem *content = list.container->entryAt(1);

    QList<QMenu *> shown;
    // Menus go to this handler instead of the screen. It notes which one was asked for, and null
    // stands for no choice made.
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) {
        shown.append(menu);
        return nullptr;
    });
    auto request = [&](EntryItem *entry) {
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(entry->mapToScene(entry->layoutPosition().center()));
        event.setScreenPos(QPoint(5, 5));
        // Sent to the entry directly, so the result does not depend on what lies under the
        // pointer.
        list.scene.sendEvent(entry, &event);
    };
    // Without menus nothing shows, but the entry is chosen.
    request(content);
    QVERIFY(shown.isEmpty());
    QCOMPARE(list.container->selectedEntries(), (QList<EntryItem *>{content}));

    auto *pageMenu = new QMenu;
    auto *contextMenu = new QMenu;
    list.container->setPageListMenu(pageMenu);
    list.container->setContextMenu(contextMenu);
    request(cover);
    request(content);
    // The handler refers to a local list, so it must be taken out before the test returns.
    TesselControl::setSuppressedMenuHandler({});
    QCOMPARE(shown, (QList<QMenu *>{pageMenu, contextMenu}));
    QCOMPARE(list.container->selectedEntries(), (QList<EntryItem *>{content}));

    // An entry outside a container opens nothing and keeps its state.
    ContentPageEntryItem loose(nullptr);
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    // In a scene but in no container, so there is nobody to ask for a menu or to change the
    // selection.
    list.scene.addItem(&loose);
    list.scene.sendEvent(&loose, &event);
    QVERIFY(!loose.isSelected());
    list.scene.removeItem(&loose);
}

// The order column lists the old indexes in their new sequence. For example, 2, 0, 1, 3 means that
// the third entry has moved to the top.
void TestReportPageList::dragReorders_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<QList<int>>("order");

    // Four 88-high entries at 12, 116, 220 and 324; the top of the dragged
    // entry is where the pointer is less the hot spot.
    QTest::newRow("above the first") << 2 << -5.0 << QList<int>{2, 0, 1, 3};
    QTest::newRow("below the last") << 0 << 420.0 << QList<int>{1, 2, 3, 0};
    // The entry spans 116 to 204 and 130 lies inside it, so nothing may move. Otherwise the list
    // would jump during small movements.
    QTest::newRow("over its own place") << 1 << 130.0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("just past the next") << 0 << 105.0 << QList<int>{1, 0, 2, 3};
    // The first entry ends at 100 and the second starts at 116, so 110 lies between them and the
    // dragged entry goes there.
    QTest::newRow("into the gap above an entry") << 3 << 110.0 << QList<int>{0, 3, 1, 2};
    // 240 lies inside the third entry, 220 to 308, and the dragged one lands behind it.
    QTest::newRow("onto an entry below") << 0 << 240.0 << QList<int>{1, 2, 0, 3};
    // 130 lies inside the second entry, 116 to 204. Coming from below, the dragged one also lands
    // behind the entry it is over.
    QTest::newRow("onto an entry above") << 3 << 130.0 << QList<int>{0, 1, 3, 2};
}

// The order must change while the drag is still going on, without a drop: only an enter and a move
// event are sent.
void TestReportPageList::dragReorders()
{
    QFETCH(int, dragged);
    QFETCH(qreal, top);
    QFETCH(QList<int>, order);

    ListFixture list;
    list.fill(4);
    const QList<EntryItem *> before = list.order();
    // Any widget will do; it only has to be non-null, so that the drag counts as one from this
    // process.
    QWidget source;
    const QPoint hotSpot(10, 20);
    QMimeData *mime = dragData(static_cast<QGraphicsItem *>(before.at(dragged)), hotSpot);
    // The pointer is 20 below the wanted top, equal to the hot spot's y, so the container arrives
    // at top again when it subtracts the hot spot.
    QVERIFY(sendDrag(list, QEvent::GraphicsSceneDragEnter, mime, &source, QPointF(40, top + 20)));
    QVERIFY(sendDrag(list, QEvent::GraphicsSceneDragMove, mime, &source, QPointF(40, top + 20)));
    QList<EntryItem *> expected;
    for (int index : order)
        expected.append(before.at(index));
    QCOMPARE(list.order(), expected);
    // The stretch stays below the entries.
    QCOMPARE(list.order().last()->layoutPosition().top(), 12.0 + 3 * (88 + 16));
    // The event does not own the data, so the test deletes it once both events are done.
    delete mime;
}

// Each row breaks one condition of a valid drag: the source, the address, the list it belongs to,
// the kind of item, the length or the format.
void TestReportPageList::foreignDragsChangeNothing_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("from another process") << QStringLiteral("noSource");
    QTest::newRow("unknown address") << QStringLiteral("unknown");
    QTest::newRow("item of another list") << QStringLiteral("otherList");
    QTest::newRow("the container itself") << QStringLiteral("container");
    QTest::newRow("short payload") << QStringLiteral("short");
    QTest::newRow("other format") << QStringLiteral("format");
}

// Sends enter, move and drop for each bad drag. Move and drop must be refused, with order and
// selection untouched.
void TestReportPageList::foreignDragsChangeNothing()
{
    QFETCH(QString, kind);

    ListFixture list;
    list.fill(3);
    ListFixture other;
    other.fill(1);
    const QList<EntryItem *> before = list.order();
    QWidget source;
    QWidget *from = &source;
    QMimeData *mime = nullptr;
    if (kind == QLatin1String("noSource")) {
        mime = dragData(static_cast<QGraphicsItem *>(before.at(2)), QPoint(0, 0));
        from = nullptr;
    } else if (kind == QLatin1String("unknown")) {
        // There is no object at this address, so the container may only compare it with its own
        // entries and never follow it.
        mime = dragData(reinterpret_cast<void *>(quintptr(0x1234)), QPoint(0, 0));
    } else if (kind == QLatin1String("otherList")) {
        mime = dragData(static_cast<QGraphicsItem *>(other.container->entryAt(0)), QPoint(0, 0));
    } else if (kind == QLatin1String("container")) {
        // A real item that belongs to this list but is not an entry, so being a known item is not
        // enough.
        mime = dragData(static_cast<QGraphicsItem *>(list.container), QPoint(0, 0));
    } else if (kind == QLatin1String("short")) {
        mime = new QMimeData;
        // 8 bytes are just enough for the address and leave nothing for the hot spot.
        mime->setData(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType()), QByteArray(8, '\0'));
    } else {
        mime = new QMimeData;
        mime->setText(QStringLiteral("page"));
    }
    // The position is above the first entry. A valid drag of the last entry to this point would
    // move it to the top, so an unchanged order means a refusal.
    const bool enter = sendDrag(list, QEvent::GraphicsSceneDragEnter, mime, from, QPointF(40, -5));
    // Enter looks at the format only and so accepts most of these. The source and the address are
    // tested later, by move and drop.
    QCOMPARE(enter, kind != QLatin1String("format"));
    QVERIFY(!sendDrag(list, QEvent::GraphicsSceneDragMove, mime, from, QPointF(40, -5)));
    QVERIFY(!sendDrag(list, QEvent::GraphicsSceneDrop, mime, from, QPointF(40, -5)));
    QCOMPARE(list.order(), before);
    QVERIFY(list.container->selectedEntries().isEmpty());
    delete mime;
}

// A drop ends the drag by making the dropped entry the only selected one.
void TestReportPageList::dropSelectsTheEntry()
{
    ListFixture list;
    list.fill(3);
    // Another entry is selected first, so the drop has to replace a selection and not just add
    // one.
    list.container->selectEntry(list.container->entryAt(0), true);
    QWidget source;
    EntryItem *dropped = list.container->entryAt(2);
    QMimeData *mime = dragData(static_cast<QGraphicsItem *>(dropped), QPoint(0, 0));
    // With a hot spot of 0, 0 the entry's top would be at 230. That is inside its own place from
    // 220 to 308, so only the selection changes.
    QVERIFY(sendDrag(list, QEvent::GraphicsSceneDrop, mime, &source, QPointF(40, 230)));
    QCOMPARE(list.container->selectedEntries(), (QList<EntryItem *>{dropped}));
    QCOMPARE(list.container->indexOfEntry(dropped), 2);
    delete mime;
}

// The caption is the file name up to its first dot, not its last: "a.b.jpg" gives "a". A leading
// dot leaves nothing, and a cell without a picture gets a fixed text.
void TestReportPageList::contentCaption_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QString>("caption");

    QTest::newRow("two dots") << QStringLiteral("a.b.jpg") << true << QStringLiteral("a");
    QTest::newRow("plain") << QStringLiteral("IR_0001.jpg") << true << QStringLiteral("IR_0001");
    QTest::newRow("leading dot") << QStringLiteral(".hidden.jpg") << true << QString();
    QTest::newRow("no dot") << QStringLiteral("photo") << true << QStringLiteral("photo");
    QTest::newRow("no picture") << QString() << false << QStringLiteral("ThereIsNoHeatcOvjWepmcj");
}

// Builds page and cell before the entry, then sets the main cell. That notification is what makes
// the entry look up the cell and its picture.
void TestReportPageList::contentCaption()
{
    QFETCH(QString, fileName);
    QFETCH(bool, withPicture);
    QFETCH(QString, caption);

    // Declared first, so it outlives the entry and the page. The row without a picture also
    // creates it but does not hand it to the cell.
    EntryPicture picture(fileName.toStdString(), QSize(8, 6));
    auto *page = new ContentPageItemObj;
    auto *cell = new RadiometricCellItem(32, 9);
    page->insertCell(cell, 0, 0);
    if (withPicture)
        cell->setTakedMaterial(&picture);
    ContentPageEntryItem entry(page);
    // Nothing is read before the first notification.
    QCOMPARE(entry.caption(), QString());
    page->setMainRadiometricCell(cell);
    QCOMPARE(entry.observedCell(), cell);
    QCOMPARE(entry.caption(), caption);
    QCOMPARE(entry.toolTip(), caption);
    // Takes the picture off the cell before the page is torn down.
    cell->setTakedMaterial(nullptr);
}

// Follows one entry through a change of picture, the loss of its main cell, a new main cell and a
// detach. The entry observes both page and cell, and each step shows which of the two brings the
// news.
void TestReportPageList::contentEntryFollowsPageAndCell()
{
    EntryPicture first("first.jpg", QSize(8, 6));
    EntryPicture second("second.jpg", QSize(8, 6));
    RadiometricCellItem *cell = nullptr;
    ContentPageItemObj *page = pageWithMainCell(&first, &cell);
    ContentPageEntryItem entry(page);
    QCOMPARE(entry.observedPage(), page);
    QCOMPARE(entry.observedCell(), cell);
    // The cell's own notifications bring its new picture.
    QGraphicsScene scene;
    scene.addItem(page);
    // The main cell stays the same here, so the new caption can only come from the cell.
    cell->setTakedMaterial(&second);
    QCOMPARE(entry.caption(), QStringLiteral("second"));

    // A page without a main cell: the entry only stops observing.
    page->deleteCell(cell);
    // The observed cell must be cleared at once, since the cell it named has been deleted.
    QCOMPARE(entry.observedCell(), nullptr);
    QCOMPARE(entry.caption(), QStringLiteral("ThereIsNoHeatcOvjWepmcj"));
    // Setting no main cell when there is none must be harmless.
    page->setMainRadiometricCell(nullptr);
    QCOMPARE(entry.caption(), QStringLiteral("ThereIsNoHeatcOvjWepmcj"));
    // Without a main cell there is no picture, and both pixmap calls give a null pixmap instead of
    // failing.
    QVERIFY(entry.cachedOutputPixmap().isNull());
    QVERIFY(entry.outputPixmap().isNull());

    auto *replacement = new RadiometricCellItem(32, 9);
    page->insertCell(replacement, 0, 1);
    replacement->setTakedMaterial(&first);
    // The page is still observed after the loss of its cell; that is how the entry learns about
    // the new one.
    page->setMainRadiometricCell(replacement);
    QCOMPARE(entry.observedCell(), replacement);
    QCOMPARE(entry.caption(), QStringLiteral("first"));

    entry.detachFromPage(page);
    QVERIFY(!entry.observedPage());
    QVERIFY(!entry.observedCell());
    // After the detach a new picture must not reach the entry, so the caption keeps its last text.
    replacement->setTakedMaterial(&second);
    QCOMPARE(entry.caption(), QStringLiteral("first"));
    // This scene is destroyed before the entry and deletes the items it holds, so the page is
    // taken out first.
    scene.removeItem(page);
    replacement->setTakedMaterial(nullptr);
}

// The summary finds its pictures by going through the list it is in. It collects main cells in
// list order and passes over entries that have none.
void TestReportPageList::summaryGathersMainPictures()
{
    EntryPicture picture("p.jpg", QSize(8, 6));
    SummaryPageEntryItem loose;
    // Outside a container there is no list to go through, so the result is empty.
    QVERIFY(loose.refreshSummaryPictures().isEmpty());

    ListFixture list;
    auto *summary = new SummaryPageEntryItem;
    list.container->appendEntry(new ContentPageEntryItem(new ContentPageItemObj));
    list.container->appendEntry(summary);
    // The one content page so far has no main cell and adds nothing.
    QVERIFY(summary->refreshSummaryPictures().isEmpty());

    RadiometricCellItem *firstCell = nullptr;
    RadiometricCellItem *secondCell = nullptr;
    // Both pages go in at index 0, so the one inserted last, with firstCell, ends up on top.
    list.container->insertEntry(0, new ContentPageEntryItem(pageWithMainCell(&picture, &secondCell)));
    list.container->insertEntry(0, new ContentPageEntryItem(pageWithMainCell(&picture, &firstCell)));
    list.container->appendEntry(new CoverEntryItem(new CoverPageItemObj));
    // The order is that of the list, not of creation. Both cells show the same picture and still
    // count separately.
    QCOMPARE(summary->refreshSummaryPictures(), (QList<RadiometricCellItem *>{firstCell, secondCell}));
    SummaryItem *table = summary->summaryPage()->summaryItem();
    // One row more than there are pictures: two give 3 rows, and an empty summary still has 1.
    QCOMPARE(table->rowCount(), 3);
    firstCell->setTakedMaterial(nullptr);
    secondCell->setTakedMaterial(nullptr);

    // Once their pages are gone the summary names neither picture.
    delete list.container->takeEntryAt(0);
    // The first deletion moved the other page to index 0, so the same call removes it too.
    delete list.container->takeEntryAt(0);
    QVERIFY(summary->refreshSummaryPictures().isEmpty());
    QCOMPARE(table->rowCount(), 1);
}

// Follows one thumbnail from the first miss to the cached copy, and checks what its key is made
// of. The entry's full picture, the cached copy and the drawn one have three different sizes.
void TestReportPageList::thumbnailKeyAndFullSizePicture()
{
    int takedId = 0;
    // The picture belongs to the manager. Its taken id is known only after registration, and the
    // key needs it.
    EntryPicture *picture = registeredPicture("full.jpg", QSize(82, 88), 41, "/pictures/full.jpg", &takedId);
    QVERIFY(picture);
    QVERIFY(takedId > 0);
    RadiometricCellItem *cell = nullptr;
    auto *entry = new ContentPageEntryItem(new ContentPageItemObj);
    // Entry and page exist before the cell does, so setting the main cell below notifies the entry
    // and no extra notification is needed.
    entry->contentPage()->insertCell(cell = new RadiometricCellItem(32, 9), 0, 0);
    irFixtures::measureForColouring(picture);
    cell->setTakedMaterial(picture);
    entry->contentPage()->setMainRadiometricCell(cell);

    const PictureCacheKey key = entry->thumbnailKey();
    QCOMPARE(key.id(), 41);
    QCOMPARE(QString::fromStdString(key.name()), QStringLiteral("/pictures/full.jpg"));
    QCOMPARE(key.paramA(), 2);
    // The id given by the manager is part of the key, next to the material id and the full path.
    QCOMPARE(key.paramB(), takedId);

    // A miss draws a fast copy at once and has the pool make the smooth one.
    // The page's picture is made from the thermal data, at its resolution.
    const QPixmap full = entry->outputPixmap();
    // The size is that of the thermal fixture and not the 82 x 88 of the stored JPEG, so it tells
    // which source was used.
    QCOMPARE(full.size(), QSize(irFixtures::width, irFixtures::height));
    QVERIFY(!thumbnails().contains(key));
    const QPixmap first = entry->cachedOutputPixmap();
    // 74 x 56 is the thumbnail area of a content entry: 82 - 8 by 88 - 32.
    QCOMPARE(first.size(), QSize(74, 56));
    entry->waitThumbnailTask();
    // Waiting for the task is not taken as proof that the copy is already stored, so this retries
    // while events are processed.
    QTRY_VERIFY(thumbnails().contains(key));
    QPixmap cached;
    QVERIFY(thumbnails().get(key, cached));
    // The smooth copy is the page's picture at the list's picture size.
    const QSize listSize(int(ContentPageEntryItem::Width), int(ContentPageEntryItem::Height));
    // The cache holds a copy of 82 x 88, the size of the whole entry. Both sides are converted to
    // the same format so that only the pixels are compared.
    QCOMPARE(cached.toImage().convertToFormat(QImage::Format_RGB32),
             full.toImage().scaled(listSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32));
    // From now on the cache serves it.
    const QPixmap second = entry->cachedOutputPixmap();
    QCOMPARE(second.size(), QSize(74, 56));
    // A hit must not start another task.
    QVERIFY(!entry->hasPendingThumbnailTask());

    // The entry takes its cache entry with it.
    cell->setTakedMaterial(nullptr);
    // The test keeps its own copy of the key, since the entry can no longer be asked after this.
    delete entry;
    QVERIFY(!thumbnails().contains(key));
}

// Two entries show the same picture and so share a key. With the workers held back, the test can
// count the queue and prove that repeated misses add a single task.
void TestReportPageList::oneTaskPerThumbnailKey()
{
    EntryPicture *picture = registeredPicture("shared.jpg", QSize(160, 120), 7, "/pictures/shared.jpg");
    QVERIFY(picture);
    auto *firstEntry = new ContentPageEntryItem(pageWithMainCell(picture));
    auto *secondEntry = new ContentPageEntryItem(pageWithMainCell(picture));
    // Both pages got their main cell before their entry existed, so the entries are told about it
    // here.
    firstEntry->contentPage()->mainRadiometricCell()->notifyObservers();
    secondEntry->contentPage()->mainRadiometricCell()->notifyObservers();
    QCOMPARE(firstEntry->thumbnailKey().toString(), secondEntry->thumbnailKey().toString());

    // Every worker waits, so what is queued stays queued.
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    QVERIFY(pool);
    const int workers = pool->workerCount();
    std::promise<void> gate;
    // Each waiting task gets its own copy, which a plain future would not allow.
    std::shared_future<void> open = gate.get_future().share();
    auto started = std::make_shared<std::atomic<int>>(0);
    // One blocking task for each worker; with fewer, a free worker could take the thumbnail task
    // out of the queue before it is counted.
    for (int i = 0; i < workers; ++i)
        pool->enqueue([open, started] {
            ++*started;
            open.wait();
        });
    // Waits until each worker holds its blocking task. Until then some of these tasks could still
    // be in the queue and spoil the count.
    QTRY_COMPARE(started->load(), workers);
    const int queued = pool->queuedCount();
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!firstEntry->cachedOutputPixmap().isNull());
        QVERIFY(!secondEntry->cachedOutputPixmap().isNull());
    }
    // Six misses on one key, three from each entry, have added one task.
    QCOMPARE(pool->queuedCount(), queued + 1);
    QVERIFY(firstEntry->hasPendingThumbnailTask());
    // The second entry did not queue the task itself, yet it counts as waiting for it.
    QVERIFY(secondEntry->hasPendingThumbnailTask());
    // Lets the workers go on; they now reach the thumbnail task.
    gate.set_value();
    firstEntry->waitThumbnailTask();
    const PictureCacheKey key = firstEntry->thumbnailKey();
    QTRY_VERIFY(thumbnails().contains(key));
    QPixmap cached;
    QVERIFY(thumbnails().get(key, cached));
    QCOMPARE(cached.size(), QSize(82, 88));

    // A cancelled task leaves the next miss free to queue another.
    thumbnails().remove(key);
    // Back to zero, or the second wait below would end before the workers are held again.
    started->store(0);
    // A promise can be fulfilled only once, so the second round needs a new one.
    std::promise<void> secondGate;
    std::shared_future<void> secondOpen = secondGate.get_future().share();
    for (int i = 0; i < workers; ++i)
        pool->enqueue([secondOpen, started] {
            ++*started;
            secondOpen.wait();
        });
    QTRY_COMPARE(started->load(), workers);
    firstEntry->cachedOutputPixmap();
    // The task is still queued when it is cancelled. The key must be freed as well, or the next
    // miss would wait for a task that never delivers.
    firstEntry->cancelThumbnailTask();
    QVERIFY(!firstEntry->hasPendingThumbnailTask());
    // This miss has to queue a new task, because the cancelled one no longer stands for the key.
    secondEntry->cachedOutputPixmap();
    QVERIFY(secondEntry->hasPendingThumbnailTask());
    secondGate.set_value();
    secondEntry->waitThumbnailTask();
    QTRY_VERIFY(thumbnails().contains(key));

    // The picture belongs to the manager and outlives the entries, so the cells only let go of it.
    firstEntry->contentPage()->mainRadiometricCell()->setTakedMaterial(nullptr);
    secondEntry->contentPage()->mainRadiometricCell()->setTakedMaterial(nullptr);
    delete firstEntry;
    delete secondEntry;
}

// submitThumbnailTask must refuse when called from a worker of the pool. The call is therefore
// made inside a task, and its answer comes back through a future.
void TestReportPageList::thumbnailTaskRefusedOnWorker()
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    QVERIFY(pool);
    const PictureCacheKey key(3, "/pictures/worker.jpg", 9, 2);
    std::future<bool> refused = pool->enqueueWithFuture(3, [key] {
        return !ContentPageEntryItem::submitThumbnailTask(key, QImage(20, 10, QImage::Format_RGB32), QSize(82, 88),
                                                          LifeGuardObserver());
    });
    // Blocks until the worker has run the call, so the test cannot end before the answer is there.
    QVERIFY(refused.get());
}

// After the pool has stopped, an entry must still draw its fast copy but may not wait for a smooth
// one that nobody will make.
void TestReportPageList::stoppedPoolGivesNoThumbnail()
{
    EntryPicture *picture = registeredPicture("late.jpg", QSize(64, 48), 5, "/pictures/late.jpg");
    QVERIFY(picture);
    auto *entry = new ContentPageEntryItem(pageWithMainCell(picture));
    entry->contentPage()->mainRadiometricCell()->notifyObservers();
    // This stops the pool of the whole process, and no later test could get a thumbnail from it.
    cplusplusx::BackgroundWorkGroup::instance()->stop();
    // The fast copy still shows; no task, no cache entry.
    QCOMPARE(entry->cachedOutputPixmap().size(), QSize(74, 56));
    // The refused task must not be remembered as pending, or the entry would wait for it forever.
    QVERIFY(!entry->hasPendingThumbnailTask());
    // Calls the function directly too, so that its answer is seen and not just the effect on the
    // entry.
    QVERIFY(!ContentPageEntryItem::submitThumbnailTask(entry->thumbnailKey(), QImage(4, 4, QImage::Format_RGB32),
                                                       QSize(82, 88), LifeGuardObserver()));
    // Gives a result that might have been posted the chance to arrive, so the empty cache below
    // means something.
    QCoreApplication::processEvents();
    QVERIFY(!thumbnails().contains(entry->thumbnailKey()));
    entry->contentPage()->mainRadiometricCell()->setTakedMaterial(nullptr);
    delete entry;
}

// Runs the slots through the shared helper, whose result becomes the exit code.
int main(int argc, char *argv[])
{
    TestReportPageList test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_page_list.moc"
