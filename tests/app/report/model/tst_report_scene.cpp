// The report scene (current cell on selection changes, page switching, the
// insertion marker, the cells' context menu) and the page view's scene
// rectangle.
#include "app/report/editor/ReportEditView.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;

// Has to stand at global scope, outside the namespaces, and before qRegisterMetaType uses the type
// in SceneFixture.
Q_DECLARE_METATYPE(Ovrana::ReportCellItem *)

namespace {

using Change = QPair<ReportCellItem *, ReportCellItem *>;

// Draws nothing; it merely supplies the entity that BlockCell passes to its base class.
class PlainPainter : public RectAreaEntity
{
public:
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// A cell that keeps the size it is given.
class BlockCell : public ReportCellItem
{
public:
    // The size given here decides the height of a row, which viewSceneRect uses to make a page
    // grow by a known amount.
    BlockCell(int width, int height)
        : ReportCellItem(width, height, 4, nullptr, new PlainPainter)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
};

// A scene with one page and two selectable cells, a in row 0 and b in row 3, plus a log of the
// reported changes. The scene owns the page it shows, so a test that ends with this page outside
// the scene has to delete it.
struct SceneFixture
{
    SceneFixture()
    {
        qRegisterMetaType<ReportCellItem *>();
        // Connected before the page is set, so the log would also show changes reported during the
        // set-up. The tests rely on there being none.
        QObject::connect(&scene, &ReportScene::currentCellChanged,
                         [this](ReportCellItem *current, ReportCellItem *previous) {
                             changes.append(Change(current, previous));
                         });
        scene.setPage(page);
        a = new TextUnitItem(20, 2, 4);
        b = new TextUnitItem(20, 2, 4);
        page->lineAt(0)->appendCell(a);
        page->lineAt(3)->appendCell(b);
        // QGraphicsItem ignores setSelected(true) on an item without this flag.
        for (TextUnitItem *cell : {a, b})
            cell->setFlag(QGraphicsItem::ItemIsSelectable);
    }

    ReportScene scene;
    ContentPageItemObj *page = new ContentPageItemObj;
    TextUnitItem *a = nullptr;
    TextUnitItem *b = nullptr;
    QList<Change> changes;
};

} // namespace

class TestReportScene : public QObject
{
    Q_OBJECT

private slots:
    // Follows the pair (current, previous) through selecting, clearing and selecting again.
    // Selecting a first gives (a, null), clearing gives (null, a).
    void selectionNamesCurrentAndPrevious()
    {
        SceneFixture f;
        f.a->setSelected(true);
        QCOMPARE(f.changes, QList<Change>({{f.a, nullptr}}));
        QCOMPARE(f.scene.currentCell(), f.a);
        QCOMPARE(f.scene.currentLine(), f.page->lineAt(0));
        // A click into empty page space clears the selection: once.
        f.scene.clearSelection();
        QCOMPARE(f.changes.last(), Change(nullptr, f.a));
        QVERIFY(!f.scene.currentCell());
        f.changes.clear();
        f.scene.clearSelection();
        // Clearing an empty selection emits nothing by itself, so the slot is also called
        // directly: with no cell current before or after, it must stay silent.
        f.scene.onSelectionChanged();
        QVERIFY(f.changes.isEmpty());
        // Another cell, then the same cell selected again.
        f.b->setSelected(true);
        QCOMPARE(f.changes, QList<Change>({{f.b, nullptr}}));
        // With the signals blocked the scene does not hear of the clearing and still holds b as
        // current. Selecting b again therefore reports (b, b).
        f.scene.blockSignals(true);
        f.scene.clearSelection();
        f.scene.blockSignals(false);
        f.b->setSelected(true);
        QCOMPARE(f.changes.last(), Change(f.b, f.b));
        QCOMPARE(f.scene.selectedCells(), QList<ReportCellItem *>({f.b}));
        QCOMPARE(f.page->selectedCells(), QList<ReportCellItem *>({f.b}));
    }

