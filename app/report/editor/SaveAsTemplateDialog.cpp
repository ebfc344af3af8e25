/*
 * Takes a title for a new report template and lists the existing ones from a shared item model
 * that setTemplateModel supplies. accept() puts the typed title through a chain of checks and,
 * once they pass, appends a row to that model and keeps the title for templateName(). The context
 * menu works on the same model: Rename opens the view's in-place editor, and Delete removes the
 * template's data file before its row. Paths are built as folder, title and ".dat" joined
 * together, so the folder string has to end with a slash and the title has to be fit for a file
 * name.
 */
#include "app/report/editor/SaveAsTemplateDialog.h"

#include "app/report/editor/TemplateViewDelegate.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CRegExpValidator.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileReplacement.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListView>
#include <QSpacerItem>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Counted in UTF-16 units, as QString::size() does; the validator and accept() share this limit.
constexpr int kMaxNameLength = 64;
// One size for the thumbnail label, the scaled pixmap and the list icons, so the picture shown
// beside the name can serve unchanged as the icon of the new row.
const QSize kThumbnailSize(56, 70);

} // namespace

SaveAsTemplateDialog::SaveAsTemplateDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_templatesFolder(LocationsSetting::reportTemplatesFolder())
{
    // Has to come first: it creates the name edit and the list view that the lines below
    // dereference.
    buildForm();
    setFixedSize(450, 487);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("Save"));
    SetCancelBtnText(tr("UndoMerge"));
    SetTitle(tr("SaveAsATemplateVJKEhjUUWj"));

    // The leading ^ negates the class, so the expression matches one character that is not
    // allowed. accept() builds the same pattern; change both together.
    m_nameEdit->setValidator(new TesselControl::CRegExpValidator(
        kMaxNameLength, QStringLiteral("[^%1]").arg(allowedNameCharacters()), m_nameEdit));
    m_nameEdit->setFocus();

    m_templateView->setItemDelegate(new TemplateViewDelegate(this));
    new TesselControl::CScrollBarDelegate(m_templateView);
    // With this policy the view emits customContextMenuRequested; under the default policy
    // onShowMenu would not be called.
    m_templateView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_templateView, &QListView::customContextMenuRequested, this, &SaveAsTemplateDialog::onShowMenu);
}

// Made to be put inside square brackets: "[^%1]" becomes "[^A-Za-z0-9...]". The hyphen before the
// underscore is escaped, since a bare one there would form a range, and the ^ is literal because
// it does not stand first in the class. Slash and backslash are absent, so a title adds no
// directory level to the path built from it.
QString SaveAsTemplateDialog::allowedNameCharacters()
{
    return QStringLiteral("A-Za-z0-9\\x{4E00}-\\x{9FA5}.()!%{}#$\\-_^~@ ");
}

