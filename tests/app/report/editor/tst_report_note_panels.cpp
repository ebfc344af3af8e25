// Panels of the note and text-remark cells: their two faces, the note's text
// editor reached by pressing its grid cell, and the remark's picture choice.
#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/NoteItemConfigUI.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TextAnnotationConfigUI.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TextAnnotationItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "tests/app/report/model/NoteCellFixtures.h"

#include <QButtonGroup>
#include <QGraphicsSceneMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace noteCells;

namespace {

// Translates the checked button's id into the alignment value, so that it can be compared directly
// with what was set on the cell.
int shownAlignment(AlignSettingWidget *widget)
{
    return AlignSettingWidget::alignmentOfId(widget->buttonGroup()->checkedId());
}

// A left press on the grid cell (0, 0) of a table, delivered by the scene.
void pressGridCell(QGraphicsScene &scene, TableUnitItem *table)
{
    // The receiver is the grid's cell rather than the table, so the test covers the way from the
    // cell up to the panel.
    QGraphicsItem *item = table->grid()->cellAt(0, 0);
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    // A hand-made event does not derive one position from the other, so scene and item position
    // are both set, to the same centre point.
    event.setScenePos(item->mapToScene(item->boundingRect().center()));
    event.setPos(item->boundingRect().center());
    event.setAccepted(true);
    // Sends to this one item without a view and without a search for what lies under the point.
    scene.sendEvent(item, &event);
}

} // namespace

