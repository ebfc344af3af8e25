// The widget layer's gallery: tip and bottom-bar dialogs, a combo box's drop
// list with a disabled entry, switches, the colour-tag popup and the busy
// overlay at one of three steps.
#include "ScreenshotRegistry.h"

#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CDropListView.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CSwitchControl.h"
#include "platform/tesselcontrol/TesselGui.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A dialog drawn inside the gallery instead of as a window of its own.
QWidget *embedded(QDialog *dialog)
{
    // The plain Qt::Widget type replaces the dialog's own window type and hints, so it can take a
    // place in a layout like any other child.
    dialog->setWindowFlags(Qt::Widget);
    // Lets the style sheet paint the dialog's background now that it is a child widget rather than
    // a window.
    dialog->setAttribute(Qt::WA_StyledBackground);
    return dialog;
}

// Moves content out of its old parent into a new box under the caption and returns the box for the
// caller to lay out. Ownership runs from parent to box to content, so widgets created below
// without a parent are freed with the gallery.
QWidget *captioned(const QString &caption, QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    auto *label = new QLabel(caption, box);
    label->setStyleSheet(QStringLiteral("color:#8a93a3;"));
    column->addWidget(label);
    content->setParent(box);
    // The alignment keeps the content at its own size in the corner; without it the layout would
    // stretch it to the width of the grid cell.
    column->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes the spare height when a neighbour in the same grid row is taller, so
    // caption and content stay together at the top.
    column->addStretch(1);
    return box;
}

} // namespace

