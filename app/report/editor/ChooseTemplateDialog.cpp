/*
 * Asks which cover and which content template a report should use, and whether to add a summary,
 * an appendix and a remembered choice. The caller supplies two item models and a stored choice
 * through setModels, runs the dialog, and reads the outcome back with choice(), which takes it
 * from the widgets at that moment. Templates are identified by their item text, which is also the
 * base name of their files on disk. Optionally the content list gets a menu to rename or delete an
 * entry, and ticking the remember box asks for confirmation.
 */
#include "app/report/editor/ChooseTemplateDialog.h"

#include "app/report/editor/TemplateViewDelegate.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

TesselControl::CLabel *formLabel(QWidget *form, const char *name)
{
    auto *label = new TesselControl::CLabel(form);
    label->setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setSizePolicy(policy);
    label->setMinimumSize(50, 16);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A label column of the grid: the list's label on top, the box's at the bottom.
QVBoxLayout *labelColumn(const char *name, QWidget *top, QWidget *bottom)
{
    auto *column = new QVBoxLayout();
    column->setObjectName(QString::fromLatin1(name));
    column->setSpacing(14);
    column->setContentsMargins(0, 0, 0, 3);
    column->addWidget(top);
    // The stretching spacer keeps the upper label level with the list and the lower one level with
    // the check box in the neighbouring column.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(bottom);
    return column;
}

QListView *formList(QWidget *form, const char *name, const QSize &minimum)
{
    auto *list = new QListView(form);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumSize(minimum);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clicks and keys never start an edit; renaming starts solely from the explicit edit() call in
    // onShowMenu, which works regardless of these triggers.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Uses the delegate's own preview dimensions, so the two have to change together.
    list->setIconSize(QSize(TemplateViewDelegate::PreviewWidth, TemplateViewDelegate::PreviewHeight));
    list->setMovement(QListView::Static);
    list->setSpacing(9);
    // Switching to icon mode changes only list view properties that were not set before, so the
    // static movement and the spacing above survive.
    list->setViewMode(QListView::IconMode);
    return list;
}

// The one selected index of a list; invalid for none or several.
QModelIndex soleSelection(const QListView *list)
{
    // A view has no selection model before it is given a model.
    const QItemSelectionModel *selection = list->selectionModel();
    if (!selection)
        return {};
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.size() == 1 ? selected.first() : QModelIndex();
}

// Selects the first item of `model` whose text is exactly `text`; false when
// there is none.
bool selectByText(QListView *list, QStandardItemModel *model, const QString &text)
{
    // A stored choice holds names rather than rows, so it is matched by text. The comparison is
    // case-sensitive: "Cover" does not find "cover".
    const QList<QStandardItem *> found = model->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    const QModelIndex index = found.first()->index();
    if (!index.isValid() || !list->selectionModel())
        return false;
    // Selecting and making current are separate steps: the first marks the item, the second moves
    // the keyboard position to it, and NoUpdate keeps that from altering the selection.
    list->selectionModel()->select(index, QItemSelectionModel::Select);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
}

} // namespace

ChooseTemplateDialog::ChooseTemplateDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_delegate(new TemplateViewDelegate(this))
{
    QWidget *form = GetSetUpUiWidget();
    // Creates the lists and buttons that the lines below use, so it has to run before them.
    setupUi(form);
    SetTitle(tr("SelectATemplatekGLqLDTndD"));
    SetCloseBtnVisible(true);
    // The form brings its own confirm and cancel buttons, next to the remember box, in place of
    // the base dialog's bottom bar.
    HideBottom();
    setFixedSize(568, 598);

    // Views do not take ownership of a delegate; both lists share this one, which belongs to the
    // dialog.
    m_coverListview->setItemDelegate(m_delegate);
    m_contentListview->setItemDelegate(m_delegate);
    connect(m_confirmBtn, &QPushButton::clicked, this, &ChooseTemplateDialog::onConfirmBtnClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ChooseTemplateDialog::onCancelBtnClicked);
}

ChooseTemplateDialog::~ChooseTemplateDialog() = default;

