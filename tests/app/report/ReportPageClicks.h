#ifndef TESTS_APP_REPORT_REPORTPAGECLICKS_H
#define TESTS_APP_REPORT_REPORTPAGECLICKS_H

// Clicks on the report editor's shown page, its tool bar and its panels,
// for tests that drive the editor as a user does.
#include "tests/app/report/ReportRoadFixture.h"

#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/NoteItemConfigUI.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/TempResConfigUI.h"
#include "app/report/editor/TempResultWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/TextUnitConfigUI.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace reportRoad {

// A click on a point of an item of the editor's shown page, as the user
// aims it: the view scrolls the point into sight first.
inline void clickOnItem(Ovrana::ExportReportWidget *editor, QGraphicsItem *item, const QPointF &point)
{
    Ovrana::ReportEditView *view = editor->reportEditView();
    view->ensureVisible(item->mapRectToScene(QRectF(point - QPointF(20, 20), QSizeF(40, 40))));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(item->mapToScene(point)));
    QCoreApplication::processEvents();
}

// Chooses a rule-result table by a click on its title and ticks, in its
// panel's "Values to list", the value `kind` (TempResStatEntry::Kind) of
// every rule that does not list it yet; the labels of the rows ticked
// ("rule:statistic"), empty when the panel did not open.
inline QStringList tickUnlistedValues(Ovrana::ExportReportWidget *editor, Ovrana::TempResTableItem *table, int kind)
{
    using namespace Ovrana;
    QStringList ticked;
    AbstractTableItem *title = table->grid()->titleCell();
    if (!title)
        return ticked;
    clickOnItem(editor, title, QPointF(title->width() / 2, title->height() / 2));
    waitUntil([table] { return table->isSelfOrChildSelected(); }, 10000);
    auto *panel = static_cast<TempResConfigUI *>(table->configUI());
    if (!table->isSelfOrChildSelected() || !panel || !panel->tempResultWidget())
        return ticked;
    TesselControl::CTreeView *tree = panel->tempResultWidget()->treeView();
    waitUntil([tree] { return tree->isVisible(); }, 10000);
    auto *model = qobject_cast<QStandardItemModel *>(tree->model());
    if (!model)
        return ticked;
    const QString label = TempResTableItem::valueLabel(kind, "QObject");
    for (int i = 0; i < model->rowCount(); ++i) {
        QStandardItem *rule = model->item(i);
        if (rule->data(TempResultWidget::KindRole).toInt() != 1)
            continue;
        for (int k = 0; k < rule->rowCount(); ++k) {
            QStandardItem *child = rule->child(k);
            if (child->data(TempResultWidget::ValueKindRole).toInt() != kind
                || child->checkState() != Qt::Unchecked)
                continue;
            tree->expand(rule->index());
            tree->scrollTo(child->index());
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.rect = tree->visualRect(child->index());
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
            if (child->checkState() == Qt::Checked)
                ticked << table->ruleColumnOptions().value(rule->data(TempResultWidget::IdRole).toInt()).name
                                + QLatin1Char(':') + label;
        }
    }
    return ticked;
}

// The same for the average.
inline QStringList tickUnlistedAverages(Ovrana::ExportReportWidget *editor, Ovrana::TempResTableItem *table)
{
    return tickUnlistedValues(editor, table, Ovrana::TempResStatEntry::Average);
}

// The unit tool bar's shown button whose action carries the tool tip.
inline QToolButton *toolButtonWithTip(Ovrana::ExportReportWidget *editor, const QString &tip)
{
    for (QToolButton *button : editor->toolBarWidget()->findChildren<QToolButton *>()) {
        if (button->defaultAction() && button->defaultAction()->toolTip() == tip && button->isVisible())
            return button;
    }
    return nullptr;
}

// In a template chooser, the content template titled `title` chosen in its
// list; false for another dialog or a title the list does not offer.
inline bool chooseTemplateIn(QDialog *dialog, const QString &title)
{
    if (!qobject_cast<Ovrana::ChooseTemplateDialog *>(dialog))
        return false;
    auto *list = dialog->findChild<QListView *>(QStringLiteral("contentListview"));
    auto *model = list ? qobject_cast<QStandardItemModel *>(list->model()) : nullptr;
    const QList<QStandardItem *> found =
        model ? model->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive) : QList<QStandardItem *>();
    if (found.isEmpty())
        return false;
    list->selectionModel()->setCurrentIndex(found.first()->index(), QItemSelectionModel::ClearAndSelect);
    return true;
}