// Each slot builds its own page and panel; only the settings directory is shared between them.
class TestReportNotePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Set in the first slot, so that settings read later come from the empty temporary
        // directory.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void notePanel()
    {
        Page fixture;
        auto *note = new NoteItem;
        fixture.page->insertCell(note, 0, 1);
        auto *other = new NoteItem;
        fixture.page->insertCell(other, 0, 2);
        // The line break is deliberate: the text must come through panel and editor with both
        // lines intact.
        const QString text = QStringLiteral("Loose cable\nat terminal 4");
        note->setNote(text);
        note->setTextAlignment(2);
        auto *panel = static_cast<NoteItemConfigUI *>(note->configUI());
        panel->setPage(fixture.page);

        ConfigUiContentWidget container;
        // Needed for the isVisible() checks, as children of a hidden window are never visible.
        container.show();
        container.setConfigUI(panel);
        WidthAndHeightSettingWidget *size = panel->sizeWidget();
        AlignSettingWidget *align = panel->alignSettingWidget();
        TextEditWidget *editor = panel->textEditWidget();
        // Stops the test here if one of them is missing, before the pointers are used.
        QVERIFY(size && align && editor);
        QCOMPARE(container.findChild<QWidget *>(QStringLiteral("pWidthHeightSettingWidget")), size);
        QCOMPARE(container.findChild<QWidget *>(QStringLiteral("pTextEditWidget")), editor);
        // QCOMPARE needs both sides to be of one type, hence the cast to the base class.
        QCOMPARE(size->item(), static_cast<ReportCellItem *>(note));
        QVERIFY(size->isVisible());
        QVERIFY(align->isVisible());
        QCOMPARE(shownAlignment(align), 2);
        QVERIFY(!editor->isVisible());
        // Filling wrote nothing back.
        QCOMPARE(note->note(), text);
        QCOMPARE(note->textAlignment(), 2);

        // A press on the grid cell of an unselected note only reaches the items below.
        pressGridCell(fixture.scene, note);
        QVERIFY(!editor->isVisible());
        // Selection is what decides: the same press as before now opens the editor and hides the
        // settings.
        note->setSelected(true);
        pressGridCell(fixture.scene, note);
        QVERIFY(editor->isVisible());
        QVERIFY(!size->isVisible());
        QVERIFY(!align->isVisible());
        QCOMPARE(editor->text(), text);
        // Stands in for the end of typing. The panel must pass the text on to the note unchanged,
        // line break included.
        emit editor->signalEditFinished(QStringLiteral("Tightened\nand checked"));
        QCOMPARE(note->note(), QStringLiteral("Tightened\nand checked"));

        // Another cell, then the note again: the settings face first.
        container.setConfigUI(other->configUI());
        // The swap ends the use of the old widgets, so size, align and editor are stale from here
        // on and each check asks the panel again.
        QVERIFY(!panel->sizeWidget());
        container.setConfigUI(panel);
        QVERIFY(panel->sizeWidget()->isVisible());
        QVERIFY(panel->alignSettingWidget()->isVisible());
        QVERIFY(!panel->textEditWidget()->isVisible());
        // Selected anew without leaving: the settings face as well.
        note->onCellPressed(note->grid()->cellAt(0, 0));
        QVERIFY(panel->textEditWidget()->isVisible());
        // Setting the same panel again must not be skipped as "no change", since this is what
        // brings the settings back.
        container.setConfigUI(panel);
        QVERIFY(!panel->textEditWidget()->isVisible());

        emit panel->alignSettingWidget()->signalAlignmentChanged(4);
        QCOMPARE(note->textAlignment(), 4);
        // The alignment has to arrive in the grid cell too, not only in the note's own value.
        QCOMPARE(note->cellData(0, 0, 3).toInt(), 4);
        container.setConfigUI(nullptr);
    }

    // There is no result to compare: the slot passes if every handler copes with the missing note.
    // Without such checks the emitted signals would run into a null pointer.
    void notePanelWithoutNote()
    {
        // A panel whose cell is gone or of another kind builds and changes nothing.
        NoteItemConfigUI panel(nullptr);
        // A plain widget is enough, because the panel is built directly here and not through the
        // container class.
        QWidget container;
        panel.buildPanel(&container);
        QVERIFY(panel.textEditWidget());
        panel.onTableCellSelected(0, 0);
        emit panel.textEditWidget()->signalEditFinished(QStringLiteral("x"));
        emit panel.alignSettingWidget()->signalAlignmentChanged(2);
        panel.buildPanel(nullptr);
    }

    void remarkPanel()
    {
        // Declared before the page, so the pictures are destroyed after the cells that point to
        // them.
        StubPicture first, second;
        first.setRemark("Hot joint, phase L2");
        second.setRemark("");
        Page fixture;
        fixture.radiometric->setTakedMaterial(&first);
        auto *other = new RadiometricCellItem(32, 9);
        fixture.page->insertCell(other, 1, 0);
        other->setTakedMaterial(&second);
        auto *remark = new TextAnnotationItem;
        fixture.page->insertCell(remark, 0, 1);
        // Linked to the second picture, so that a selector which merely shows its first entry is
        // not taken for a filled one.
        remark->setLinkedPic(other);
        remark->setTextAlignment(4);
        auto *panel = static_cast<TextAnnotationConfigUI *>(remark->configUI());
        panel->setPage(fixture.page);

        ConfigUiContentWidget container;
        container.show();
        container.setConfigUI(panel);
        RelatedPicSelectWidget *selector = panel->picSelectWidget();
        QVERIFY(selector);
        QVERIFY(panel->sizeWidget()->isVisible());
        QVERIFY(selector->isVisible());
        QVERIFY(panel->alignSettingWidget()->isVisible());
        QCOMPARE(shownAlignment(panel->alignSettingWidget()), 4);
        QVERIFY(!panel->textEditWidget()->isVisible());
        QCOMPARE(selector->count(), 2);
        // Looked up by cell, so the order of the entries does not matter.
        const int firstEntry = selector->findData(RelatedPicSelectWidget::cellData(fixture.radiometric));
        const int otherEntry = selector->findData(RelatedPicSelectWidget::cellData(other));
        QVERIFY(firstEntry >= 0 && otherEntry >= 0);
        QCOMPARE(selector->comboBox()->currentIndex(), otherEntry);
        QCOMPARE(remark->linkedPic(), other);

        // A picture with a remark, then one with an empty remark.
        panel->onRelatePicSelected(firstEntry);
        QCOMPARE(remark->linkedPic(), fixture.radiometric);
        QCOMPARE(remark->remark(), QStringLiteral("Hot joint, phase L2"));
        // The page's current cell has to follow each choice, as it does again for the second one
        // below.
        QCOMPARE(fixture.page->currentRadiometricCell(), fixture.radiometric);
        panel->onRelatePicSelected(otherEntry);
        QCOMPARE(remark->linkedPic(), other);
        // The empty text must replace the earlier one. Code that skipped empty remarks would still
        // show "Hot joint, phase L2".
        QVERIFY(remark->remark().isEmpty());
        QCOMPARE(fixture.page->currentRadiometricCell(), other);
        // The linked one again refreshes it.
        second.setRemark("Added later");
        // The picture was changed without any notice, so only a fresh read shows the new text. An
        // early return for an entry that is already linked would leave the remark empty.
        panel->onRelatePicSelected(otherEntry);
        QCOMPARE(remark->remark(), QStringLiteral("Added later"));
        // An entry without a cell changes nothing.
        panel->onRelatePicSelected(7);
        QCOMPARE(remark->linkedPic(), other);

        // Its grid cell cannot be picked: no text editor, no edit.
        remark->setSelected(true);
        // The remark is selected first, so the press fails to open the editor because of the kind
        // of cell and not for lack of a selection.
        pressGridCell(fixture.scene, remark);
        QVERIFY(!panel->textEditWidget()->isVisible());
        QVERIFY(panel->sizeWidget()->isVisible());
        // Even a finished edit sent straight to the panel must not overwrite the text taken from
        // the picture.
        emit panel->textEditWidget()->signalEditFinished(QStringLiteral("typed"));
        QCOMPARE(remark->remark(), QStringLiteral("Added later"));

        // Rebuilt, the selector lists each picture once.
        container.setConfigUI(panel);
        // Entries added to the old ones instead of replacing them would give 4.
        QCOMPARE(panel->picSelectWidget()->count(), 2);
        container.setConfigUI(nullptr);
        // Without its page the panel relinks nothing.
        panel->setPage(nullptr);
        container.setConfigUI(panel);
        // The entries come from the page, so without one the list is empty. Index 0 then has no
        // cell behind it, and the remark must keep its link.
        QCOMPARE(panel->picSelectWidget()->count(), 0);
        panel->onRelatePicSelected(0);
        QCOMPARE(remark->linkedPic(), other);
        container.setConfigUI(nullptr);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestReportNotePanels)

#include "tst_report_note_panels.moc"