void ChooseTemplateDialog::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ChooseTemplateDialog"));
    form->resize(961, 560);

    auto *verticalLayout5 = new QVBoxLayout(form);
    verticalLayout5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout5->setSpacing(47);
    verticalLayout5->setContentsMargins(0, 25, 0, 12);

    // Two rows, cover above content. Column 0 holds the labels, column 1 the list with its check
    // box.
    auto *gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setHorizontalSpacing(9);
    gridLayout->setVerticalSpacing(14);
    gridLayout->setContentsMargins(20, 0, 38, 0);

    m_coverLabel = formLabel(form, "coverLabel");
    m_summaryLabel = formLabel(form, "summaryLabel");
    gridLayout->addLayout(labelColumn("verticalLayout_3", m_coverLabel, m_summaryLabel), 0, 0);

    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(14);
    m_coverListview = formList(form, "coverListview", QSize(390, 119));
    // The cover list has neither scroll bar, unlike the content list, which is taller and turns
    // off just the horizontal one.
    m_coverListview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout->addWidget(m_coverListview);
    m_summaryCheckBox = new QCheckBox(form);
    m_summaryCheckBox->setObjectName(QStringLiteral("summaryCheckBox"));
    m_summaryCheckBox->setIconSize(QSize(16, 16));
    verticalLayout->addWidget(m_summaryCheckBox);
    gridLayout->addLayout(verticalLayout, 0, 1);

    m_contentLabel = formLabel(form, "contentLabel");
    m_appendixLabel = formLabel(form, "appendixLabel");
    gridLayout->addLayout(labelColumn("verticalLayout_4", m_contentLabel, m_appendixLabel), 1, 0);

    auto *verticalLayout2 = new QVBoxLayout();
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(14);
    m_contentListview = formList(form, "contentListview", QSize(390, 240));
    m_contentListview->setSelectionRectVisible(true);
    auto *scrollBars = new TesselControl::CScrollBarDelegate(m_contentListview);
    Q_UNUSED(scrollBars)
    verticalLayout2->addWidget(m_contentListview);
    m_appendixCheckBox = new QCheckBox(form);
    m_appendixCheckBox->setObjectName(QStringLiteral("appendixCheckBox"));
    verticalLayout2->addWidget(m_appendixCheckBox);
    gridLayout->addLayout(verticalLayout2, 1, 1);

    verticalLayout5->addLayout(gridLayout);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(18, 0, 12, 0);
    m_rememberSelCheckbox = new QCheckBox(form);
    m_rememberSelCheckbox->setObjectName(QStringLiteral("rememberSelCheckbox"));
    QFont small = m_rememberSelCheckbox->font();
    small.setPointSize(9);
    m_rememberSelCheckbox->setFont(small);
    horizontalLayout->addWidget(m_rememberSelCheckbox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_confirmBtn = new TesselControl::CPushButton(form);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setFixedSize(96, 32);
    horizontalLayout->addWidget(m_confirmBtn);
    m_cancelBtn = new TesselControl::CPushButton(form);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setFixedSize(96, 32);
    horizontalLayout->addWidget(m_cancelBtn);
    verticalLayout5->addLayout(horizontalLayout);

    form->setWindowTitle(QCoreApplication::translate("ChooseTemplateDialog", "ChooseTemplateDialog"));
    m_coverLabel->setText(QCoreApplication::translate("ChooseTemplateDialog", "TheCoverPagekICbwtNWrg"));
    m_summaryLabel->setText(QCoreApplication::translate("ChooseTemplateDialog", "SummaryPageYqpmBgbduR"));
    m_contentLabel->setText(QCoreApplication::translate("ChooseTemplateDialog", "ContentPageCCPCRbKUtr"));
    m_appendixLabel->setText(QCoreApplication::translate("ChooseTemplateDialog", "TheAppendixOnPageClDleEvaGt"));
    m_rememberSelCheckbox->setText(QCoreApplication::translate("ChooseTemplateDialog", "RememberToChoosevfMifqfTWn"));
    m_confirmBtn->setText(QCoreApplication::translate("ChooseTemplateDialog", "ConfirmEBjopEoo"));
    m_cancelBtn->setText(QCoreApplication::translate("ChooseTemplateDialog", "UndoMerge"));
}

// Without a cover model nothing changes at all. Without a template model the covers are listed,
// but the stored choice is not applied and choice() returns the empty result.
void ChooseTemplateDialog::setModels(QStandardItemModel *coverModel, QStandardItemModel *templateModel,
                                     const ReportTemplateInfo &choice)
{
    if (!coverModel)
        return;
    m_coverListview->setModel(coverModel);
    if (!templateModel)
        return;
    m_contentListview->setModel(templateModel);

    // The content template is looked up only when the stored cover still exists; with the cover
    // gone, neither list gets a selection from here.
    if (selectByText(m_coverListview, coverModel, choice.coverName()))
        selectByText(m_contentListview, templateModel, choice.templateName);
    // The boxes are the user's own choices: a template gone since does not
    // untick them. Filling from the stored choice is no user tick: no
    // remember prompt.
    const QSignalBlocker quiet(m_rememberSelCheckbox);
    m_summaryCheckBox->setChecked(choice.withSummary());
    m_appendixCheckBox->setChecked(choice.withAppendix());
    // The box means "remember", the stored value "ask each time", so it is inverted here and again
    // in choice().
    m_rememberSelCheckbox->setChecked(!choice.askEachTime());
}

