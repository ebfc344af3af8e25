/*
 * Asks for a library name and a parent folder, and gets the combined folder ready on disk before
 * the dialog closes. Edits in either field switch the confirm button by a cheap test for empty
 * text; the disk is looked at in accept, which keeps the dialog open and shows a tooltip when a
 * check fails. accept also records the outermost folder it had to create. removeCreatedFolders
 * uses that record to undo the work, and as it rebuilds the path from the fields, they must not
 * change in between.
 */
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"

#include "app/TServer.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/LocalPathRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace Ovrana {

namespace {

constexpr int DialogWidth = 529;
// The least height; wrapped texts may ask for more.
constexpr int DialogHeight = 285;
constexpr int FieldWidth = 240;
constexpr int HintGap = 12;

// Without a TServer instance the tips text gets the Qt application name instead.
QString productName()
{
    if (TServer *server = TServer::instance())
        return server->productName();
    return QCoreApplication::applicationName();
}

// The user's pictures folder; the home folder where it was never made.
QString defaultParentFolder()
{
    // Qt may return an empty string or a folder that does not exist, so both are tested before the
    // path is offered.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

} // namespace

CreateMaterialLibDlg::CreateMaterialLibDlg(QWidget *parent)
    : CBaseDialogWithBottom(parent)
{
    initLibraryTabResources();
    setupUi(GetSetUpUiWidget());
    initUi();
    // Connected after initUi, so filling the fields there does not run the slot; initUi disables
    // the button itself. Both fields share one slot, which rereads both and ignores its argument.
    connect(ui.NameEdit, &QLineEdit::textChanged, this, &CreateMaterialLibDlg::onNameEditTextChanged);
    connect(ui.PathEdit->GetPathSelEdit(), &QLineEdit::textChanged, this,
            &CreateMaterialLibDlg::onNameEditTextChanged);
}

void CreateMaterialLibDlg::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CreateMaterialLibDlg"));
    ui.gridLayout_3 = new QGridLayout(form);
    ui.gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    ui.gridLayout_3->setSpacing(0);
    // Room under the hint, so it never sits on the confirm bar's top rule.
    ui.gridLayout_3->setContentsMargins(12, 0, 12, HintGap);

    ui.verticalLayout = new QVBoxLayout();
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(3);
    ui.horizontalLayout = new QHBoxLayout();
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.TitleLabel = new TesselControl::CLabel(form);
    ui.TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    ui.TitleLabel->setFixedHeight(36);
    ui.horizontalLayout->addWidget(ui.TitleLabel);
    ui.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.verticalLayout->addLayout(ui.horizontalLayout);