    // An item that is no report cell counts as no current cell. Selecting it is reported only if a
    // cell was current before.
    void selectionOutsideCells()
    {
        SceneFixture f;
        auto *other = new QGraphicsRectItem(0, 0, 10, 10, f.page);
        other->setFlag(QGraphicsItem::ItemIsSelectable);
        other->setSelected(true);
        QVERIFY(f.changes.isEmpty());
        f.a->setSelected(true);
        other->setSelected(false);
        f.changes.clear();
        // Empties the selection while the scene still remembers a. The next selection of the
        // rectangle then has a previous cell to report, giving (null, a).
        f.scene.blockSignals(true);
        f.scene.clearSelection();
        f.scene.blockSignals(false);
        other->setSelected(true);
        QCOMPARE(f.changes, QList<Change>({{nullptr, f.a}}));
        // Without a page nothing is reported.
        f.scene.setPage(nullptr);
        f.changes.clear();
        f.a->setSelected(true);
        QVERIFY(f.changes.isEmpty());
        // The page left the scene with setPage(nullptr), so the scene will not delete it.
        delete f.page;
    }

    // Setting the page that is already shown leaves its position alone. Setting another one takes
    // the old page out of the scene and hides it, without destroying it or its cells.
    void pagesComeAndGo()
    {
        SceneFixture f;
        f.page->setPos(5, 5);
        f.scene.setPage(f.page);
        QCOMPARE(f.page->pos(), QPointF(5, 5));
        QVERIFY(f.page->isVisible());
        auto *second = new ContentPageItemObj;
        auto *c = new TextUnitItem(10, 2, 4);
        second->lineAt(2)->appendCell(c);
        f.scene.setPage(second);
        QVERIFY(!f.page->scene());
        QVERIFY(!f.page->isVisible());
        QCOMPARE(second->scene(), &f.scene);
        QCOMPARE(second->pos(), QPointF(0, 0));
        // Making a cell of the hidden page current shows that page.
        f.scene.setCurrentCell(f.b);
        QCOMPARE(f.scene.page(), f.page);
        QCOMPARE(f.scene.currentCell(), f.b);
        QVERIFY(f.b->isSelected());
        QVERIFY(!second->scene());
        f.scene.setCurrentLine(second->lineAt(2));
        QCOMPARE(f.scene.page(), second);
        QCOMPARE(f.scene.currentLine(), second->lineAt(2));
        f.scene.setCurrentLine(nullptr);
        QVERIFY(!f.scene.currentLine());
        // A cell in no row changes nothing.
        TextUnitItem loose(5, 1, 0);
        f.scene.setCurrentCell(&loose);
        QCOMPARE(f.scene.page(), second);
        // The second page is the one shown at the end and goes with the scene; the first one is
        // outside and is deleted here.
        delete f.page;
    }

    // The marker exists from the start but has no parent until a page shows it in a row. Hiding
    // takes it out of the row and gives it up.
    void insertionMarkerLifetime()
    {
        SceneFixture f;
        QVERIFY(f.scene.hasInsertionMarker());
        PromptItem *marker = f.scene.insertionMarker();
        QCOMPARE(marker->gridSize(), QSize(1, 1));
        QVERIFY(!marker->parentItem());
        QVERIFY(f.page->showInsertionMarker(0, 0, 1));
        QCOMPARE(f.page->lineAt(0)->cellAt(1), marker);
        // The first argument is the row. 16 and -1 lie outside the page and are refused.
        QVERIFY(!f.page->showInsertionMarker(16, 0, 1));
        QVERIFY(!f.page->showInsertionMarker(-1, 0, 1));
        f.scene.hideInsertionMarker();
        QVERIFY(!f.scene.hasInsertionMarker());
        QVERIFY(!f.page->lineAt(0)->cellAt(1));
        f.scene.hideInsertionMarker();
        // After hiding, the scene has no marker, and asking for one makes a new one. The earlier
        // pointer must not be used any more.
        PromptItem *again = f.scene.insertionMarker();
        QVERIFY(again);
        QVERIFY(f.page->showInsertionMarkerBeside(f.page->lineAt(3), f.b, 0));
        // Side 0 puts the marker in front of b, which moves to index 1. Once the marker is gone,
        // index 1 is empty again, as checked below.
        QCOMPARE(f.page->lineAt(3)->cellAt(0), again);
        // A page leaving the scene takes no marker with it.
        f.scene.setPage(nullptr);
        QVERIFY(!f.scene.hasInsertionMarker());
        QVERIFY(!f.page->lineAt(3)->cellAt(1));
        delete f.page;
        // Outside a scene the marker cannot be shown.
        ContentPageItemObj loose;
        QVERIFY(!loose.showInsertionMarker(0, 0, 0));
    }