// The static object hands over a name and a captureless function that runs only when it is called.
// The function builds its own QApplication, never enters the event loop, and returns the exit
// code: 0 when the picture was saved, 1 otherwise.
static ScreenshotRegistration widgetsShot("widgets_gallery", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QString sheet;
    // The style sheet text comes back through the second argument, so this call has to precede
    // setStyleSheet. With the variable unset, the path starts at /rcc.
    TesselControl::InitResource(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/rcc/guiresourceDark.rcc"),
                                sheet, false);
    // Set before any widget exists, so the sizes computed below already take the style into
    // account.
    app.setStyleSheet(sheet);

    // Declared after the application object and therefore destroyed before it, as Qt requires of
    // widgets.
    QWidget gallery;
    gallery.setWindowTitle(QStringLiteral("Widget layer"));
    auto *grid = new QGridLayout(&gallery);
    grid->setSpacing(12);

    auto *tip = new TesselControl::CModalTipDialog;
    tip->setCloseBtnVisible(true);
    tip->setDialogSize(TesselControl::CModalTipDialog::NormalSize);
    tip->setDialogModel(TesselControl::CModalTipDialog::WarningModel);
    tip->setContentTitle(QStringLiteral("Caution"));
    tip->setContentText(QStringLiteral("Unsaved data will be lost. Quit anyway?"));
    tip->SetYesAndNoText(QStringLiteral("Yes"), QStringLiteral("No"));
    grid->addWidget(captioned(QStringLiteral("CModalTipDialog, model 2"), embedded(tip), &gallery), 0, 0);

    auto *form = new TesselControl::CBaseDialogWithBottom;
    form->SetTitle(QStringLiteral("Image adjustment"));
    form->SetCloseBtnVisible(true);
    form->SetYesAndNoText(QStringLiteral("Confirm"), QStringLiteral("Cancel"));
    form->NewCustomBtn(QStringLiteral("Preview"));
    form->setBtnLayout(12, 12, 12, 12);
    // The row is laid out in the widget the form provides for content, not on the form itself, so
    // the title and button bar keep their own arrangement.
    auto *formRow = new QHBoxLayout(form->GetSetUpUiWidget());
    formRow->setContentsMargins(16, 8, 16, 8);
    formRow->addWidget(new QLabel(QStringLiteral("Brightness"), form->GetSetUpUiWidget()));
    formRow->addWidget(new QLabel(QStringLiteral("50"), form->GetSetUpUiWidget()));
    form->setFixedWidth(420);
    grid->addWidget(captioned(QStringLiteral("CBaseDialogWithBottom, custom button"), embedded(form), &gallery), 0, 1);

    auto *comboBox = new QWidget;
    auto *comboColumn = new QVBoxLayout(comboBox);
    comboColumn->setContentsMargins(0, 0, 0, 0);
    auto *combo = new TesselControl::CComboBox(comboBox);
    combo->AddItem(QStringLiteral("Maximum above"), QStringLiteral("Alarm when the maximum is above"));
    combo->AddItem(QStringLiteral("Minimum below"));
    combo->AddItem(QStringLiteral("Difference above"), QStringLiteral("Not for point rules"));
    combo->AddItem(QStringLiteral("Average above"));
    // Entries count from zero, so 2 is "Difference above", the third entry named in the caption.
    combo->setItemEnable(2, false);
    combo->setFixedWidth(220);
    // The drop list as it opens, drawn in place.
    auto *list = new TesselControl::CDropListView(comboBox);
    // The list reads the combo box's own model, so the four entries are not entered a second time.
    list->setModel(combo->model());
    list->setItemHeight(28);
    // Four rows of 28 pixels make 112, and 4 more give a height of 116, so no row is cut off.
    list->setFixedSize(220, 4 * 28 + 4);
    list->setCurrentIndex(combo->model()->index(1, 0));
    comboColumn->addWidget(combo);
    comboColumn->addWidget(list);
    grid->addWidget(captioned(QStringLiteral("CComboBox, entry 3 disabled"), comboBox, &gallery), 1, 0);

    auto *switches = new QWidget;
    auto *switchRow = new QHBoxLayout(switches);
    switchRow->setContentsMargins(0, 0, 0, 0);
    auto *on = new TesselControl::CSwitchControl(switches);
    on->setToggle(true);
    // Left untouched, so it shows the state a new switch starts in.
    auto *off = new TesselControl::CSwitchControl(switches);
    switchRow->addWidget(new QLabel(QStringLiteral("On"), switches));
    switchRow->addWidget(on);
    switchRow->addSpacing(24);
    switchRow->addWidget(new QLabel(QStringLiteral("Off"), switches));
    switchRow->addWidget(off);
    // Stacks two captioned boxes in one grid cell.
    auto *tagBox = new QWidget;
    auto *tagColumn = new QVBoxLayout(tagBox);
    tagColumn->setContentsMargins(0, 0, 0, 0);
    tagColumn->addWidget(captioned(QStringLiteral("CSwitchControl"), switches, tagBox));
    tagColumn->addWidget(captioned(QStringLiteral("ColorTagOperate"), new Ovrana::ColorTagOperate, tagBox));
    grid->addWidget(tagBox, 1, 1);

    auto *covered = new QWidget;
    covered->setFixedSize(520, 220);
    auto *coveredLayout = new QVBoxLayout(covered);
    for (const char *line : {"IR_0001.jpg   36.2 C", "IR_0002.jpg   41.8 C", "IR_0003.jpg   29.4 C"})
        coveredLayout->addWidget(new QLabel(QString::fromLatin1(line), covered));
    // The overlay is a child of the covered widget but is not in its layout, so it can lie across
    // the three labels instead of taking a row below them.
    auto *overlay = new Ovrana::ProgressWidget(covered);
    grid->addWidget(captioned(QStringLiteral("ProgressWidget, 1 of 3"), covered, &gallery), 2, 0, 1, 2);

    // Showing the gallery first settles the layout, so the overlay comes up over a parent that is
    // already placed and visible.
    gallery.show();
    // The total comes before the progress, so that step 1 is counted against 3.
    overlay->setTotal(3);
    overlay->setText(QStringLiteral("Parsing"));
    overlay->showOverParent();
    overlay->setProgress(1);
    return saveWidgetShot(&gallery, out) ? 0 : 1;
});
