/*
 * Lets the user choose the format, name and folder of an exported report and hands out the
 * resulting path; no report is written here. Construction builds the form, then fills it from the
 * user record or from defaults. Confirming goes through accept() to validate(), which stops at the
 * first failed check and, for most of them, schedules a tip under the field at fault. Editing a
 * field hides the tip again. Once all checks pass, the choice is stored for the next dialog.
 */
#include "app/report/editor/ExportDocumentDialog.h"

#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportFolderChecks.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CRegExpValidator.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UserDataRecord.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/FileReplacement.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QRegExp>
#include <QTimer>

namespace Ovrana {

namespace {

const char FormContext[] = "ExportDocumentDialog";
// Each format entry carries its number and its suffix under these roles, so filePath() and
// validate() read them from the current entry without caring about its index.
constexpr int FormatRole = Qt::UserRole;
constexpr int SuffixRole = Qt::UserRole + 1;

QString formText(const char *key)
{
    return QCoreApplication::translate(FormContext, key);
}

QString dateStem()
{
    // The stem is an underscore and eight digits: four for the year, two for the month, two for
    // the day.
    return QLatin1Char('_') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

QString exportedReportFolderMade()
{
    const QString folder = LocationsSetting::exportedReportFolder();
    // mkpath() also makes missing parent folders, which the mkdir() in validate() does not.
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

} // namespace

ExportDocumentDialog::ExportDocumentDialog(EntryContainer *pageContainer, QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_pageContainer(pageContainer)
{
    // The order matters: initialize() fills widgets that buildForm() creates, and m_folderEdit is
    // null until then, so the connection comes last.
    buildForm();
    initialize();
    connect(m_folderEdit, &TesselControl::CFancyLineEdit::SignalRightButtonClicked, this,
            &ExportDocumentDialog::onExportPathSelected);
}

QString ExportDocumentDialog::forbiddenCharacters()
{
    // This is a regular expression, not a plain list: a character class in which "*" and "?" stand
    // for themselves. The four backslashes in the source reach the expression as two, which match
    // one backslash.
    return QStringLiteral("[/\\\\:*?\"|<>%]");
}

bool ExportDocumentDialog::hasForbiddenCharacter(const QString &name)
{
    // indexIn() answers the position of the first match or -1. "a/b" gives 1 and counts as
    // forbidden; "ab" and an empty name give -1 and do not.
    return QRegExp(forbiddenCharacters(), Qt::CaseSensitive, QRegExp::RegExp).indexIn(name) >= 0;
}

void ExportDocumentDialog::buildForm()
{
    auto *form = new QWidget;
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(FormContext));
    form->resize(475, 146);
    form->setWindowTitle(formText(QT_TRANSLATE_NOOP("ExportDocumentDialog", "ExportDocumentDialog")));
    auto *grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    const QMargins styleMargins = grid->contentsMargins();
    // Only the left and right margins are fixed; the top and bottom keep what the style gave.
    grid->setContentsMargins(43, styleMargins.top(), 63, styleMargins.bottom());

    const auto addLabel = [form, grid](const char *name, const char *key, int row) {
        auto *label = new TesselControl::CLabel(form);
        label->setObjectName(QLatin1String(name));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        label->setMaximumWidth(120);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(formText(key));
        grid->addWidget(label, row, 0);
    };
    const auto placeField = [grid](QWidget *field, const char *name, int row) {
        field->setObjectName(QLatin1String(name));
        field->setMinimumHeight(32);
        field->setMaximumWidth(240);
        grid->addWidget(field, row, 1);
    };

    // A field's tip takes a row of its own under the field, hidden until a
    // check fails: floating over the form it hid the next field or the
    // buttons.
    const auto addTip = [form, grid](const char *name, int row) {
        auto *tip = new TesselControl::CLabel(form);
        tip->setObjectName(QLatin1String(name));
        tip->setWordWrap(true);
        tip->setMaximumWidth(240);
        // With the Maximum policy the tip never grows beyond its own text height, so spare space
        // in the form does not stretch it.
        tip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tip->setStyleSheet(QStringLiteral("color: #FA3239;"));
        tip->hide();
        grid->addWidget(tip, row, 1);
        return tip;
    };

    addLabel("label", QT_TRANSLATE_NOOP("ExportDocumentDialog", "ExportToYeLBdXmis"), 0);
    m_formatBox = new TesselControl::CComboBox(form);
    placeField(m_formatBox, "pFormatComboBox", 0);
    addLabel("label_2", QT_TRANSLATE_NOOP("ExportDocumentDialog", "TheFileName"), 1);
    m_nameEdit = new TesselControl::CLineEdit(form);
    placeField(m_nameEdit, "pDocNameLineEdit", 1);
    m_nameTip = addTip("pDocNameTip", 2);
    addLabel("label_3", QT_TRANSLATE_NOOP("ExportDocumentDialog", "SavingPath"), 3);
    m_folderEdit = new TesselControl::CFixedContentLineEdit(form);
    placeField(m_folderEdit, "pFilePathLineEdit", 3);
    m_folderTip = addTip("pFilePathTip", 4);
    SetContentWnd(form);
    // A tip speaks of what the field held; an edit answers it.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ExportDocumentDialog::hideTips);
    connect(m_folderEdit, &QLineEdit::textChanged, this, &ExportDocumentDialog::hideTips);
}

void ExportDocumentDialog::initialize()
{
    setFixedSize(Width, Height);
    SetTitle(tr("ExportDocumentQcZErtiIMt"));
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));

