// Attribute panels: the container's swap rules, releasing widgets, the
// alignment buttons, the size editor and the text cell's panel.
#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/editor/ConfigUIForTable.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/TextUnitConfigUI.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CPushButton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtTest>

using namespace Ovrana;

namespace {

// The plainest cell that can be created: saving and loading do nothing, and the size and the flags
// come from the test. This keeps the size tests free of the behaviour of a real cell type.
class PlainCell : public ReportCellItem
{
public:
    PlainCell(int width, int height, int flags)
        : ReportCellItem(width, height, flags, nullptr, nullptr)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
};

// Records builds and releases in one shared log.
template <class Base> class LoggingPanel : public Base
{
public:
    // The log is kept as a pointer and shared between panels, so it also records the order of one
    // panel's release and another's build. It must exist for as long as a panel can be built or
    // released.
    LoggingPanel(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    // Each build adds exactly one label with the panel's name, so the labels found in a container
    // tell how many panels are present and which.
    void buildPanel(QWidget *container) override
    {
        m_log->append(QStringLiteral("build ") + m_name);
        auto *layout = new QVBoxLayout(container);
        layout->addWidget(new QLabel(m_name, container));
    }
    // Logs first and leaves the emptying of the container to the base class, so the tests exercise
    // the real release.
    void releasePanel(QWidget *container) override
    {
        m_log->append(QStringLiteral("release ") + m_name);
        Base::releasePanel(container);
    }

protected:
    QString m_name;
    QStringList *m_log;
};

using Panel = LoggingPanel<ConfigUI>;

// Logs a refill in place of real table work, which makes it visible whether the container rebuilt
// the panel or just updated it.
class TablePanel : public LoggingPanel<ConfigUIForTable>
{
public:
    using LoggingPanel::LoggingPanel;
    void updateTableFromItem() override { m_log->append(QStringLiteral("refill ") + m_name); }
};

// One row of a page, as the pages lay their rows out.
struct Row
{
    // The page belongs to the scene and the line is the page's child, so destroying the scene
    // clears up all of it. The line sits in a real layout so that its cells are given a layout
    // geometry.
    Row()
    {
        page = new QGraphicsWidget;
        scene.addItem(page);
        auto *layout = new QGraphicsLinearLayout(Qt::Vertical, page);
        line = new ReportLineItemObj(0, page);
        layout->addItem(line);
    }
    QGraphicsScene scene;
    QGraphicsWidget *page;
    ReportLineItemObj *line;
};

// Finds a descendant by type and object name together, and returns null if either does not match.
template <class T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

class TestReportPanels : public QObject
{
    Q_OBJECT

private slots:
    void swapBuildsOnlyTheCurrentPanel()
    {
        QStringList log;
        Panel a(QStringLiteral("A"), &log);
        Panel b(QStringLiteral("B"), &log);
        ConfigUiContentWidget container;
        container.setConfigUI(nullptr);
        QVERIFY(log.isEmpty());

        container.setConfigUI(&a);
        container.setConfigUI(&b);
        container.setConfigUI(&a);
        // Setting the current panel again must do nothing: the four calls leave five log lines,
        // and the last of them comes from the third call.
        container.setConfigUI(&a);
        QCOMPARE(log, QStringList({"build A", "release A", "build B", "release B", "build A"}));
        // One label shows that the widgets of the released panels are already gone, without a turn
        // of the event loop.
        QCOMPARE(container.findChildren<QLabel *>().size(), 1);
        QCOMPARE(container.findChild<QLabel *>()->text(), QStringLiteral("A"));

        // Null releases the current panel and also takes the layout away, so the next panel can
        // install its own.
        container.setConfigUI(nullptr);
        QCOMPARE(log.last(), QStringLiteral("release A"));
        QVERIFY(!container.configUI());
        QVERIFY(!container.layout());
    }

    // Unlike a plain panel, a table panel that is set again is refilled from its item, but neither
    // released nor rebuilt.
    void sameTablePanelRefills()
    {
        QStringList log;
        TablePanel table(QStringLiteral("T"), &log);
        ConfigUiContentWidget container;
        container.setConfigUI(&table);
        container.setConfigUI(&table);
        QCOMPARE(log, QStringList({"build T", "refill T"}));
    }

    void releaseEmptiesNestedLayouts()
    {
        QWidget container;
        auto *outer = new QVBoxLayout(&container);
        auto *nested = new QHBoxLayout;
        QPointer<QLabel> first = new QLabel(&container);
        QPointer<QLabel> second = new QLabel(&container);
        nested->addWidget(first);
        nested->addWidget(second);
        // A spacer has no widget, so releasing must cope with layout items of that kind between
        // the labels.
        nested->addItem(new QSpacerItem(10, 10));
        outer->addLayout(nested);
        QPointer<QLabel> top = new QLabel(&container);
        outer->addWidget(top);

        QStringList log;
        Panel panel(QStringLiteral("P"), &log);
        // The panel never built this container. Releasing works from what the container holds, and
        // the checks that follow expect the widgets to be gone at once, those in the nested layout
        // included.
        panel.releasePanel(&container);
        QVERIFY(!container.layout());
        QVERIFY(!first && !second && !top);
        QVERIFY(container.findChildren<QWidget *>().isEmpty());

        // Without a layout the children go at the next turn of the loop.
        QPointer<QLabel> loose = new QLabel(&container);
        panel.releasePanel(&container);
        // A null container is accepted and ignored.
        panel.releasePanel(nullptr);
        QTRY_VERIFY(!loose);
    }

    void dyingCellReleasesItsPanel()
    {
        auto *cell = new TextUnitItem(32, 3, 4);
        ConfigUiContentWidget container;
        container.setConfigUI(cell->configUI());
        QVERIFY(container.layout());
        QVERIFY(child<TextEditWidget>(&container, "pTextEditWidget"));

        // The panel comes from the cell, so it cannot stay on show once the cell is deleted. The
        // container has to be empty right after the delete, with no pointer left to the old panel.
        delete cell;
        QVERIFY(!container.configUI());
        QVERIFY(!container.layout());
        QVERIFY(container.findChildren<QWidget *>().isEmpty());

        // The container goes on with the next cell.
        TextUnitItem next(32, 3, 4);
        // This cell is declared after the container and dies before it, so the end of the test
        // takes the same path once more.
        container.setConfigUI(next.configUI());
        QVERIFY(child<TextEditWidget>(&container, "pTextEditWidget"));
    }

    void replacedPanelIsReleased()
    {
        PlainCell cell(4, 2, 4);
        QStringList log;
        auto *first = new Panel(QStringLiteral("first"), &log);
        cell.setConfigUI(first);
        ConfigUiContentWidget container;
        container.setConfigUI(first);
        // Giving the cell another panel releases the old one from the container that shows it. The
        // new one is not built in its place: the log has no line for it, and the container stays
        // empty until a panel is set.
        cell.setConfigUI(new Panel(QStringLiteral("second"), &log));
        QCOMPARE(log, QStringList({"build first", "release first"}));
        QVERIFY(!container.configUI());
        QVERIFY(container.findChildren<QLabel *>().isEmpty());
    }

    // The ids follow the order of the buttons, while the alignments are Qt's flag values: 1 for
    // left, 4 for the horizontal centre and 2 for right. Id and value therefore do not run in
    // step.
    void alignmentButtons_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << 0 << 1;
        QTest::newRow("centre") << 1 << 4;
        QTest::newRow("right") << 2 << 2;
    }

    void alignmentButtons()
    {
        QFETCH(int, id);
        QFETCH(int, alignment);
        AlignSettingWidget widget;
        widget.show();
        QSignalSpy spy(&widget, &AlignSettingWidget::signalAlignmentChanged);
        // Setting the alignment from code checks the matching button without a signal, so filling
        // the panel from a cell is not mistaken for a change by the user.
        widget.setAlignment(alignment);
        QVERIFY(widget.buttonGroup()->button(id)->isChecked());
        QCOMPARE(spy.count(), 0);

        // 0 matches no button and clears the choice. Without this the button would already be
        // checked, and the click below would not change anything.
        widget.setAlignment(0);
        QVERIFY(!widget.buttonGroup()->checkedButton());
        QTest::mouseClick(widget.buttonGroup()->button(id), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), alignment);
        // An id without a button gives 0, the same value that stands for no alignment.
        QCOMPARE(AlignSettingWidget::alignmentOfId(7), 0);
    }