    void contextMenuSelectsTheCell()
    {
        SceneFixture f;
        QMenu menu;
        QAction *action = menu.addAction(QStringLiteral("Delete"));
        QSignalSpy triggered(action, &QAction::triggered);
        // The handler stands in for running the menu and returns the action as chosen, so the test
        // does not block in a modal loop. It is not tied to this menu or scene, hence the reset
        // after the event.
        TesselControl::setSuppressedMenuHandler([action](QMenu *) { return action; });
        f.a->setSelected(true);
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        // No menu on the scene: nothing.
        f.scene.sendEvent(f.b, &event);
        QVERIFY(f.a->isSelected());
        QCOMPARE(triggered.count(), 0);
        f.scene.setContextMenu(&menu);
        f.scene.sendEvent(f.b, &event);
        TesselControl::setSuppressedMenuHandler({});
        // A context menu on an unselected cell makes it the sole selected one, so that the chosen
        // action applies to the cell under the menu.
        QVERIFY(!f.a->isSelected());
        QVERIFY(f.b->isSelected());
        QCOMPARE(triggered.count(), 1);
    }

    // Checks the rectangle with no page, with an empty page and with a page that outgrows its
    // first height.
    void viewSceneRect()
    {
        ReportEditView view;
        // Eight view pixels expressed in scene units: the view shows 2100 units on 928 pixels, so
        // 8 / 0.4419 is about 18.1.
        const qreal margin = 8 / (928.0 / 2100.0);
        QCOMPARE(view.adjustSceneRect(nullptr), QRectF(0, 0, 0, 0));
        QCOMPARE(view.sceneRect(), QRectF(QPointF(0, -margin), QPointF(0, margin)));
        QVERIFY(qFuzzyCompare(margin, 18.103448275862068));

        ReportScene scene;
        view.setScene(&scene);
        auto *page = new ContentPageItemObj;
        scene.setPage(page);
        // adjustSceneRect returns the bare page rectangle, while sceneRect adds the margin above
        // and below but not at the sides.
        QCOMPARE(view.adjustSceneRect(page), QRectF(0, 0, 2100, 2970));
        QCOMPARE(view.sceneRect(), QRectF(QPointF(0, -margin), QPointF(2100, 2970 + margin)));
        // Growing rows grow the scene rectangle without any call of ours.
        for (int i = 0; i < 5; ++i)
            page->lineAt(i)->appendCell(new BlockCell(64, 14));
        // The new height arrives through the event loop, so the check is repeated while events are
        // processed. An immediate comparison could still see the old rectangle.
        QTRY_VERIFY(view.sceneRect().height() > 4000);
        QCOMPARE(page->geometry().height(), view.sceneRect().height() - 2 * margin);
        // The scale depends on the page's width, so a taller page leaves it unchanged.
        QCOMPARE(view.transform().m11(), 928.0 / 2100.0);
    }
};

QTEST_MAIN(TestReportScene)
#include "tst_report_scene.moc"