    ui.gridLayout_2 = new QGridLayout();
    ui.gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    ui.gridLayout_2->setHorizontalSpacing(6);
    ui.gridLayout_2->setVerticalSpacing(0);
    ui.IconLabel = new TesselControl::CLabel(form);
    ui.IconLabel->setObjectName(QStringLiteral("IconLabel"));
    ui.IconLabel->setFixedSize(24, 24);
    ui.gridLayout_2->addWidget(ui.IconLabel, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Takes up spare height under the icon. The tips text spans both rows, so a long text does not
    // pull the icon down from its first line.
    ui.gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    ui.TipsLabel = new TesselControl::CLabel(form);
    ui.TipsLabel->setObjectName(QStringLiteral("TipsLabel"));
    ui.TipsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.TipsLabel->setWordWrap(true);
    ui.gridLayout_2->addWidget(ui.TipsLabel, 0, 1, 2, 1);
    // The text takes the width; the icon column stays as narrow as the icon.
    ui.gridLayout_2->setColumnStretch(1, 1);
    ui.verticalLayout->addLayout(ui.gridLayout_2);
    ui.gridLayout_3->addLayout(ui.verticalLayout, 0, 0, 1, 3);

    // This spacer and its twin in column 2 expand alike, which keeps the fixed-width fields
    // centred.
    ui.gridLayout_3->addItem(new QSpacerItem(75, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    ui.gridLayout = new QGridLayout();
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    ui.gridLayout->setSpacing(6);
    ui.NameLabel = new TesselControl::CLabel(form);
    ui.NameLabel->setObjectName(QStringLiteral("NameLabel"));
    ui.NameLabel->setFixedHeight(32);
    ui.NameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.gridLayout->addWidget(ui.NameLabel, 0, 0);
    ui.NameEdit = new TesselControl::CLineEdit(form);
    ui.NameEdit->setObjectName(QStringLiteral("NameEdit"));
    ui.NameEdit->setFixedSize(FieldWidth, 32);
    ui.gridLayout->addWidget(ui.NameEdit, 0, 1);
    ui.PositionLabel = new TesselControl::CLabel(form);
    ui.PositionLabel->setObjectName(QStringLiteral("PositionLabel"));
    ui.PositionLabel->setFixedHeight(32);
    ui.PositionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.gridLayout->addWidget(ui.PositionLabel, 1, 0);
    ui.PathEdit = new TesselControl::CPathFrame(form);
    ui.PathEdit->setObjectName(QStringLiteral("PathEdit"));
    ui.PathEdit->setFixedSize(FieldWidth, 32);
    ui.gridLayout->addWidget(ui.PathEdit, 1, 1);
    ui.PathTipLabel = new TesselControl::CLabel(form);
    ui.PathTipLabel->setObjectName(QStringLiteral("PathTipLabel"));
    ui.PathTipLabel->setWordWrap(true);
    // As wide as the fields above it: it wraps there, and its height
    // follows from that width alone.
    ui.PathTipLabel->setFixedWidth(FieldWidth);
    ui.gridLayout->addWidget(ui.PathTipLabel, 2, 1);
    ui.gridLayout_3->addLayout(ui.gridLayout, 1, 1);
    ui.gridLayout_3->addItem(new QSpacerItem(75, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    form->setWindowTitle(QCoreApplication::translate("CreateMaterialLibDlg", "CreateMaterialLibDlg"));
}

void CreateMaterialLibDlg::initUi()
{
    HideTitle();
    setFixedSize(DialogWidth, DialogHeight);
    SetCancelBtnVisible(false);
    SetConfirmBtnText(tr("DetermineYTtNUlSLQD"));
    GetConfirmBtn()->setToolTip(QString());
    GetConfirmBtn()->setEnabled(false);
    setBtnLayout(412, 12, 20, 12);

    ui.TitleLabel->SetText(tr("PleaseCreateTheReposVZUKTdJA"));
    ui.TitleLabel->setToolTip(QString());
    ui.IconLabel->setPixmap(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_info.svg")).pixmap(24, 24));
    const QString product = productName();
    // The two-argument form of arg fills both places in one pass, so a "%" sequence inside the
    // product name is not expanded again.
    ui.TipsLabel->SetText(tr("QuicklyGeneratesACopmegIYLXc").arg(product, product));
    ui.TipsLabel->setWordWrap(true);
    ui.TipsLabel->setToolTip(QString());

    ui.NameLabel->SetText(tr("Name"));
    ui.NameLabel->setToolTip(QString());
    ui.PositionLabel->SetText(tr("LocationSLYKJQ8Q"));
    ui.PositionLabel->setToolTip(QString());
    ui.NameEdit->clear();
    ui.NameEdit->setPlaceholder(tr("PleaseEnterName"));

    const QString folder = QDir::toNativeSeparators(defaultParentFolder());
    ui.PathEdit->SetDirectory(folder);
    ui.PathEdit->GetPathSelBtn()->setFixedSize(32, 32);
    ui.PathEdit->SetFileMode(QFileDialog::Directory);

    ui.PathTipLabel->SetText(QLatin1Char('(') + tr("CDiskOrDesktopIsNotReJBpkQX") + QLatin1Char(')'));
    ui.PathTipLabel->setWordWrap(true);

    // The name must match the pattern that MaterialDelegate supplies for renaming. The edit is the
    // validator's parent and deletes it.
    ui.NameEdit->setValidator(new QRegExpValidator(
        QRegExp(MaterialDelegate::renamePattern(), Qt::CaseSensitive, QRegExp::RegExp), ui.NameEdit));
    // Has to follow the texts above, as the height is measured from them; a text set later is not
    // measured again.
    fitHeightToTexts();
}

void CreateMaterialLibDlg::fitHeightToTexts()
{
    // At the fixed width each wrapped text takes the lines it needs and the
    // dialog grows to hold them: a larger font or a longer wording never
    // runs into the confirm bar.
    ensurePolished();
    // As a minimum, this stops the grid from squeezing the hint below the lines it needs at 240
    // pixels.
    ui.PathTipLabel->setMinimumHeight(ui.PathTipLabel->heightForWidth(FieldWidth));
    // Makes the layout take in the new minimum at once, before it is asked for its height.
    if (QLayout *frame = layout())
        frame->activate();
    // Texts that need 310 pixels give a height of 310, while a need of 250 leaves it at 285. Qt's
    // answer of -1, for a height that does not depend on the width, also ends at 285.
    setFixedHeight(std::max(DialogHeight, heightForWidth(DialogWidth)));
}

QString CreateMaterialLibDlg::materialLibName() const
{
    return ui.NameEdit->text();
}

QString CreateMaterialLibDlg::materialLibDir() const
{
    return ui.PathEdit->GetDirectory();
}

QString CreateMaterialLibDlg::materialLibPath() const
{
    // When the folder text is not openable, the raw text with "/" separators stands in, so a
    // caller that needs a usable folder must have passed checkDirectory first. The parent "/data"
    // and the name "Icons" give "/data/Icons".
    QString folder = LocalPathRule::openablePath(materialLibDir());
    if (folder.isEmpty())
        folder = QDir::fromNativeSeparators(materialLibDir());
    // QDir joins "/" and a name without doubling the separator.
    return QDir(folder).absoluteFilePath(materialLibName());
}

void CreateMaterialLibDlg::onNameEditTextChanged(const QString &)
{
    GetConfirmBtn()->setEnabled(!ui.NameEdit->text().isEmpty() && !ui.PathEdit->GetDirectory().isEmpty());
}

void CreateMaterialLibDlg::refuse(QWidget *field, const QString &text)
{
    // The path field is a frame around its own edit, so the focus goes to that inner edit while
    // the tooltip stays at the frame's corner.
    QWidget *focus = field == ui.PathEdit ? ui.PathEdit->GetPathSelEdit() : field;
    focus->setFocus();
    TesselControl::CToolTip::showText(field->mapToGlobal(QPoint(0, 0)), text, field);
}

bool CreateMaterialLibDlg::checkDirectory()
{
    // Absolute folders only: "/" is the root, a doubled separator or a
    // relative path is refused, one trailing "/" is dropped.
    const QString folder = LocalPathRule::openablePath(materialLibDir());
    if (folder.isEmpty() || !QDir(folder).exists()) {
        refuse(ui.PathEdit, tr("ThePathIsInvalid"));
        return false;
    }
    // Writes the checked form back, so materialLibPath, which accept calls later, reads the same
    // folder that was tested here.
    ui.PathEdit->SetDirectory(QDir::toNativeSeparators(folder));
    return true;
}

// Runs from the cheap checks to the ones that touch the disk. A return without the base call
// leaves the dialog open for another try.
void CreateMaterialLibDlg::accept()
{
    if (!checkDirectory())
        return;
    const QString name = materialLibName();
    // Tested again although the button is disabled for an empty name, because accept is a public
    // slot and can be called without the button.
    if (name.isEmpty()) {
        refuse(ui.NameEdit, tr("PleaseEnterName"));
        return;
    }
    // "." and ".." would make the parent folder or its parent the library.
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        refuse(ui.NameEdit, tr("ThePathIsInvalid"));
        return;
    }
    const QString path = materialLibPath();
    const QDir library(path);
    // A folder that is already there is taken if it lists no files or folders. Nothing is recorded
    // for it, since this dialog did not make it.
    if (library.exists()) {
        if (!library.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty()) {
            refuse(ui.NameEdit, tr("TheNewMaterialLibrarqjdvNcjR"));
            return;
        }
        CBaseDialogWithBottom::accept();
        return;
    }
    // The outermost missing folder is what the library adds to the disk.
    QString outermost = path;
    // Must run before mkpath, after which no folder is missing. If "/data" exists and the path is
    // "/data/a/b", the parent "/data/a" is missing and becomes outermost; its parent exists, so
    // the loop stops there.
    while (!QFileInfo::exists(QFileInfo(outermost).absolutePath()))
        outermost = QFileInfo(outermost).absolutePath();
    // mkpath makes missing parents as well. It fails too when a plain file already has this name,
    // since the folder test above does not count files.
    if (!QDir().mkpath(path)) {
        refuse(ui.PathEdit, tr("ThePathIsInvalid"));
        return;
    }
    // Recorded after success, so a failed attempt does not mark a folder as made here.
    m_createdFolder = outermost;
    CBaseDialogWithBottom::accept();
}

void CreateMaterialLibDlg::removeCreatedFolders()
{
    if (m_createdFolder.isEmpty())
        return;
    // From the library folder outwards; rmdir leaves a folder that is no
    // longer empty.
    QString folder = materialLibPath();
    // The folder is removed before it is compared with the record, so the outermost one goes too
    // and its parent stays. With "/data/a" recorded and the path "/data/a/b", first "b" and then
    // "a" are removed, and "/data" is kept. A folder that cannot be removed ends the walk.
    while (folder.startsWith(m_createdFolder) && QDir().rmdir(folder) && folder != m_createdFolder)
        folder = QFileInfo(folder).absolutePath();
    // Makes a second call do nothing.
    m_createdFolder.clear();
}

} // namespace Ovrana
