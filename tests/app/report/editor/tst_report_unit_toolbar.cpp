// The unit tool bar: buttons overflowing into the menu and coming back in
// order, the row's placement, the strip's fixed buttons.
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/editor/ToolButtonsManagerWidget.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CToolPushButton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace Ovrana;

namespace {

QToolButton *unitButton()
{
    auto *button = new TesselControl::CToolPushButton;
    button->setFixedSize(32, 32);
    return button;
}

QList<QAction *> addButtons(ToolButtonsManagerWidget &row, int count)
{
    QList<QAction *> actions;
    for (int i = 0; i < count; ++i) {
        QAction *action = row.addWidget(unitButton());
        action->setText(QString::number(i));
        actions.append(action);
    }
    return actions;
}

// The widgets of the menu row's layout, in layout order.
QList<QWidget *> menuRowWidgets(const ToolButtonsManagerWidget &row)
{
    QList<QWidget *> widgets;
    QLayout *layout = row.menuRow()->layout();
    for (int i = 0; i < layout->count(); ++i)
        widgets.append(layout->itemAt(i)->widget());
    return widgets;
}

void checkInvariants(const ToolButtonsManagerWidget &row, const QList<QAction *> &added)
{
    QCOMPARE(row.buttonActions(), added);
    QCOMPARE(menuRowWidgets(row), row.overflowWidgets());
    // The row's widgets end inside it and before the arrow, when it shows.
    const int end = row.overflowWidgets().isEmpty() ? row.width() : row.width() - ToolButtonsManagerWidget::OverflowButtonWidth;
    int x = 0;
    for (QWidget *widget : row.rowWidgets()) {
        QCOMPARE(widget->parentWidget(), &row);
        QCOMPARE(widget->x(), x);
        QVERIFY2(widget->geometry().right() < end, qPrintable(QString::number(widget->geometry().right())));
        x += widget->width() + ToolButtonsManagerWidget::Spacing;
    }
}

} // namespace

class TestReportUnitToolBar : public QObject
{
    Q_OBJECT

private slots:
    void addingToANarrowRowOverflows()
    {
        ToolButtonsManagerWidget row;
        row.resize(100, 32);
        const QList<QAction *> actions = addButtons(row, 10);
        QCOMPARE(row.rowWidgets().size(), 2);
        QCOMPARE(row.overflowWidgets().size(), 8);
        QCOMPARE(menuRowWidgets(row), row.overflowWidgets());
        QCOMPARE(row.buttonActions(), actions);

        // First shown wide: every button comes back, in order.
        row.resize(800, 32);
        row.show();
        QCOMPARE(row.rowWidgets().size(), 10);
        QVERIFY(row.overflowWidgets().isEmpty());
        QVERIFY(row.overflowButton()->isHidden());
        checkInvariants(row, actions);
    }

    void resizeSequences_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("rowCounts");