    void unitCellPassesItsText()
    {
        UnitCellWidget widget;
        // A cell widget that has not been given a place reports -1 for both coordinates.
        QCOMPARE(widget.cellPosition(), QPoint(-1, -1));
        QSignalSpy spy(&widget, &UnitCellWidget::signalEditFinished);
        auto *edit = child<QLineEdit>(&widget, "contentLineEdt");
        edit->setText(QStringLiteral("230 V"));
        // Emitted by hand, since the edit is not shown and has no focus to lose.
        emit edit->editingFinished();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("230 V"));
    }

    // The flags decide which sizes may be edited: 1 allows the width, 2 the height, 4 both and 0
    // neither.
    void sizeEditorFollowsItsCell_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("widthEnabled");
        QTest::addColumn<bool>("heightEnabled");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("left and right") << 1 << true << false;
        QTest::newRow("top and bottom") << 2 << false << true;
        QTest::newRow("corners") << 4 << true << true;
    }

    void sizeEditorFollowsItsCell()
    {
        QFETCH(int, flags);
        QFETCH(bool, widthEnabled);
        QFETCH(bool, heightEnabled);
        PlainCell cell(32, 2, flags);
        WidthAndHeightSettingWidget widget;
        auto *width = child<TesselControl::CFixedContentLineEdit>(&widget, "pWidthEdit");
        auto *height = child<TesselControl::CFixedContentLineEdit>(&widget, "pHeightEdit");
        // Without a cell neither edit can be used, whatever the flags of later cells are.
        QVERIFY(!width->isEnabled() && !height->isEnabled());

        widget.setItem(&cell);
        // A grid column is 26 units wide and a row 58 high, and the edits show hundredths of a
        // unit count: 32 * 26 = 832 gives 8.32, and 2 * 58 = 116 gives 1.16.
        QCOMPARE(width->text(), QStringLiteral("8.32"));
        QCOMPARE(height->text(), QStringLiteral("1.16"));
        QCOMPARE(width->isEnabled(), widthEnabled);
        QCOMPARE(height->isEnabled(), heightEnabled);

        // A resize from elsewhere reaches the edits through the observer.
        QRectF rect = cell.entityGeometry();
        rect.setWidth(520);
        // The cell is changed directly and not through the widget, so the new text can come only
        // from the cell's notification.
        cell.setItemRect(rect, true);
        QCOMPARE(width->text(), QStringLiteral("5.20"));

        // Following another cell leaves the first one's observers.
        PlainCell other(4, 1, flags);
        // The widget must leave the first cell's observers before it follows the second, or later
        // changes of the first would still reach it. The new width is 4 * 26 = 104, shown as 1.04.
        widget.setItem(&other);
        QVERIFY(cell.observers().empty());
        QCOMPARE(width->text(), QStringLiteral("1.04"));
    }

    void typedWidthSnapsToTheGrid()
    {
        Row row;
        auto *cell = new PlainCell(32, 2, 4);
        // The cell has to stand in a laid-out row here, because the test also checks the space the
        // layout reserves for it.
        QVERIFY(row.line->appendCell(cell));
        WidthAndHeightSettingWidget widget;
        widget.setItem(cell);
        auto *width = child<TesselControl::CFixedContentLineEdit>(&widget, "pWidthEdit");
        width->setText(QStringLiteral("10"));
        emit width->editingFinished();
        // Typed 10 means 1000 units, and the cell keeps exactly that width. In the grid 1000 / 26
        // is about 38.5, rounded up to 39 columns, so the layout reserves 39 * 26 = 1014.
        QCOMPARE(cell->entityGeometry().width(), 1000.0);
        QCOMPARE(cell->gridSize().width(), 39);
        QCOMPARE(cell->layoutGeometry().width(), 1014.0);
        QCOMPARE(widget.heldWidth(), 1000.0);
    }

    // The limits are 64 columns, 64 * 26 = 1664, and the minimum of two columns set in the test, 2
    // * 26 = 52. A typed 100 means 10000 units and is cut to 1664, while 3.5 gives 350 and is
    // kept. Text that is not a number ends at the minimum, just like a value that is too small.
    void typedSizesStayWithinTheGridLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("width");
        QTest::newRow("too wide") << "100" << 1664.0;
        QTest::newRow("below the minimum") << "0.1" << 52.0;
        QTest::newRow("negative") << "-5" << 52.0;
        QTest::newRow("no number") << "abc" << 52.0;
        QTest::newRow("within") << "3.5" << 350.0;
    }

    void typedSizesStayWithinTheGridLimits()
    {
        QFETCH(QString, typed);
        QFETCH(double, width);
        PlainCell cell(32, 2, 4);
        QVERIFY(cell.setMinimumGridSize(2, 1));
        WidthAndHeightSettingWidget widget;
        widget.setItem(&cell);
        // The slot is called directly, so the text does not first pass through the edit and
        // whatever it accepts.
        widget.onWidthChanged(typed);
        QCOMPARE(cell.entityGeometry().width(), width);
        auto *edit = child<TesselControl::CFixedContentLineEdit>(&widget, "pWidthEdit");
        // The edit is rewritten with the width actually taken, so a typed 100 turns into 16.64.
        QCOMPARE(edit->text(), QString::number(width / 100.0, 'f', 2));
    }

    void deletedCellShowsZero()
    {
        auto *cell = new PlainCell(32, 2, 4);
        WidthAndHeightSettingWidget widget;
        widget.setItem(cell);
        // The cell dies while the widget still follows it. The widget has to drop its pointer and
        // show zero for both sizes.
        delete cell;
        QVERIFY(!widget.item());
        QCOMPARE(child<QLineEdit>(&widget, "pWidthEdit")->text(), QStringLiteral("0.00"));
        QCOMPARE(child<QLineEdit>(&widget, "pHeightEdit")->text(), QStringLiteral("0.00"));
        // Typed sizes without a cell are only kept.
        widget.onWidthChanged(QStringLiteral("2"));
        // 2 is stored as 200 units although there is no cell to resize.
        QCOMPARE(widget.heldWidth(), 200.0);
    }

    // The reverse order of the test above. The inner block ends the widget first, and it must take
    // itself off the cell's observers, or the cell would later notify a destroyed widget.
    void sizeEditorDiesBeforeItsCell()
    {
        PlainCell cell(32, 2, 4);
        {
            WidthAndHeightSettingWidget widget;
            widget.setItem(&cell);
            QCOMPARE(cell.observers().size(), size_t(1));
        }
        QVERIFY(cell.observers().empty());
    }

    // The alignment is a Qt flag and checkedId the button it should check, so 4 leads to button 1.
    // The row with tags checks that they appear as typed characters and are not read as
    // formatting.
    void textPanelShowsTheCell_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("checkedId");
        QTest::newRow("right") << 2 << "Breaker Q3" << 2;
        QTest::newRow("centred") << 4 << "<b>not markup</b>" << 1;
        QTest::newRow("empty") << 1 << "" << 0;
    }

    void textPanelShowsTheCell()
    {
        QFETCH(int, alignment);
        QFETCH(QString, text);
        QFETCH(int, checkedId);
        TextUnitItem cell(32, 3, 4);
        cell.setTextAlignment(alignment);
        cell.setText(text);
        ConfigUiContentWidget container;
        container.setConfigUI(cell.configUI());
        // Building the panel also gives the container its object name.
        QCOMPARE(container.objectName(), QStringLiteral("TextUnitConfigUI"));
        auto *align = child<AlignSettingWidget>(&container, "pAlignSettingWidget");
        QVERIFY(align);
        QCOMPARE(align->buttonGroup()->checkedId(), checkedId);
        auto *box = child<TesselControl::CFieldTextEdit>(&container, "pTextEdit");
        QVERIFY(box);
        // The placeholder of an empty cell is not copied into the box.
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(child<QLabel>(&container, "pTitleLabel"));
    }

    // Text and alignment are stored at different moments: the text when the box loses focus, the
    // alignment with the click itself.
    void textPanelWritesOnFocusOut()
    {
        TextUnitItem cell(32, 3, 4);
        cell.setText(QStringLiteral("before"));
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // A second widget that accepts focus is needed, so that the text box can lose it.
        auto *other = new QLineEdit(&window);
        layout->addWidget(other);
        auto *container = new ConfigUiContentWidget(&window);
        layout->addWidget(container);
        container->setConfigUI(cell.configUI());
        window.show();
        // Qt gives keyboard focus only inside the active window, so the test has to wait for
        // activation before it uses setFocus().
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto *box = child<TesselControl::CFieldTextEdit>(container, "pTextEdit");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Typing replaces the selection. Without it the new text would be added to the old one.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("after"));
        // While the box still has focus, the cell keeps its old text.
        QCOMPARE(cell.text(), QStringLiteral("before"));

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(cell.text(), QStringLiteral("after"));

        // Alignment changes at once.
        auto *align = child<AlignSettingWidget>(container, "pAlignSettingWidget");
        QTest::mouseClick(align->buttonGroup()->button(2), Qt::LeftButton);
        QCOMPARE(cell.textAlignment(), 2);
    }

    // A panel can exist without ever having been built, for example before its cell is first
    // shown.
    void textPanelBuildsNothingWithoutContainer()
    {
        TextUnitItem cell(32, 3, 4);
        auto *panel = qobject_cast<TextUnitConfigUI *>(cell.configUI());
        QVERIFY(panel);
        QCOMPARE(panel->cell(), static_cast<ReportCellItem *>(&cell));
        // A null container is a permitted argument: no form is made, and the pointer to the text
        // widget stays null.
        panel->buildPanel(nullptr);
        QVERIFY(!panel->textEditWidget());
        // The slots reach the cell without a built form too.
        panel->onTextEditFinished(QStringLiteral("x"));
        QCOMPARE(cell.text(), QStringLiteral("x"));
    }
};

QTEST_MAIN(TestReportPanels)
#include "tst_report_panels.moc"
