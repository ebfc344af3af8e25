/*
 * Asks for the kind of export, a base file name and a folder, and offers the resulting paths to
 * the caller. The two name labels hold the real output names: typing a name rewrites them, and the
 * path getters join them to the folder text. The caller fills the type list through initPicTypes
 * and the name through setPicName. Confirming runs checkInput, which may complete the folder text,
 * and the dialog is accepted only if every check passes.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"

#include "app/ui/MaterialTakedAnalyze/PictureFileTargets.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportFolderChecks.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CToolButton.h"
#include "platform/tesselcontrol/CWarningDlg.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>

namespace Ovrana {

ExportPicDialog::ExportPicDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    // The form comes first because the other two steps use its widgets.
    buildForm();
    initUi();
    initConnections();
}

void ExportPicDialog::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("ExportPicDialog"));
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(24, 24, 24, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // Makes one right-aligned caption of fixed width, so the captions share one column edge. The
    // text is also the tool tip, for when it is wider than 150 pixels.
    auto hint = [form](const char *name, const QString &text) {
        auto *label = new TesselControl::CLabel(form);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(150);
        label->setText(text);
        label->setToolTip(text);
        return label;
    };
    m_picTypeComboBox = new TesselControl::CBaseComboBox(form);
    m_picTypeComboBox->setObjectName(QStringLiteral("picTypeComboBox"));
    m_picTypeComboBox->setFixedHeight(32);
    m_picFilenameLineEdit = new TesselControl::CLineEdit(form);
    m_picFilenameLineEdit->setObjectName(QStringLiteral("picFilenameLineEdit"));
    m_picFilenameLineEdit->setFixedHeight(32);
    m_filenameErrorLabel = new QLabel(form);
    m_filenameErrorLabel->setObjectName(QStringLiteral("filenameErrorLabel"));
    // The fixed size keeps the label's place while no icon is shown, so the fields do not shift
    // when one appears.
    m_filenameErrorLabel->setFixedSize(24, 24);
    // This caption and the thermal one are kept as members because their rows are shown and hidden
    // later; the other captions stay visible.
    m_visibleHint = hint("visiblePicNameHintLabel", tr("VisibleImageNameWPEBTfRMHVE"));
    m_visibleName = new TesselControl::CLabel(form);
    m_visibleName->setObjectName(QStringLiteral("visiblePicNameLabel"));
    // A sample name that stands until the name field's text first changes.
    m_visibleName->setText(QStringLiteral("ABC_DR.jpeg"));
    m_thermalHint = hint("thermalPicNameHintLabel", tr("ThermalImageNamermvKywjGeRvm"));
    m_thermalName = new TesselControl::CLabel(form);
    m_thermalName->setObjectName(QStringLiteral("thermalPicNameLabel"));
    m_thermalName->setText(QStringLiteral("ABC_IR.jpeg"));
    m_savedPathLineEdit = new TesselControl::CLineEdit(form);
    m_savedPathLineEdit->setObjectName(QStringLiteral("savedPathLineEdit"));
    m_savedPathLineEdit->setFixedHeight(32);
    m_savedPathSelectBtn = new TesselControl::CToolButton(form);
    m_savedPathSelectBtn->setObjectName(QStringLiteral("savedPathSelectBtn"));

    grid->addWidget(hint("picTypeHintLabel", tr("DerivedTypeqNblxPyRgNqhwhD")), 0, 0);
    grid->addWidget(m_picTypeComboBox, 0, 1);
    grid->addWidget(hint("picFilenameHintLabel", tr("ImageFileNameZoSTjJZAIZKeexd")), 1, 0);
    grid->addWidget(m_picFilenameLineEdit, 1, 1);
    grid->addWidget(m_filenameErrorLabel, 1, 2);
    grid->addWidget(m_visibleHint, 2, 0);
    grid->addWidget(m_visibleName, 2, 1);
    grid->addWidget(m_thermalHint, 3, 0);
    grid->addWidget(m_thermalName, 3, 1);
    grid->addWidget(hint("savedPathLabel", tr("CapturePath")), 4, 0);
    grid->addWidget(m_savedPathLineEdit, 4, 1);
    grid->addWidget(m_savedPathSelectBtn, 4, 2);
    // The empty row 5 takes the spare height and holds the filled rows together at the top.
    grid->setRowStretch(5, 1);
    SetContentWnd(form);
}

void ExportPicDialog::initUi()
{
    setFixedSize(600, 350);
    SetTitle(tr("ExportPicture"));
    SetCloseBtnVisible(true);
    // The limits are set before any text is, since a line edit cuts text that is longer than its
    // maximum.
    m_picFilenameLineEdit->setMaxLength(64);
    m_savedPathLineEdit->setMaxLength(226);
    m_picFilenameLineEdit->installEventFilter(this);
    m_savedPathLineEdit->installEventFilter(this);
    // Folders keep "/" here; a backslash path names nothing on this system.
    const QString folder = LocationsSetting::exportedPicsFolder();
    // mkdir makes the last folder level only. If it fails, the path is still shown and checkInput
    // reports the missing folder on confirming.
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkdir(folder);
    m_savedPathLineEdit->setText(folder);
    m_savedPathLineEdit->setToolTip(folder);
    m_savedPathSelectBtn->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_folder.svg")));
    m_visibleName->setShowTooltip(true);
    m_thermalName->setShowTooltip(true);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
}

void ExportPicDialog::initConnections()
{
    connect(m_picTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ExportPicDialog::onPicTypeSelected);
    connect(m_savedPathSelectBtn, &QAbstractButton::clicked, this, &ExportPicDialog::onSelectSavedPath);
    connect(m_picFilenameLineEdit, &QLineEdit::textChanged, this, &ExportPicDialog::onPicNameChanged);
    ReConnect(this, &ExportPicDialog::onConfirmButtonClicked);
}

void ExportPicDialog::setPicName(const QString &name)
{
    // A changed text also runs onPicNameChanged, which renames both output labels.
    m_picFilenameLineEdit->setText(name);
    m_picFilenameLineEdit->setToolTip(name);
}

// The item data, not the position, says what is exported: 0 both pictures, 1 thermal only, 2
// visible only. Without a visible picture the list holds one entry, at index 0 but with data 1.
void ExportPicDialog::initPicTypes(bool hasVisible)
{
    m_picTypeComboBox->clear();
    if (hasVisible) {
        m_picTypeComboBox->addItem(tr("ThermalAndVisibleImaEPfhiJIh"), 0);
        m_picTypeComboBox->addItem(tr("OnlyThermalImagesCtKvLGdEfQV"), 1);
        m_picTypeComboBox->addItem(tr("VisibleImageOnlyRpJMtIiYYssj"), 2);
        setRowVisible(m_visibleHint, m_visibleName, true);
    } else {
        m_picTypeComboBox->addItem(tr("OnlyThermalImagesCtKvLGdEfQV"), 1);
        // Has to come after addItem. Adding the first entry makes index 0 current, and
        // onPicTypeSelected takes that as "both" and shows the visible row, which is hidden again
        // here.
        setRowVisible(m_visibleHint, m_visibleName, false);
    }
    m_picTypeComboBox->setToolTip(m_picTypeComboBox->currentText());
}

bool ExportPicDialog::isExportThermal() const
{
    // An empty list has no current data and reads as 0, so before initPicTypes both this and
    // isExportVisible answer true.
    const int data = m_picTypeComboBox->currentData().toInt();
    return data == 0 || data == 1;
}

bool ExportPicDialog::isExportVisible() const
{
    const int data = m_picTypeComboBox->currentData().toInt();
    return data == 0 || data == 2;
}

QString ExportPicDialog::getSavePath() const
{
    return m_savedPathLineEdit->text();
}

QString ExportPicDialog::getThermalPicPath() const
{
    // Plain joining, so the folder must end in "/": "/pics/" and "roof_IR.jpeg" give
    // "/pics/roof_IR.jpeg". checkInput sees to that before the dialog is accepted.
    return getSavePath() + m_thermalName->text();
}

QString ExportPicDialog::getVisiblePicPath() const
{
    return getSavePath() + m_visibleName->text();
}

void ExportPicDialog::setRowVisible(QWidget *hint, QWidget *field, bool visible)
{
    hint->setVisible(visible);
    field->setVisible(visible);
}

// Works by position, which equals the item data only in the three-entry list. Index -1, sent when
// the list is cleared, hides both rows.
void ExportPicDialog::onPicTypeSelected(int index)
{
    setRowVisible(m_thermalHint, m_thermalName, index == 0 || index == 1);
    setRowVisible(m_visibleHint, m_visibleName, index == 0 || index == 2);
}

void ExportPicDialog::onPicNameChanged(QString text)
{
    // Outer spaces are dropped from the output names but stay in the field: " roof " gives
    // "roof_DR.jpeg" and "roof_IR.jpeg".
    const QString base = text.trimmed();
    m_visibleName->setText(base + QStringLiteral("_DR.jpeg"));
    m_visibleName->setToolTip(m_visibleName->text());
    m_thermalName->setText(base + QStringLiteral("_IR.jpeg"));
    m_thermalName->setToolTip(m_thermalName->text());
    m_picFilenameLineEdit->setToolTip(m_picFilenameLineEdit->text());
}

QString ExportPicDialog::selectFolder(const QString &current)
{
    const QString chosen = FileChooser::getExistingDirectory(
        this, tr("ChooseThePathrvTIdySvPfnjVtV"), current, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // 226 is also the path field's maximum length; a longer path would be cut there and name
    // another folder. Returning the current text keeps the field as it was.
    if (chosen.size() > 226) {
        TesselControl::CWarningDlg::ShowMessageInfo(tr("PromptU8IQO549"), tr("TheFilePathIsTooLong"), this);
        return current;
    }
    // A null result is passed on as it is, because onSelectSavedPath takes null as "nothing
    // chosen" and leaves the field alone.
    return chosen.isNull() ? chosen : folderWithSlash(chosen);
}

void ExportPicDialog::onSelectSavedPath()
{
    const QString folder = selectFolder(m_savedPathLineEdit->text());
    if (folder.isNull())
        return;
    m_savedPathLineEdit->setText(folder);
    m_savedPathLineEdit->setToolTip(folder);
}

void ExportPicDialog::setErrorIcon(bool shown)
{
    if (shown)
        m_filenameErrorLabel->setPixmap(
            QPixmap(QStringLiteral(":/Ovrana/PublicSection/Images/PublicSection/icon_alert_info.png")));
    else
        m_filenameErrorLabel->clear();
}

// Checks the name, then the folder, then each output file, and stops at the first problem so that
// one tip is shown at a time. The question about replacing files comes last, when nothing else
// stands in the way.
bool ExportPicDialog::checkInput()
{
    const QString name = m_picFilenameLineEdit->text();
    QString nameProblem;
    // Only the first matching problem is kept. The blank test needs the trimmed text, since a name
    // of spaces would leave just "_IR.jpeg" and "_DR.jpeg".
    if (name.isEmpty())
        nameProblem = tr("TheFileNameCannotBeEswZZNxhZ");
    else if (name.trimmed().isEmpty())
        nameProblem = tr("IllegalSpace5OHVM57N");
    else if (hasForbiddenFileNameCharacter(name))
        nameProblem = tr("A file name can't contain any of the following characters:\\/:*?\"<>|");
    if (!nameProblem.isEmpty()) {
        setErrorIcon(true);
        showFieldTip(m_picFilenameLineEdit, nameProblem);
        return false;
    }
    setErrorIcon(false);
    // A typed folder without its closing "/" would name files in its parent.
    const QString typed = m_savedPathLineEdit->text();
    if (!typed.isEmpty() && !typed.endsWith(QLatin1Char('/')))
        m_savedPathLineEdit->setText(folderWithSlash(typed));
    // Reads the field again, so the check sees the completed path that the getters will use.
    const QString problem = exportFolderProblem(getSavePath());
    if (!problem.isEmpty()) {
        showFieldTip(m_savedPathLineEdit, problem);
        return false;
    }
    // Only the files the export writes are asked about.
    QStringList written;
    if (isExportThermal())
        written << getThermalPicPath();
    if (isExportVisible())
        written << getVisiblePicPath();
    // A plain image over a picture's file would leave its card or library
    // entry describing a picture the file no longer holds.
    for (const QString &path : qAsConst(written)) {
        const QString taken = PictureFileTargets::refusal(path, -1);
        // The tip goes to the name field, because another name is enough to avoid the taken file.
        if (!taken.isEmpty()) {
            setErrorIcon(true);
            showFieldTip(m_picFilenameLineEdit, taken);
            return false;
        }
    }
    return FileReplacement::allowed(this, written, FileReplacement::CautionPlace::ContentTitle);
}

void ExportPicDialog::onConfirmButtonClicked()
{
    // A refused input leaves the dialog open with its fields as they are, ready to be corrected.
    if (checkInput())
        accept();
}

bool ExportPicDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking into the name field clears the old error mark. The event is still passed on, so the
    // click places the cursor as usual.
    if (watched == m_picFilenameLineEdit && event->type() == QEvent::MouseButtonPress)
        setErrorIcon(false);
    return TesselControl::CBaseDialogWithBottom::eventFilter(watched, event);
}

} // namespace Ovrana
