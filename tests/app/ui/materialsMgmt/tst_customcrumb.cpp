// Breadcrumb: folding by width, the popover of folded nodes, presses that cut
// the path back, and the root node of an absolute path.
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/CustomCrumbEllipse.h"
#include "app/ui/materialsMgmt/CustomCrumbTitle.h"
#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QSignalSpy>
#include <QtTest>

using Ovrana::CustomCrumb;

// Tests how the breadcrumb fits a path into its width and how presses shorten that path. The cases
// fill a CustomCrumb, resize it and read back the fold count, the parent of the nodes and the
// emitted signals. Nodes that do not fit are folded from node 1 upwards; they move into a popover,
// or are hidden and named in a tooltip when popover mode is off. Layout is checked straight after
// resize(), with no event loop in between, so folding has to happen at once.
class CustomCrumbTest : public QObject
{
    Q_OBJECT

private slots:
    void fittingPathShowsNoEllipsis();
    void narrowingFoldsFromNodeOne();
    void fourFoldedNodesPopoverSize();
    void pressNodeCutsPath_data();
    void pressNodeCutsPath();
    void ellipsisPressRightAfterHideDoesNotReopen();
    void toolTipModeNamesFoldedNodes();
    void editing();
};

static QStringList fivePath()
{
    // The empty first part stands for the root. Joined with slashes, the five parts give
    // "/home/user/Pictures/trip".
    return {QString(), QStringLiteral("home"), QStringLiteral("user"), QStringLiteral("Pictures"),
            QStringLiteral("trip")};
}

void CustomCrumbTest::fittingPathShowsNoEllipsis()
{
    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    QSignalSpy modified(&crumb, &CustomCrumb::signalDataModified);
    crumb.addNodes(fivePath());
    QCOMPARE(crumb.nodeCount(), 5);
    QCOMPARE(crumb.foldedCount(), 0);
    QVERIFY(crumb.ellipsisButton()->isHidden());
    // Adding five nodes in one call sends one signal with the finished path, not one per node.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.last().at(0).toString(), QStringLiteral("/home/user/Pictures/trip"));
    // The empty root part reads "/".
    QCOMPARE(crumb.node(0)->text(), QStringLiteral("/"));
    // The slash is for display only. The stored part stays empty, otherwise the joined path would
    // start with two slashes.
    QCOMPARE(crumb.node(0)->fullText(), QString());
}

void CustomCrumbTest::narrowingFoldsFromNodeOne()
{
    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    crumb.addNodes(fivePath());
    int previous = 0;
    for (int width = 800; width >= 40; width -= 20) {
        crumb.resize(width, 32);
        // As the row narrows, the fold count may stay or grow but must not drop.
        QVERIFY(crumb.foldedCount() >= previous);
        previous = crumb.foldedCount();
        // Node 0 stays in the row whatever the width.
        QCOMPARE(crumb.node(0)->parentWidget(), &crumb);
        QVERIFY(!crumb.node(0)->isHidden());
        // Folded nodes form one unbroken run, 1 to foldedCount(), and are no longer children of
        // the crumb.
        for (int i = 1; i <= crumb.foldedCount(); ++i)
            QVERIFY(crumb.node(i)->parentWidget() != &crumb);
        QCOMPARE(crumb.ellipsisButton()->isHidden(), crumb.foldedCount() == 0);
    }
    QVERIFY(previous >= 1);
    QCOMPARE(previous, 4); // at 40 px even the last node folds
    crumb.resize(800, 32);
    // Widening undoes the folding completely: the nodes become children of the crumb again.
    QCOMPARE(crumb.foldedCount(), 0);
    for (int i = 0; i < crumb.nodeCount(); ++i)
        QCOMPARE(crumb.node(i)->parentWidget(), &crumb);
}

void CustomCrumbTest::fourFoldedNodesPopoverSize()
{
    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    crumb.addNodes(fivePath() << QStringLiteral("x"));
    // The width at which four nodes fold depends on the font, so it is searched for in steps of 2
    // px. The floor of 20 px ends the loop if that count is not reached.
    int width = 800;
    while (width > 20 && crumb.foldedCount() != 4)
        crumb.resize(width -= 2, 32);
    QCOMPARE(crumb.foldedCount(), 4);
    QVERIFY(crumb.popoverDialog());
    // Four nodes in 128 px make 32 px for each. The nodes also take the full width of the popover,
    // which is at least 120 px.
    QCOMPARE(crumb.popoverDialog()->height(), 128);
    QVERIFY(crumb.popoverDialog()->width() >= 120);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(crumb.node(i)->width(), crumb.popoverDialog()->width());
}

void CustomCrumbTest::pressNodeCutsPath_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("path");

    // Pressing node 2 keeps nodes 0 to 2, which join to "/home/user". Pressing the root leaves one
    // empty part, so the path is empty rather than "/". Pressing the last node removes nothing.
    QTest::newRow("node 2 of 5") << 2 << "/home/user";
    QTest::newRow("root") << 0 << "";
    QTest::newRow("last node") << 4 << "/home/user/Pictures/trip";
}

void CustomCrumbTest::pressNodeCutsPath()
{
    QFETCH(int, node);
    QFETCH(QString, path);

    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    crumb.addNodes(fivePath());
    // Both spies start after addNodes(), so they see the press alone. The last node must still
    // report a selection and a path, though nothing is cut.
    QSignalSpy selected(&crumb, &CustomCrumb::sig_nodeSelected);
    QSignalSpy modified(&crumb, &CustomCrumb::signalDataModified);
    QTest::mousePress(crumb.node(node), Qt::LeftButton);
    QCOMPARE(crumb.nodeCount(), node + 1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toInt(), node);
    QCOMPARE(modified.last().at(0).toString(), path);
}