    const QString odtText = tr("CElLgftGZHfZCkKcPt").arg(QStringLiteral("*.odt"));
    m_formatBox->AddItem(odtText, odtText);
    // The indexes 0 and 1 used here rely on the box being empty before and on the entries being
    // added in this order.
    m_formatBox->setItemData(0, int(OdtFormat), FormatRole);
    m_formatBox->setItemData(0, QStringLiteral(".odt"), SuffixRole);
    const QString pdfText = tr("PDF") + tr("AHbBcAzq").arg(QStringLiteral("*.pdf"));
    m_formatBox->AddItem(pdfText, pdfText);
    m_formatBox->setItemData(1, int(PdfFormat), FormatRole);
    m_formatBox->setItemData(1, QStringLiteral(".pdf"), SuffixRole);

    UserDataRecord record;
    // findData() answers -1 when the stored number fits no entry, and the ODT entry is taken then.
    // A stored 2 selects index 1, the PDF entry.
    const int remembered = m_formatBox->findData(record.reportFormat(), FormatRole);
    m_formatBox->setCurrentIndex(remembered >= 0 ? remembered : 0);

    m_nameEdit->setValidator(new TesselControl::CRegExpValidator(
        64, QRegExp(forbiddenCharacters(), Qt::CaseSensitive, QRegExp::RegExp), m_nameEdit));
    m_nameEdit->setText(defaultName());

    m_folderEdit->setPlaceholder(tr("SavingPath"));
    QString folder = record.exportReportPath();
    // With no folder in the record the default report folder is used, and it is created only in
    // this case.
    if (folder.isEmpty())
        folder = exportedReportFolderMade();
    showFolder(QDir::toNativeSeparators(folder));
    m_folderEdit->SetButtonPixmap(QStringLiteral(":/Editor/Button/Images/Button/common_folder.svg"), QSize(24, 24));
    m_folderEdit->SetButtonVisible(true);
}

// Uses the first cover's title with the date added. The generic name steps in when there is no
// container, no cover, no page behind the cover, a page of another type, a blank title or a
// forbidden character. "Plant 3" keeps its title, while "Plant 3/4" falls back because of the
// slash.
QString ExportDocumentDialog::defaultName() const
{
    const QString generic = tr("UNSYYxIqvVuFstZGm") + dateStem();
    if (!m_pageContainer)
        return generic;
    const QList<EntryItem *> covers = m_pageContainer->entriesOfType(PageListItemType::CoverEntry);
    if (covers.isEmpty() || !covers.first()->page())
        return generic;
    auto *cover = qobject_cast<CoverPageItemObj *>(covers.first()->page());
    const QString title = cover ? cover->title() : QString();
    // A cover without a title would give a name of the date alone.
    if (title.trimmed().isEmpty())
        return generic;
    const QString candidate = title + dateStem();
    return hasForbiddenCharacter(candidate) ? generic : candidate;
}

// The field shows native separators, but the checks and filePath() work with "/", so the folder is
// to be read through here and not from the field directly.
QString ExportDocumentDialog::folderText() const
{
    return QDir::fromNativeSeparators(m_folderEdit->text());
}

void ExportDocumentDialog::showFolder(const QString &folder)
{
    m_folderEdit->setText(folder);
    // Shown from its start, as the edit does once it loses the focus.
    m_folderEdit->setCursorPosition(0);
}

QString ExportDocumentDialog::filePath() const
{
    return folderWithSlash(folderText()) + m_nameEdit->text()
        + m_formatBox->currentData(SuffixRole).toString();
}

void ExportDocumentDialog::accept()
{
    if (validate())
        TesselControl::CBaseDialogWithBottom::accept();
}

// The checks build on each other: the folder must exist before it is tested for writing, and it
// must be writable before the target file is probed.
bool ExportDocumentDialog::validate()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        tipLater(m_nameEdit, tr("CannotBeEmpty"));
        return false;
    }
    const QString folder = folderText();
    if (folder.isEmpty()) {
        tipLater(m_folderEdit, tr("CannotBeEmpty"));
        return false;
    }
    // The folder is made only if it is missing, and mkdir() adds just the last level: "D:/a/b"
    // fails when "D:/a" does not exist.
    if (!QDir(folder).exists() && !QDir().mkdir(folder)) {
        tipLater(m_folderEdit, tr("KUIRSmftAqGiqiBO"));
        return false;
    }
    if (!isPathWritable(folder)) {
        tipLater(m_folderEdit, tr("DirectoryWritesWithovNBIbbtM"));
        return false;
    }
    const QString target = filePath();
    if (!hasEnoughDiskSpace(target, MinimumFreeBytes)) {
        tipLater(m_folderEdit, tr("InsufficientDiskSpacevbnDqtcm"));
        return false;
    }
    // Must be read before the probe below, because opening for ReadWrite creates a missing file
    // and the answer would then be true in every case.
    const bool existed = QFileInfo::exists(target);
    // A refusal ends the check without a tip and leaves the dialog open with its values.
    if (!FileReplacement::allowed(this, {target}))
        return false;
    QFile probe(target);
    // ReadWrite does not truncate, so an existing report keeps its content while the probe finds
    // out whether it can be opened for writing.
    if (!probe.open(QIODevice::ReadWrite)) {
        showModalTip(tr("TheFileIsOpenedPleaseCloseItAndTryAgain"));
        return false;
    }
    probe.close();
    // The probe leaves no empty file behind should the export fail later.
    if (!existed)
        probe.remove();

    // Reached only after every check has passed, so a failed attempt does not change the
    // remembered values.
    rememberChoice(name, m_formatBox->currentData(FormatRole).toInt(), folder);
    return true;
}