        // Five buttons end at 192. 190 holds four before the arrow at 174.
        QTest::newRow("shrink 300 to 190") << 5 << QList<int>{300, 190} << QList<int>{5, 4};
        // Every button fits: nothing moves and no arrow shows.
        QTest::newRow("all fit, no room for the arrow") << 5 << QList<int>{300, 210, 192} << QList<int>{5, 5, 5};
        QTest::newRow("one pixel short") << 5 << QList<int>{300, 191} << QList<int>{5, 4};
        QTest::newRow("shrink far") << 5 << QList<int>{300, 90} << QList<int>{5, 2};
        QTest::newRow("shrink to nothing") << 5 << QList<int>{300, 10} << QList<int>{5, 0};
        QTest::newRow("grow a little") << 5 << QList<int>{300, 190, 191, 192} << QList<int>{5, 4, 4, 5};
        // Four end at 152: the arrow must start at 152 or later.
        QTest::newRow("grow without room for the arrow") << 5 << QList<int>{300, 167, 168, 300}
                                                          << QList<int>{5, 3, 4, 5};
        // The third button would end under the arrow at 104 and the second
        // under the one at 64.
        QTest::newRow("shrink and grow in steps") << 8 << QList<int>{400, 250, 120, 330, 80, 600}
                                                   << QList<int>{8, 6, 2, 8, 1, 8};
        // The same widths in another order give the same row.
        QTest::newRow("steps backwards") << 8 << QList<int>{600, 80, 330, 120, 250, 400}
                                          << QList<int>{8, 1, 8, 2, 6, 8};
    }

    void resizeSequences()
    {
        QFETCH(int, buttons);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, rowCounts);

        ToolButtonsManagerWidget row;
        row.resize(widths.first(), 32);
        const QList<QAction *> actions = addButtons(row, buttons);
        row.show();
        for (int i = 0; i < widths.size(); ++i) {
            row.resize(widths.at(i), 32);
            QCOMPARE(row.rowWidgets().size(), rowCounts.at(i));
            QCOMPARE(row.rowWidgets().size() + row.overflowWidgets().size(), buttons);
            checkInvariants(row, actions);
            const bool overflowing = rowCounts.at(i) < buttons;
            QCOMPARE(row.overflowButton()->isVisible(), overflowing);
            if (overflowing)
                QCOMPARE(row.overflowButton()->geometry(), QRect(widths.at(i) - 16, 0, 16, 32));
        }
    }

    void separatorsAndOtherWidgets()
    {
        ToolButtonsManagerWidget row;
        row.resize(400, 32);
        QCOMPARE(row.addWidget(nullptr), nullptr);
        QAction *first = row.addWidget(unitButton());
        row.addSeparator();
        auto *label = new QLabel(QStringLiteral("x"));
        label->setFixedSize(40, 20);
        QAction *labelAction = row.addWidget(label);
        QAction *last = row.addWidget(unitButton());
        row.show();

        // A separator takes 1 + 8 and gives no action; the label's action is
        // not a button's.
        QCOMPARE(row.buttonActions(), (QList<QAction *>{first, last}));
        QWidget *separator = row.rowWidgets().at(1);
        QCOMPARE(separator->objectName(), QStringLiteral("pSeparator"));
        QCOMPARE(separator->geometry(), QRect(40, 0, 1, 32));
        QCOMPARE(label->pos(), QPoint(49, 6));
        QCOMPARE(row.rowWidgets().at(3)->pos(), QPoint(97, 0));

        // The label follows its action's state.
        labelAction->setToolTip(QStringLiteral("tip"));
        labelAction->setEnabled(false);
        QVERIFY(!label->isEnabled());
        QCOMPARE(label->toolTip(), QStringLiteral("tip"));
        labelAction->setVisible(false);
        QVERIFY(label->isHidden());

        // A tool button takes its action as default action.
        first->setEnabled(false);
        QVERIFY(!qobject_cast<QToolButton *>(row.rowWidgets().at(0))->isEnabled());
    }

    void addingAfterAnOverflowGoesToTheMenu()
    {
        ToolButtonsManagerWidget row;
        row.resize(90, 32);
        QList<QAction *> actions = addButtons(row, 3);
        row.show();
        QCOMPARE(row.rowWidgets().size(), 2);
        // Even a widget that would fit follows the overflowing ones.
        row.addSeparator();
        actions.append(row.addWidget(unitButton()));
        QCOMPARE(row.overflowWidgets().size(), 3);
        QCOMPARE(menuRowWidgets(row), row.overflowWidgets());
        QCOMPARE(row.buttonActions(), actions);
    }

    // The window around a hidden row is rendered (as for a shadow) while
    // the row is narrow, then widened and shown: every button comes back
    // into the row and is painted there.
    void hiddenRowRenderedThenShown()
    {
        QWidget window;
        window.resize(800, 100);
        auto *editor = new QWidget(&window);
        auto *layout = new QHBoxLayout(editor);
        auto *row = new ToolButtonsManagerWidget(editor);
        row->setFixedHeight(32);
        layout->addWidget(row);
        editor->hide();
        const QList<QAction *> actions = addButtons(*row, 10);
        QVERIFY2(!row->overflowWidgets().isEmpty(), qPrintable(QString::number(row->width())));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        editor->resize(600, 48);
        window.grab();

        editor->resize(800, 48);
        editor->show();
        QCOMPARE(row->rowWidgets().size(), 10);
        QVERIFY(row->overflowButton()->isHidden());
        checkInvariants(*row, actions);
        for (QWidget *button : row->rowWidgets()) {
            QVERIFY(button->isVisible());
            QVERIFY2(button->updatesEnabled(), qPrintable(QString::number(row->rowWidgets().indexOf(button))));
        }
    }

    void strip()
    {
        ToolBarWidget bar;
        QCOMPARE(bar.objectName(), QStringLiteral("ToolBarWidget"));
        QToolButton *quit = bar.quitButton();
        QCOMPARE(quit->size(), QSize(68, 32));
        QCOMPARE(quit->minimumSize(), QSize(68, 32));
        QCOMPARE(quit->text(), QStringLiteral("Quit"));
        QVERIFY(!quit->icon().isNull());
        QCOMPARE(quit->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QToolButton *exportButton = bar.exportButton();
        QCOMPARE(exportButton->objectName(), QStringLiteral("m_pExportBtn"));
        QCOMPARE(exportButton->text(), QStringLiteral("ExportDocumentQcZErtiIMt"));
        QCOMPARE(exportButton->minimumSize(), QSize(68, 32));

        auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("m_pShowHidenWidgetBtn"));
        QVERIFY(overflow);
        QVERIFY(!overflow->icon().isNull());
        QVERIFY(bar.findChild<QWidget *>(QStringLiteral("m_pHideWidgetContent")));

        // The old names reach the same row.
        QAction *a = bar.addToolButton(unitButton());
        bar.addSeparator();
        QAction *b = bar.addWidget(unitButton());
        QCOMPARE(bar.toolActions(), (QList<QAction *>{a, b}));
        QCOMPARE(bar.buttonActions(), bar.toolActions());

        bar.resize(900, 48);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.buttonRow()->height(), 32);
        QCOMPARE(bar.buttonRow()->rowWidgets().size(), 3);
        // Quit at the left, Export at the right, the row between.
        QVERIFY(quit->geometry().right() + 48 <= bar.buttonRow()->x());
        QVERIFY(bar.buttonRow()->geometry().right() < exportButton->x());
    }
};

QTEST_MAIN(TestReportUnitToolBar)
#include "tst_report_unit_toolbar.moc"