ReportTemplateInfo ChooseTemplateDialog::choice() const
{
    // The result for an incomplete dialog. Each field is set explicitly, so no default of
    // ReportTemplateInfo can pass for something the user chose.
    ReportTemplateInfo none;
    none.cover.clear();
    none.templateName.clear();
    none.setWithSummary(false);
    none.setWithAppendix(false);
    none.setAskEachTime(false);

    // Both are null until setModels has supplied the models.
    auto *covers = qobject_cast<QStandardItemModel *>(m_coverListview->model());
    auto *templates = qobject_cast<QStandardItemModel *>(m_contentListview->model());
    if (!covers || !templates)
        return none;
    // An invalid index yields no item, so zero or several selected covers end in the empty result.
    const QStandardItem *cover = covers->itemFromIndex(soleSelection(m_coverListview));
    if (!cover)
        return none;

    // A cover is required, a content template is not. With a cover selected, no template, the
    // summary ticked and the other boxes clear, the result has the cover's name, an empty template
    // name, summary true, appendix false and ask each time true.
    ReportTemplateInfo info;
    info.setCoverName(cover->text());
    const QStandardItem *content = templates->itemFromIndex(soleSelection(m_contentListview));
    info.templateName = content ? content->text() : QString();
    info.setWithSummary(m_summaryCheckBox->isChecked());
    info.setWithAppendix(m_appendixCheckBox->isChecked());
    info.setAskEachTime(!m_rememberSelCheckbox->isChecked());
    return info;
}

void ChooseTemplateDialog::showRememberCheck(bool on)
{
    if (on) {
        m_rememberSelCheckbox->show();
        // UniqueConnection keeps repeated calls from connecting twice, which would ask the user
        // twice for one tick.
        connect(m_rememberSelCheckbox, &QCheckBox::stateChanged, this, &ChooseTemplateDialog::onRememberStateChanged,
                Qt::UniqueConnection);
    } else {
        m_rememberSelCheckbox->hide();
        // Removes every connection from the box to this dialog, so changing it while hidden brings
        // up no prompt.
        disconnect(m_rememberSelCheckbox, nullptr, this, nullptr);
    }
}

// Ticking the box needs a confirmation, unticking does not.
void ChooseTemplateDialog::onRememberStateChanged(int state)
{
    if (state == Qt::Unchecked)
        return;
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogSize(0);
    tip.setDialogModel(4);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(true);
    tip.setContentText(tr("RememberThatTheSelecizMVYcep"));
    // Unticking emits stateChanged again and re-enters this slot, where the check at the top
    // returns at once.
    if (tip.exec() != QDialog::Accepted)
        m_rememberSelCheckbox->setChecked(false);
}

// Passing false changes nothing, so a menu that was enabled earlier stays enabled.
void ChooseTemplateDialog::enableContextMenu(bool on)
{
    if (!on)
        return;
    m_contentListview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_contentListview, &QWidget::customContextMenuRequested, this, &ChooseTemplateDialog::onShowMenu,
            Qt::UniqueConnection);
}

void ChooseTemplateDialog::onShowMenu(const QPoint &pos)
{
    // sender() is null when the slot is called directly rather than by a signal; the content list
    // is used then.
    QListView *list = qobject_cast<QListView *>(sender());
    if (!list)
        list = m_contentListview;
    // The position is in viewport coordinates, which is what indexAt expects; the menu itself
    // opens at the global cursor position.
    const QModelIndex index = list->indexAt(pos);
    if (!list->selectionModel() || !list->selectionModel()->hasSelection() || !index.isValid())
        return;
    // Items the model does not mark as editable get no menu, so they can be neither renamed nor
    // deleted from here.
    if (!(list->model()->flags(index) & Qt::ItemIsEditable))
        return;

    // The menu and the confirmation each run an event loop in which rows may move or vanish. A
    // persistent index follows its row and becomes invalid when the row is removed.
    const QPersistentModelIndex target(index);
    TesselControl::CMenu menu(this);
    QAction *rename = menu.addAction(tr("Rename"));
    QAction *remove = menu.addAction(tr("Delete"));
    // Returns null when the menu is dismissed, and then neither branch runs.
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen == rename)
        list->edit(index);
    else if (chosen == remove)
        deleteTemplate(list, target);
}

void ChooseTemplateDialog::deleteTemplate(QListView *list, const QPersistentModelIndex &row)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogSize(1);
    tip.setDialogModel(4);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(true);
    tip.setContentText(tr("ConfirmDeletingThisTemplate"));
    if (tip.exec() != QDialog::Accepted)
        return;

    // The row may have gone while the tip was open.
    QAbstractItemModel *model = list->model();
    // Also stops when the list has been given another model meanwhile, since the index would then
    // point into the old one.
    if (!model || !row.isValid() || row.model() != model)
        return;
    // The text becomes part of a file path: an empty name would address a bare ".dat", and a slash
    // would lead into another folder.
    const QString name = row.data(Qt::DisplayRole).toString();
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return;
    const QString folder = TemplateViewDelegate::templatesFolderOf(model);
    // The data file goes first, and if it cannot be removed the preview and the row stay, so the
    // list still shows a template that exists. "Monthly" means Monthly.dat, then Monthly.png.
    if (!QFile::remove(folder + name + QStringLiteral(".dat")))
        return;
    // The result is not checked, so a template without a preview image is still taken off the
    // list.
    QFile::remove(folder + name + QStringLiteral(".png"));
    model->removeRow(row.row(), row.parent());
}

void ChooseTemplateDialog::onConfirmBtnClicked()
{
    // Closing leaves the models and selections in place, so choice() can be read after exec()
    // returns.
    done(QDialog::Accepted);
}

void ChooseTemplateDialog::onCancelBtnClicked()
{
    done(QDialog::Rejected);
}

} // namespace Ovrana