// The new-page button's menu gives a blank page after the shown one and
// the text unit button puts a text cell on it; the cell, null when either
// did not come.
inline Ovrana::TextUnitItem *addBlankPageWithTextUnit(Ovrana::ExportReportWidget *editor)
{
    using Ovrana::ExportReportWidget;
    Ovrana::EntryContainer *container = editor->entryContainer();
    QToolButton *pageButton = toolButtonWithTip(editor, ExportReportWidget::tr("ANewPageVmvaKlxPBK"));
    if (!container || !pageButton)
        return nullptr;
    QTimer::singleShot(300, [] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *blank = nullptr;
        for (QAction *entry : menu ? menu->actions() : QList<QAction *>()) {
            if (entry->text() == ExportReportWidget::tr("BlankPagesIqgddfjjxK"))
                blank = entry;
        }
        if (blank)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(blank).center());
        else if (menu)
            menu->close();
    });
    const int before = container->count();
    Ovrana::ReportPageItemObj *shown = editor->currentPage();
    QTest::mouseClick(pageButton, Qt::LeftButton);
    if (!waitUntil([&] { return container->count() == before + 1; }))
        return nullptr;
    Ovrana::ReportPageItemObj *page = editor->currentPage();
    QToolButton *unitButton = toolButtonWithTip(editor, ExportReportWidget::tr("TextUnitdwNzrAODcb"));
    if (!page || page == shown || !unitButton)
        return nullptr;
    QTest::mouseClick(unitButton, Qt::LeftButton);
    if (!waitUntil([&] { return !page->cellsOfType(Ovrana::TextUnitItem::Type).isEmpty(); }))
        return nullptr;
    return static_cast<Ovrana::TextUnitItem *>(page->cellsOfType(Ovrana::TextUnitItem::Type).first());
}

// Types `text` (its line breaks with the Return key) over what the panel's
// text box `edit` held, then clicks the
// page's left margin, which holds no cell even on a page that runs past its
// sheet, to end the typing.
inline void typeIntoPanel(Ovrana::ExportReportWidget *editor, QWidget *window, Ovrana::ReportPageItemObj *page,
                          TesselControl::CFieldTextEdit *edit, const QString &text)
{
    QApplication::setActiveWindow(window);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QVERIFY(waitUntil([&] { return edit->hasFocus(); }, 3000));
    QTest::keyClick(edit->viewport(), Qt::Key_A, Qt::ControlModifier);
    // Line by line, each ended with the Return key.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit->viewport(), Qt::Key_Return);
        QTest::keyClicks(edit->viewport(), lines.at(i));
    }
    clickOnItem(editor, page, QPointF(60, 60));
}

// The user chooses a text cell of the shown page and types `text` into its
// panel's text box over what it held. Fails the running test when a step
// does not come.
inline void typeIntoTextCell(Ovrana::ExportReportWidget *editor, QWidget *window, Ovrana::TextUnitItem *cell,
                             const QString &text)
{
    Ovrana::ReportPageItemObj *page = editor->currentPage();
    QVERIFY(page && cell);
    clickOnItem(editor, page, cell->mapRectToItem(page, cell->shapeEntity()->boundingRect()).center());
    QVERIFY2(waitUntil([&] { return cell->isSelected(); }, 3000), "the text cell was not chosen");
    auto *panel = static_cast<Ovrana::TextUnitConfigUI *>(cell->configUI());
    QVERIFY(panel);
    QVERIFY2(waitUntil([&] { return panel->textEditWidget() && panel->textEditWidget()->isVisible(); }, 3000),
             "the text cell's panel did not open");
    typeIntoPanel(editor, window, page, panel->textEditWidget()->textEdit(), text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitUntil([&] { return cell->text() == text; }, 3000),
             qPrintable(QStringLiteral("the cell holds \"%1\"").arg(cell->text())));
}

// The user chooses a note of the shown page, presses its text and types
// `text` into its panel's text box. Fails the running test when a step does
// not come.
inline void typeIntoNote(Ovrana::ExportReportWidget *editor, QWidget *window, Ovrana::NoteItem *note,
                         const QString &text)
{
    using namespace Ovrana;
    ReportPageItemObj *page = editor->currentPage();
    AbstractTableItem *body = note && note->grid() ? note->grid()->cellAt(0, 0) : nullptr;
    QVERIFY(page && body);
    const QPointF bodyMiddle = body->mapRectToItem(page, body->boundingRect()).center();
    // The first click chooses the note, the second its text.
    clickOnItem(editor, page, bodyMiddle);
    QVERIFY2(waitUntil([&] { return note->isSelected(); }, 3000), "the note was not chosen");
    auto *panel = static_cast<NoteItemConfigUI *>(note->configUI());
    QVERIFY(panel);
    // The panel is built once the note is chosen; the text box opens in it.
    QVERIFY2(waitUntil([&] { return panel->sizeWidget() && panel->sizeWidget()->isVisible(); }, 3000),
             "the note's panel did not open");
    // Where the note's text is now: the page may have laid its rows out
    // again since the first click.
    clickOnItem(editor, page, body->mapRectToItem(page, body->boundingRect()).center());
    QVERIFY2(waitUntil([&] { return panel->textEditWidget() && panel->textEditWidget()->isVisible(); }, 3000),
             "the note's text box did not open");
    typeIntoPanel(editor, window, page, panel->textEditWidget()->textEdit(), text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitUntil([&] { return note->note() == text; }, 3000),
             qPrintable(QStringLiteral("the note holds \"%1\"").arg(note->note())));
}

} // namespace reportRoad

#endif // TESTS_APP_REPORT_REPORTPAGECLICKS_H