// The outer layout stacks two parts: the thumbnail beside the name column, then the list with its
// label. The labels, the edit and the view are children of the content widget and are deleted with
// it, so the member pointers own nothing.
void SaveAsTemplateDialog::buildForm()
{
    QWidget *content = GetSetUpUiWidget();
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("SaveAsTemplateDialog"));
    content->resize(788, 561);

    auto *outer = new QVBoxLayout(content);
    outer->setObjectName(QStringLiteral("verticalLayout_3"));
    outer->setSpacing(30);
    outer->setContentsMargins(40, 24, 28, 17);

    auto *head = new QHBoxLayout;
    head->setObjectName(QStringLiteral("horizontalLayout"));
    head->setSpacing(6);
    m_thumbnailLabel = new TesselControl::CLabel(content);
    m_thumbnailLabel->setObjectName(QStringLiteral("currentThumbnailLabel"));
    m_thumbnailLabel->setMinimumSize(kThumbnailSize);
    m_thumbnailLabel->setMaximumSize(kThumbnailSize);
    head->addWidget(m_thumbnailLabel);

    auto *nameColumn = new QVBoxLayout;
    nameColumn->setObjectName(QStringLiteral("verticalLayout"));
    nameColumn->setSpacing(9);
    // Takes up the spare height of the column, which keeps the name label and the edit at its
    // bottom, next to the lower part of the thumbnail.
    nameColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *nameLabel = new TesselControl::CLabel(content);
    nameLabel->setObjectName(QStringLiteral("templateNameLabel"));
    nameLabel->setMinimumSize(0, 20);
    nameColumn->addWidget(nameLabel);
    m_nameEdit = new TesselControl::CLineEdit(content);
    m_nameEdit->setObjectName(QStringLiteral("templateNameEdt"));
    m_nameEdit->setMinimumSize(304, 32);
    nameColumn->addWidget(m_nameEdit);
    head->addLayout(nameColumn);
    outer->addLayout(head);

    auto *listColumn = new QVBoxLayout;
    listColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    listColumn->setSpacing(3);
    auto *listLabel = new TesselControl::CLabel(content);
    listLabel->setObjectName(QStringLiteral("existTemplateLabel"));
    listLabel->setMinimumSize(0, 20);
    listColumn->addWidget(listLabel);
    m_templateView = new QListView(content);
    m_templateView->setObjectName(QStringLiteral("templateView"));
    m_templateView->setMinimumSize(370, 218);
    // Double click and keys open no editor; renaming starts only from the explicit edit() call in
    // onShowMenu, which checks first that the item is editable.
    m_templateView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templateView->setIconSize(kThumbnailSize);
    // Set explicitly, because icon mode would otherwise bring its own default of items the user
    // can drag about.
    m_templateView->setMovement(QListView::Static);
    m_templateView->setSpacing(6);
    m_templateView->setViewMode(QListView::IconMode);
    listColumn->addWidget(m_templateView);
    outer->addLayout(listColumn);

    content->setWindowTitle(QCoreApplication::translate("SaveAsTemplateDialog", "SaveAsTemplateDialog"));
    nameLabel->setText(QCoreApplication::translate("SaveAsTemplateDialog", "Name"));
    listLabel->setText(QCoreApplication::translate("SaveAsTemplateDialog", "CurrentTemplateswPYhufehKN"));
}

// The view does not take ownership. accept() and the menu cast the view's model back to
// QStandardItemModel, and without a model accept() does nothing.
void SaveAsTemplateDialog::setTemplateModel(QStandardItemModel *model)
{
    m_templateView->setModel(model);
}

// Stretches without keeping proportions: a 1120 x 700 picture also ends up as 56 x 70. A null
// pixmap stays null, and accept() then gives the new row no icon.
void SaveAsTemplateDialog::setThumbnail(const QPixmap &pixmap)
{
    m_thumbnailLabel->setPixmap(pixmap.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// On Windows "C:\Reports" becomes "C:/Reports/". An empty folder stays empty; adding the slash
// there would turn it into the file system's root.
void SaveAsTemplateDialog::setTemplatesFolder(const QString &folder)
{
    m_templatesFolder = QDir::fromNativeSeparators(folder);
    if (!m_templatesFolder.isEmpty() && !m_templatesFolder.endsWith(QLatin1Char('/')))
        m_templatesFolder += QLatin1Char('/');
}

// A failed check returns before QDialog::accept(), so the dialog stays open with the typed text.
// The replacement check on the file comes last, so it is reached only by a title that would
// otherwise be taken.
void SaveAsTemplateDialog::accept()
{
    auto *model = qobject_cast<QStandardItemModel *>(m_templateView->model());
    if (!model)
        return;
    // Counts the rows before the new one is added: with 15 rows the new template becomes the 16th,
    // with 16 it is refused.
    if (model->rowCount() >= MaxTemplates) {
        TesselControl::CModalTipDialog tip(this);
        tip.setDialogSize(TesselControl::CModalTipDialog::NormalSize);
        tip.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
        tip.setContentTitle(tr("TheNumberOfTemplatesjKlwLBni"));
        tip.setContentText(tr("TheNumberOfTemplatesaRCIgcNe"));
        tip.exec();
        return;
    }
    // The trimmed title is the one checked, listed and returned: "  Daily " becomes "Daily", and a
    // title of blanks alone counts as empty.
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        m_nameEdit->setFocus();
        TesselControl::CToolTip::showText(m_nameEdit->mapToGlobal(QPoint(0, 15)), tr("CannotBeEmpty"), m_nameEdit);
        return;
    }
    // The validator keeps typed names within the rule; a name set from code
    // is held to it here, since it becomes a file name.
    if (name.size() > kMaxNameLength
        || name.contains(QRegularExpression(QStringLiteral("[^%1]").arg(allowedNameCharacters())))) {
        m_nameEdit->setFocus();
        return;
    }
    // Compares letter for letter: with "Daily" in the list, "daily" passes here and goes on to the
    // checks on files below.
    if (!model->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        refuseName(tr("NameDuplicatePleaseRvmrNaOjy"));
        return;
    }
    // Its files would be replaced by the shipped template's at the next
    // start, whatever title the list shows for that one.
    if (TemplateViewDelegate::takesShippedFile(model, name)) {
        refuseName(tr("TheName%1BelongsToAShippedTemplate").arg(name));
        return;
    }
    // A file of that title the list does not show (one that letter case
    // alone tells apart, or one not read as a template) is the user's too.
    if (!FileReplacement::allowed(this, {m_templatesFolder + name + QStringLiteral(".dat")}))
        return;
    auto *item = new QStandardItem(name);
    item->setToolTip(name);
    item->setSizeHint(QSize(56, 94));
    // onShowMenu offers Rename and Delete only for editable items, so this flag is what marks the
    // row as one the user may manage.
    item->setEditable(true);
    const QPixmap thumbnail = m_thumbnailLabel->pixmap(Qt::ReturnByValue);
    if (!thumbnail.isNull())
        item->setIcon(QIcon(thumbnail));
    // The model owns the item from here on.
    model->appendRow(item);
    // Stored before QDialog::accept(), whose signals may lead a receiver to read templateName().
    m_templateName = name;
    QDialog::accept();
}

void SaveAsTemplateDialog::refuseName(const QString &text)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogSize(TesselControl::CModalTipDialog::NormalSize);
    tip.setDialogModel(TesselControl::CModalTipDialog::TextModel);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(false);
    tip.setContentText(text);
    tip.exec();
}

