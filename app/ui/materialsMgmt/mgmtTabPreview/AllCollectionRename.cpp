/*
 * Renames the library folder on disk from a small dialog that starts with the given name in its
 * field. Confirming runs a chain of checks: an empty name or a taken one is refused with a tip and
 * the dialog stays open, while an unchanged name just closes it. After a successful rename the new
 * path is announced and the dialog closes. The path setting is read at confirmation and not
 * written here.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"

#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegExpValidator>
#include <QSpacerItem>

namespace Ovrana {

AllCollectionRename::AllCollectionRename(const QString &name, QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , m_initialName(name)
{
    setupUi(GetSetUpUiWidget());

    setFixedSize(400, 200);
    SetYesAndNoText(tr("ConfirmVRJ8P15E"), tr("UndoMerge"));
    SetCloseBtnVisible(true);
    setBtnLayout(0, 0, 24, 24);
    SetTitle(tr("Rename"));

    ui.ShowLabel->SetText(m_initialName + tr("Rename"));
    ui.NameEdit->setAlignment(Qt::AlignLeft);
    ui.NameEdit->setText(m_initialName);
    ui.NameEdit->setToolTip(m_initialName);

    // Putting the button into the field's layout makes it a child of the field, so the dialog
    // given here is only its first parent.
    ui.ClearButton = addClearButton(ui.NameEdit, this);
    connect(ui.ClearButton, &QPushButton::clicked, this, &AllCollectionRename::onClearInput);
    ui.NameEdit->setValidator(new QRegExpValidator(
        QRegExp(MaterialDelegate::renamePattern(), Qt::CaseSensitive, QRegExp::RegExp), ui.NameEdit));
}

AllCollectionRename::~AllCollectionRename() = default;

void AllCollectionRename::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("AllCollectionRename"));
    form->resize(400, 300);
    ui.gridLayout = new QGridLayout(form);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.gridLayout->setSpacing(6);
    ui.gridLayout->setContentsMargins(11, 11, 11, 11);
    ui.gridLayout->addItem(new QSpacerItem(20, 115, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    ui.gridLayout->addItem(new QSpacerItem(97, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    ui.horizontalLayout = new QHBoxLayout();
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(6);
    ui.ShowLabel = new TesselControl::CLabel(form);
    ui.ShowLabel->setObjectName(QStringLiteral("ShowLabel"));
    ui.ShowLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui.ShowLabel->setFixedHeight(32);
    ui.horizontalLayout->addWidget(ui.ShowLabel);
    ui.NameEdit = new TesselControl::CLineEdit(form);
    ui.NameEdit->setObjectName(QStringLiteral("NameEdit"));
    ui.horizontalLayout->addWidget(ui.NameEdit);
    ui.gridLayout->addLayout(ui.horizontalLayout, 1, 1);
    ui.gridLayout->addItem(new QSpacerItem(96, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    ui.gridLayout->addItem(new QSpacerItem(20, 115, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    form->setWindowTitle(QCoreApplication::translate("AllCollectionRename", "AllCollectionRename"));
}

QString AllCollectionRename::newName() const
{
    return ui.NameEdit->text();
}

void AllCollectionRename::onClearInput()
{
    ui.NameEdit->clear();
    ui.NameEdit->setFocus();
}

// Only informs: the caller must return afterwards without the base accept(), which is what keeps
// the dialog open for another try.
void AllCollectionRename::refuse(const QString &text)
{
    ui.NameEdit->setFocus();
    TesselControl::CToolTip::showText(ui.NameEdit->mapToGlobal(QPoint(0, 0)), text, nullptr);
}

void AllCollectionRename::accept()
{
    const QString name = ui.NameEdit->text();
    if (name.isEmpty()) {
        refuse(tr("NameCanNotBeEmpty"));
        return;
    }
    // Must come before the existence test, which would find the folder itself and refuse its own
    // unchanged name.
    if (name == m_initialName) {
        CBaseDialogWithBottom::accept();
        return;
    }
    const QString path = LocationsSetting().managePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With a managed path of D:\Pictures\Lib and the name New this gives D:/Pictures/New:
    // everything up to the last slash is kept. Backslashes are converted beforehand so that the
    // search finds it.
    const QString newPath = path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + name;
    // exists() is true for a file as well as a folder, so either one blocks the name.
    if (QFileInfo::exists(newPath)) {
        refuse(tr("TheNameAlreadyExists"));
        return;
    }
    // A rename can still fail, for example while the folder is in use; the signal is then not
    // sent.
    if (!QFile::rename(path, newPath)) {
        refuse(tr("RenameFailedjTPJxaxxtS"));
        return;
    }
    // Sent before closing, so directly connected receivers finish while the dialog is still open.
    emit signalAllCollectionRenamed(newPath);
    CBaseDialogWithBottom::accept();
}

} // namespace Ovrana