void ExportDocumentDialog::rememberChoice(const QString &name, int format, const QString &folder)
{
    // The values are captured by copy and the method is static, so the task needs nothing from the
    // dialog and may run after it is gone.
    const auto remember = [name, format, folder] {
        UserDataRecord record;
        record.setReportName(name);
        record.setReportFormat(format);
        record.setExportReportPath(folder);
    };
    // The record's file is synced to disk when it closes, which on a busy
    // disk takes longer than the GUI may stand still; thread A writes it.
    if (DelayedProcesser *runner = DelayedProcesser::instance())
        emit runner->signalTaskComing(remember);
    else
        remember();
}

void ExportDocumentDialog::tipLater(QWidget *field, const QString &text)
{
    // The field could be destroyed during the delay; the QPointer is null then and no tip is
    // shown. Passing the dialog as context drops the timer if the dialog itself goes first.
    QPointer<QWidget> target(field);
    QTimer::singleShot(TipDelayMs, this, [this, target, text] {
        if (target)
            showTip(target, text);
    });
}

QLabel *ExportDocumentDialog::tipOf(QWidget *field) const
{
    if (field == m_nameEdit)
        return m_nameTip;
    if (field == m_folderEdit)
        return m_folderTip;
    return nullptr;
}

void ExportDocumentDialog::showTip(QWidget *field, const QString &text)
{
    QLabel *tip = tipOf(field);
    if (!tip)
        return;
    // Hiding first leaves one tip at most and brings the dialog back to its base size.
    hideTips();
    // The text must be set before the height is measured below. If the text needs 20 pixels at the
    // maximum width of 240, the dialog becomes 258 + 20 + 6 = 284 high, 6 being the grid spacing.
    tip->setText(text);
    tip->show();
    field->setFocus();
    // The dialog grows by the tip's row, so that the fields and buttons
    // below it move down instead of under it.
    setFixedSize(Width, Height + tip->heightForWidth(tip->maximumWidth()) + tip->parentWidget()->layout()->spacing());
}

void ExportDocumentDialog::hideTips()
{
    // Runs on every text change, so it leaves early when there is nothing to hide. This also
    // covers the texts set by initialize() before the dialog is shown.
    if (!m_nameTip->isVisible() && !m_folderTip->isVisible())
        return;
    m_nameTip->hide();
    m_folderTip->hide();
    setFixedSize(Width, Height);
}

void ExportDocumentDialog::showModalTip(const QString &text)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogSize(TesselControl::CModalTipDialog::SmallSize);
    tip.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
    tip.setContentTitle(tr("Caution"));
    tip.setContentText(text);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(false);
    tip.SetConfirmBtnText(tr("Confirm"));
    // Has to come before exec(), which blocks until the notice is closed.
    FileReplacement::layOver(&tip, this);
    tip.exec();
}

void ExportDocumentDialog::onExportPathSelected()
{
    QString start = folderText();
    if (start.isEmpty())
        start = exportedReportFolderMade();
    const QString chosen = FileChooser::getExistingDirectory(this, tr("ChooseThePathrvTIdySvPfnjVtV"), start,
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled chooser answers an empty string, and the folder shown before stays.
    if (!chosen.isEmpty())
        showFolder(QDir::toNativeSeparators(chosen));
}

} // namespace Ovrana