// The position is in viewport coordinates, which is what indexAt() expects. The menu opens only
// over an editable item while the view has a selection. A direct call has no sender and falls back
// to the dialog's own list.
void SaveAsTemplateDialog::onShowMenu(const QPoint &pos)
{
    auto *view = qobject_cast<QListView *>(sender());
    if (!view)
        view = m_templateView;
    const QModelIndex index = view->indexAt(pos);
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    if (!view->selectionModel() || !view->selectionModel()->hasSelection() || !index.isValid() || !model)
        return;
    QStandardItem *item = model->itemFromIndex(index);
    if (!item || !item->isEditable())
        return;
    TesselControl::CMenu menu(this);
    QAction *rename = menu.addAction(tr("Rename"));
    QAction *remove = menu.addAction(tr("Delete"));
    QAction *chosen = TesselControl::runMenu(&menu, QCursor::pos());
    if (chosen == rename)
        view->edit(index);
    else if (chosen == remove)
        deleteTemplate(QPersistentModelIndex(index));
}

// The row is removed only after its file is gone, so a template whose file cannot be deleted stays
// listed.
void SaveAsTemplateDialog::deleteTemplate(const QModelIndex &index)
{
    TesselControl::CModalTipDialog ask(this);
    ask.setDialogSize(TesselControl::CModalTipDialog::NormalSize);
    ask.setDialogModel(TesselControl::CModalTipDialog::TextModel);
    ask.SetConfirmBtnVisible(true);
    ask.SetCancelBtnVisible(true);
    ask.setContentText(tr("ConfirmDeletingThisTemplate"));
    // exec() runs an event loop in which the model may change. The persistent index follows its
    // row, and turns invalid if the row is removed meanwhile.
    const QPersistentModelIndex kept(index);
    if (ask.exec() != QDialog::Accepted || !kept.isValid())
        return;
    auto *model = qobject_cast<QStandardItemModel *>(m_templateView->model());
    QStandardItem *item = model ? model->itemFromIndex(kept) : nullptr;
    if (!item)
        return;
    // The preview stays; only the data makes a template.
    if (QFile::remove(m_templatesFolder + item->text() + QStringLiteral(".dat")))
        model->removeRow(kept.row(), kept.parent());
}

} // namespace Ovrana