void CustomCrumbTest::ellipsisPressRightAfterHideDoesNotReopen()
{
    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    crumb.addNodes(fivePath());
    crumb.resize(150, 32);
    QVERIFY(crumb.foldedCount() > 0);
    QVERIFY(!crumb.popoverDialog()->isVisible());
    crumb.on_pressEllipse();
    QVERIFY(crumb.popoverDialog()->isVisible());
    crumb.popoverDialog()->hide();
    // A press right after the popover hides must not open it again, or a click meant to close it
    // would bring it back. The block is short-lived: the retry below repeats the press each time
    // it checks, until the popover shows.
    crumb.on_pressEllipse();
    QVERIFY(!crumb.popoverDialog()->isVisible());
    // Later presses open it again.
    QTRY_VERIFY((crumb.on_pressEllipse(), crumb.popoverDialog()->isVisible()));

    // A press on a folded node closes the popover and cuts the path there.
    QSignalSpy selected(&crumb, &CustomCrumb::sig_nodeSelected);
    QTest::mousePress(crumb.node(1), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toInt(), 1);
    QCOMPARE(crumb.nodeTexts(), (QStringList{QString(), QStringLiteral("home")}));
    // The shortened path may need no folding, so the popover may be gone altogether or merely
    // hidden.
    QVERIFY(!crumb.popoverDialog() || !crumb.popoverDialog()->isVisible());
}

void CustomCrumbTest::toolTipModeNamesFoldedNodes()
{
    CustomCrumb crumb;
    crumb.setPopoverMode(false);
    crumb.resize(800, 32);
    crumb.show();
    crumb.addNodes(fivePath() << QStringLiteral("last"));
    int width = 800;
    while (width > 20 && crumb.foldedCount() < 3)
        crumb.resize(width -= 2, 32);
    // The loop stops at three or more, so this also checks that narrowing by 2 px did not jump
    // past three.
    QCOMPARE(crumb.foldedCount(), 3);
    QCOMPARE(crumb.ellipsisButton()->toolTip(), QStringLiteral("home>user>Pictures"));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(crumb.node(i)->isHidden());
    // Presses do nothing in this mode.
    QSignalSpy selected(&crumb, &CustomCrumb::sig_nodeSelected);
    // Node 4 is still in the row, since nodes 1 to 3 are folded. The slot is called directly and
    // must leave all six nodes in place.
    crumb.on_PressNode(4);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(crumb.nodeCount(), 6);
}

void CustomCrumbTest::editing()
{
    CustomCrumb crumb;
    crumb.resize(800, 32);
    crumb.show();
    QSignalSpy modified(&crumb, &CustomCrumb::signalDataModified);
    crumb.clear();
    // Clearing a crumb that is already empty changes nothing and sends nothing.
    QCOMPARE(modified.count(), 0);
    crumb.addNode(QStringLiteral("a"));
    QCOMPARE(crumb.nodeCount(), 1);
    QCOMPARE(modified.last().at(0).toString(), QStringLiteral("a"));
    // Positions out of range are clamped: -1 and -5 insert at the front, 99 at the end. A batch
    // keeps its own order, so "x", "y" come before "a".
    crumb.insertNodes(-1, {QStringLiteral("x"), QStringLiteral("y")});
    QCOMPARE(crumb.nodeTexts(), (QStringList{"x", "y", "a"}));
    crumb.insertNode(99, QStringLiteral("z"));
    crumb.insertNode(-5, QStringLiteral("w"));
    QCOMPARE(crumb.nodeTexts(), (QStringList{"w", "x", "y", "a", "z"}));
    crumb.insertNodes(1, {QStringLiteral("p"), QStringLiteral("q")});
    QCOMPARE(crumb.nodeTexts(), (QStringList{"w", "p", "q", "x", "y", "a", "z"}));
    // Removal clamps in the same way: -1 removes the first node, "w", and 99 the last, "z".
    crumb.removeNode(-1);
    crumb.removeNode(99);
    QCOMPARE(crumb.nodeTexts(), (QStringList{"p", "q", "x", "y", "a"}));
    // Each node stores its own index, which must be renumbered after inserts and removals because
    // presses report it.
    for (int i = 0; i < crumb.nodeCount(); ++i)
        QCOMPARE(crumb.node(i)->index(), i);
    // The bound is inclusive: node 1 stays visible and node 2 is hidden.
    crumb.showUpTo(1);
    QVERIFY(!crumb.node(1)->isHidden());
    QVERIFY(crumb.node(2)->isHidden());
    // With fewer texts than nodes, the first nodes take the texts and the surplus ones are hidden,
    // not deleted, so node(1) can still be read.
    crumb.setNodeTexts({QStringLiteral("P")});
    QCOMPARE(crumb.node(0)->fullText(), QStringLiteral("P"));
    QVERIFY(crumb.node(1)->isHidden());
    crumb.clear();
    QCOMPARE(crumb.nodeCount(), 0);
    // Clearing also drops the ellipsis button, and the crumb must still accept new nodes
    // afterwards.
    QVERIFY(!crumb.ellipsisButton());
    crumb.addNodes({QStringLiteral("again")});
    QCOMPARE(crumb.nodeCount(), 1);
}

QTEST_MAIN(CustomCrumbTest)
#include "tst_customcrumb.moc"
