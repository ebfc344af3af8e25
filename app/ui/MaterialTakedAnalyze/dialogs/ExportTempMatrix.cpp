/*
 * Keeps the user's export choice in one record, m_option, and the controls in step with it.
 * setExportOption puts a record in and refreshControls shows it; from then on the change slots
 * write each edit back into the record. updateEnabled derives from the record what can be clicked.
 * Confirming runs validate, which works on the record and not on the widgets, and the dialog
 * closes as accepted only if that succeeds. The caller then reads the record with getExportOption.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/MatrixCsvExport.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportFolderChecks.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CWarningDlg.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QDir>
#include <QGridLayout>
#include <QSignalBlocker>

namespace Ovrana {

namespace {
// Serves as the dialog's fixed width and as the form's least width, so one change here keeps the
// two equal.
constexpr int DialogWidth = 529;
}

// buildForm comes first because it creates the controls that the rest of the constructor uses. The
// signals are connected after the first texts are set, so no slot runs during construction and
// m_option holds its defaults until setExportOption or the user changes it.
ExportTempMatrix::ExportTempMatrix(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    buildForm();
    // The style has to be applied before sizeHint() is asked, since its fonts and paddings enter
    // into the height that is then fixed.
    ensurePolished();
    // As high as the title, the rows and the buttons need: every row
    // whole, no empty band.
    setFixedSize(DialogWidth, sizeHint().height());
    SetTitle(tr("DerivedTemperatureMaCVqxhyJt"));
    SetCloseBtnVisible(true);
    setBtnLayout(12, 12, 12, 12);

    m_nameEdit->setMaxLength(64);
    m_nameEdit->setToolTip(m_nameEdit->text());
    // QLineEdit cuts a longer text without a word, so onSelectFilePath turns down a chosen folder
    // of 227 characters or more instead of showing part of it.
    m_pathEdit->setMaxLength(226);
    const QString folder = LocationsSetting::exportedPicsFolder();
    m_pathEdit->setText(folder);
    m_pathEdit->SetButtonPixmap(QStringLiteral(":/Editor/Button/Images/Button/common_folder.svg"));
    m_pathEdit->SetButtonVisible(true);
    // mkpath also creates missing parent folders. An empty setting is passed over, as it names no
    // folder to create.
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    m_pathEdit->setToolTip(folder);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));

    // stateChanged also fires when setChecked changes a box from code, so refreshControls runs
    // these slots as well as the user does.
    connect(m_globalMatrix, &QCheckBox::stateChanged, this, &ExportTempMatrix::onGlobelMatrixChanged);
    connect(m_ruleMatrix, &QCheckBox::stateChanged, this, &ExportTempMatrix::onRuleMatrixChanged);
    connect(m_tempInfo, &QCheckBox::stateChanged, this, &ExportTempMatrix::onTempInfoChanged);
    connect(m_picInfo, &QCheckBox::stateChanged, this, &ExportTempMatrix::onPicInfoChanged);
    connect(m_ruleTempInfo, &QCheckBox::stateChanged, this, &ExportTempMatrix::onRuleTempInfoChanged);
    connect(m_ruleTempPicInfo, &QCheckBox::stateChanged, this, &ExportTempMatrix::onRuleTempPicInfoChanged);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ExportTempMatrix::onNameEditChanged);
    connect(m_pathEdit, &QLineEdit::textChanged, this, &ExportTempMatrix::onPathEditChanged);
    connect(m_pathEdit, &TesselControl::CFancyLineEdit::SignalRightButtonClicked, this,
            &ExportTempMatrix::onSelectFilePath);
    ReConnect(this, &ExportTempMatrix::onConfirmButtonClicked);
    // With both matrix flags still false, this leaves the confirm button and the four detail boxes
    // disabled at the start.
    updateEnabled();
}

// Places an inner grid beside a 45 pixel margin. Column 0 takes the labels, the two matrix boxes
// and the edits span columns 1 and 2, and the detail boxes sit in column 2 below the matrix box
// that enables them. The form is made without a parent and handed to SetContentWnd once it is
// filled.
void ExportTempMatrix::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("ExportTempMatrix"));
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->setMinimumWidth(DialogWidth);
    form->setWindowTitle(tr("ExportTempMatrix"));
    auto *outer = new QGridLayout(form);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->addItem(new QSpacerItem(45, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    outer->addLayout(grid, 0, 1);

    // Both helpers give the new widget the form as parent, which then deletes it; the grid only
    // arranges it.
    auto label = [form](const char *name, const QString &text) {
        auto *made = new TesselControl::CLabel(form);
        made->setObjectName(QLatin1String(name));
        made->setFixedSize(120, 32);
        made->setText(text);
        return made;
    };
    auto check = [form](const char *name, const QString &text) {
        auto *box = new TesselControl::CCheckBox(form);
        box->setObjectName(QLatin1String(name));
        box->setText(text);
        return box;
    };
    m_globalMatrix = check("globelMatrixCheckBox", tr("TheGlobalMatrixDHxqIORjOg"));
    m_globalMatrix->setFixedHeight(32);
    m_globalMatrix->setMinimumWidth(240);
    m_tempInfo = check("tempInfoCheckBox", tr("TemperatureMeasuremeFHfJgxHq"));
    m_tempInfo->setFixedSize(240, 24);
    m_picInfo = check("picInfoCheckBox", tr("DetailInfo"));
    m_picInfo->setFixedSize(240, 24);
    m_ruleMatrix = check("ruleMatrixCheckBox", tr("RegularTemperatureMabIukWDZU"));
    m_ruleMatrix->setMinimumHeight(32);
    m_ruleTempInfo = check("regularTempInfoCheckBox", tr("TemperatureMeasuremeFHfJgxHq"));
    m_ruleTempInfo->setFixedHeight(24);
    m_ruleTempInfo->setMinimumWidth(196);
    m_ruleTempPicInfo = check("regularPicInfoCheckBox", tr("DetailInfo"));
    m_ruleTempPicInfo->setFixedHeight(24);
    m_ruleTempPicInfo->setMinimumWidth(88);
    m_nameEdit = new TesselControl::CLineEdit(form);
    m_nameEdit->setObjectName(QStringLiteral("nameLineEdit"));
    m_nameEdit->setFixedHeight(32);
    m_nameEdit->setMinimumWidth(240);
    m_pathEdit = new TesselControl::CFixedContentLineEdit(form);
    m_pathEdit->setObjectName(QStringLiteral("pathLineEdit"));
    m_pathEdit->setFixedHeight(32);
    m_pathEdit->setMinimumWidth(240);

    grid->addWidget(label("exportLabel", tr("Export")), 0, 0);
    grid->addWidget(m_globalMatrix, 0, 1, 1, 2);
    grid->addItem(new QSpacerItem(20, 32, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 3);
    grid->addWidget(m_tempInfo, 1, 2);
    grid->addItem(new QSpacerItem(112, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 3);
    grid->addWidget(m_picInfo, 3, 2);
    grid->addWidget(m_ruleMatrix, 4, 1, 1, 2);
    grid->addWidget(m_ruleTempInfo, 5, 2);
    grid->addWidget(m_ruleTempPicInfo, 6, 2);
    grid->addWidget(label("nameLabel", tr("Name")), 7, 0);
    grid->addWidget(m_nameEdit, 7, 1, 1, 2);
    grid->addWidget(label("pathLabel", tr("LocationSLYKJQ8Q")), 8, 0);
    grid->addWidget(m_pathEdit, 8, 1, 1, 2);
    SetContentWnd(form);
}

// Replaces the whole record, so a caller who wants to change one option starts from
// getExportOption.
void ExportTempMatrix::setExportOption(const OptionRecord &option)
{
    m_option = option;
    refreshControls();
}

// Returns a copy. The file name is as typed, blanks at its ends included; the folder has had its
// closing slash added by validate if the dialog was accepted.
ExportTempMatrix::OptionRecord ExportTempMatrix::getExportOption() const
{
    return m_option;
}

void ExportTempMatrix::refreshControls()
{
    // The controls show the record; their handlers would only write it back.
    const OptionRecord option = m_option;
    // Each setter may emit a change signal, whose slot writes into m_option while this method is
    // still running. The values therefore come from the local copy.
    m_globalMatrix->setChecked(option.globalMatrix);
    m_ruleMatrix->setChecked(option.ruleMatrix);
    m_tempInfo->setChecked(option.tempInfo);
    m_picInfo->setChecked(option.picInfo);
    m_ruleTempInfo->setChecked(option.ruleTempInfo);
    m_ruleTempPicInfo->setChecked(option.ruleTempPicInfo);
    m_nameEdit->setText(option.fileName);
    m_pathEdit->setText(option.folderPath);
    // Puts back what the slots may have altered. A 70-character file name shows in the field as
    // its first 64 characters, and the slot stores those 64; after this line the record holds all
    // 70 again.
    m_option = option;
    updateEnabled();
}

// An export needs at least one matrix, so the confirm button follows either flag. A disabled
// detail box keeps its check mark and its flag: tempInfo can be true while globalMatrix is false.
void ExportTempMatrix::updateEnabled()
{
    GetConfirmBtn()->setEnabled(m_option.globalMatrix || m_option.ruleMatrix);
    m_tempInfo->setEnabled(m_option.globalMatrix);
    m_picInfo->setEnabled(m_option.globalMatrix);
    m_ruleTempInfo->setEnabled(m_option.ruleMatrix);
    m_ruleTempPicInfo->setEnabled(m_option.ruleMatrix);
}

void ExportTempMatrix::onGlobelMatrixChanged(int state)
{
    // A partly checked box would count as off, since only Qt::Checked gives true.
    m_option.globalMatrix = state == Qt::Checked;
    updateEnabled();
}

void ExportTempMatrix::onRuleMatrixChanged(int state)
{
    m_option.ruleMatrix = state == Qt::Checked;
    updateEnabled();
}

// Unlike the matrix slots, the detail slots leave updateEnabled out, because no control depends on
// a detail flag.
void ExportTempMatrix::onTempInfoChanged(int state)
{
    m_option.tempInfo = state == Qt::Checked;
}

void ExportTempMatrix::onPicInfoChanged(int state)
{
    m_option.picInfo = state == Qt::Checked;
}

void ExportTempMatrix::onRuleTempInfoChanged(int state)
{
    m_option.ruleTempInfo = state == Qt::Checked;
}

void ExportTempMatrix::onRuleTempPicInfoChanged(int state)
{
    m_option.ruleTempPicInfo = state == Qt::Checked;
}

void ExportTempMatrix::onNameEditChanged(QString strName)
{
    m_option.fileName = strName;
}

// Stores the text as typed. The closing slash waits until validate, as adding it here would change
// the text under the user's cursor.
void ExportTempMatrix::onPathEditChanged(QString strPath)
{
    m_option.folderPath = strPath;
}

// Opens the chooser at the folder in the record. A folder that is too long ends the method with a
// message and leaves record and field as they were.
void ExportTempMatrix::onSelectFilePath()
{
    const QString chosen = FileChooser::getExistingDirectory(
        this, tr("ChooseThePathrvTIdySvPfnjVtV"), m_option.folderPath,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.size() >= 227) {
        TesselControl::CWarningDlg::ShowMessageInfo(tr("PromptU8IQO549"), tr("TheFilePathIsTooLong"), this);
        return;
    }
    const QString path = chosen.trimmed();
    // A null string means that the chooser was cancelled, so the former folder stays;
    // refreshControls then shows it again unchanged.
    if (!chosen.isNull())
        m_option.folderPath = folderWithSlash(path);
    refreshControls();
}

// Stops at the first problem, shows it at the field concerned and returns false. The question
// about an existing file comes last, since it needs the complete path and makes sense only for a
// name and folder that passed the other checks.
bool ExportTempMatrix::validate()
{
    const QString name = m_option.fileName;
    // The trimmed copy serves the test alone; a name such as " a " passes and keeps its blanks.
    if (name.trimmed().isEmpty()) {
        showFieldTip(m_nameEdit, tr("IllegalSpace5OHVM57N"));
        return false;
    }
    if (hasForbiddenFileNameCharacter(name)) {
        showFieldTip(m_nameEdit, tr("A file name can't contain any of the following characters:\\/:*?\"<>|"));
        return false;
    }
    // A typed folder without its closing "/" would put the file beside it.
    if (!m_option.folderPath.isEmpty() && !m_option.folderPath.endsWith(QLatin1Char('/'))) {
        m_option.folderPath = folderWithSlash(m_option.folderPath);
        // The record already has the new folder, so onPathEditChanged need not run. The blocker
        // ends with this block, and later edits reach the record again.
        const QSignalBlocker block(m_pathEdit);
        m_pathEdit->setText(m_option.folderPath);
    }
    const QString problem = exportFolderProblem(m_option.folderPath);
    if (!problem.isEmpty()) {
        showFieldTip(m_pathEdit, problem);
        return false;
    }
    // The very path the export writes.
    return FileReplacement::allowed(this, {MatrixCsvExport::targetPath(m_option.folderPath, name)},
                                    FileReplacement::CautionPlace::DialogTitle);
}

// A failed check leaves the dialog open with the input in place, so the user can correct it.
void ExportTempMatrix::onConfirmButtonClicked()
{
    if (validate())
        accept();
}

} // namespace Ovrana
