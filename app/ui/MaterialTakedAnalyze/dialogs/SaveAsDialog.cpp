/*
 * Collects a file name and a folder and lets the dialog close only when both can be used for
 * saving. Both constructors build the widgets with buildForm() and then call initUi(), which
 * configures them and connects the signals. When the dialog was opened for a picture id, each
 * change of the name runs onEditFinished(), which may append that picture's extension. accept()
 * runs the checks in sequence, and a failed one leaves the dialog open with a tip at the field.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/SaveAsDialog.h"

#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportFolderChecks.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"
#include "senv/svc/util/FileHelpers.h"

#include <QDir>
#include <QGridLayout>
#include <QPointer>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// 10 MiB (10 * 1024 * 1024), the free space accept() asks of the target folder.
constexpr quint64 SaveAsMinimumFreeBytes = 10485760;

} // namespace

SaveAsDialog::SaveAsDialog(const QString &name, const QString &folder, QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    buildForm();
    m_pFileNameEdit->setText(name);
    m_pSavePathEdit->setText(folder);
    initUi();
}

SaveAsDialog::SaveAsDialog(int takedId, QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_takedId(takedId)
{
    buildForm();
    initUi();
}

void SaveAsDialog::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("SaveAsDialog"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(16, 24, 24, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    column->addLayout(grid);
    column->addStretch(1);
    auto label = [form](const char *name, const QString &text) {
        auto *made = new TesselControl::CLabel(form);
        made->setObjectName(QLatin1String(name));
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        made->setText(text);
        return made;
    };
    m_pFileNameEdit = new TesselControl::CLineEdit(form);
    m_pFileNameEdit->setObjectName(QStringLiteral("m_pFileNameEdit"));
    m_pFileNameEdit->setMinimumSize(240, 32);
    m_pSavePathEdit = new TesselControl::CFancyLineEdit(form);
    m_pSavePathEdit->setObjectName(QStringLiteral("m_pSavePathEdit"));
    m_pSavePathEdit->setMinimumHeight(32);
    grid->addWidget(label("label_2", tr("Name")), 0, 0);
    grid->addWidget(m_pFileNameEdit, 0, 1);
    grid->addWidget(label("label_3", tr("LocationSLYKJQ8Q ")), 1, 0);
    grid->addWidget(m_pSavePathEdit, 1, 1);
    SetContentWnd(form);
}

// Must run after buildForm(), since it uses both edit fields.
void SaveAsDialog::initUi()
{
    setFixedSize(480, 252);
    SetTitle(tr("SaveAs"));
    SetCloseBtnVisible(true);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    m_pFileNameEdit->setMaxLength(64);
    m_pFileNameEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^\\\\\":/<>*|?]*")), m_pFileNameEdit));
    // The path cannot be typed; it changes through the folder button or onUrlSelected().
    m_pSavePathEdit->setReadOnly(true);
    m_pSavePathEdit->SetButtonPixmap(QStringLiteral(":/Editor/Leftbar/Images/leftbar/common_folder.svg"),
                                     QSize(24, 24));
    m_pSavePathEdit->SetButtonVisible(true);
    const QString folder = LocationsSetting::saveAsFolder();
    // Creates a missing default folder so that the dialog starts at one that exists. An empty
    // setting is left empty, and accept() refuses it.
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    m_pSavePathEdit->setText(folder);
    connect(m_pFileNameEdit, &QLineEdit::textChanged, this, &SaveAsDialog::onEditFinished);
    connect(m_pSavePathEdit, &TesselControl::CFancyLineEdit::SignalButtonClicked, this, &SaveAsDialog::onSelectPath);
}

QString SaveAsDialog::fileName() const
{
    return m_pFileNameEdit->text().trimmed();
}

QString SaveAsDialog::folder() const
{
    return QDir::toNativeSeparators(m_pSavePathEdit->text());
}

// Shows the tip 300 ms later. The timer is bound to the dialog and dies with it, and the QPointer
// covers a field deleted in the meantime.
void SaveAsDialog::tipLater(QWidget *field, const QString &text)
{
    QPointer<QWidget> target(field);
    QTimer::singleShot(300, this, [target, text] {
        if (target)
            showFieldTip(target, text);
    });
}

void SaveAsDialog::accept()
{
    const QString name = m_pFileNameEdit->text();
    if (name.isEmpty()) {
        tipLater(m_pFileNameEdit, tr("CannotBeEmpty"));
        return;
    }
    // A name of blanks alone is not empty, yet it would trim to nothing in the target path, so it
    // gets its own message.
    if (name.trimmed().isEmpty()) {
        tipLater(m_pFileNameEdit, tr("IllegalSpace5OHVM57N"));
        return;
    }
    const QString folderText = m_pSavePathEdit->text();
    if (folderText.isEmpty()) {
        tipLater(m_pSavePathEdit, tr("CannotBeEmpty"));
        return;
    }
    if (!isPathWritable(folderText)) {
        tipLater(m_pSavePathEdit, tr("NoPrivilege"));
        return;
    }
    if (!hasEnoughDiskSpace(folderWithSlash(folderText), SaveAsMinimumFreeBytes)) {
        tipLater(m_pSavePathEdit, tr("InsufficientDiskSpacevbnDqtcm"));
        return;
    }
    // The folder may come without its closing "/" (a dropped folder's URL).
    const QString target = QDir::toNativeSeparators(folderWithSlash(folderText) + name.trimmed());
    // Comes last, when the full target is known; a false result keeps the dialog open.
    if (!FileReplacement::allowed(this, {target}, FileReplacement::CautionPlace::DialogTitle))
        return;
    TesselControl::CBaseDialogWithBottom::accept();
}

void SaveAsDialog::onEditFinished()
{
    const QString t = m_pFileNameEdit->text().trimmed();
    // A dialog built from a name and folder keeps m_takedId at -1, so its name is never extended.
    if (t.isEmpty() || m_takedId < 0)
        return;
    MaterialTakedManager *manager = findMaterialTakedManager();
    if (!manager)
        return;
    const PictureEntry entry = manager->materialTakedWithType(m_takedId);
    if (entry.pictureType != 3 || !entry.picture)
        return;
    const QString pictureName = QString::fromStdString(entry.picture->fileName());
    const int dot = pictureName.lastIndexOf(QLatin1Char('.'));
    // The extension includes its dot and starts at the last one: "a.b.jpg" gives ".jpg". A picture
    // name without a dot adds nothing.
    const QString ext = dot < 0 ? QString() : pictureName.mid(dot);
    if (ext.isEmpty())
        return;
    const int typedDot = t.lastIndexOf(QLatin1Char('.'));
    const QString typedExt = typedDot < 0 ? t : t.mid(typedDot + 1);
    // A partly typed extension is left alone, so it can be typed or deleted letter by letter. For
    // ".jpg", "abc.j" and "abc." stay as they are, while "abc" becomes "abc.jpg".
    if (ext.contains(typedExt, Qt::CaseSensitive))
        return;
    const QString text = t + ext;
    // setText() would otherwise emit textChanged and enter this slot again.
    const QSignalBlocker block(m_pFileNameEdit);
    m_pFileNameEdit->setText(text);
    // The sum comes down to the position of the last dot: for "abc.jpg" it is 7 - (7 - 3) = 3. The
    // cursor lands before the extension, and further typing extends the name.
    m_pFileNameEdit->setCursorPosition(text.size() - (text.size() - text.lastIndexOf(QLatin1Char('.'))));
}

void SaveAsDialog::onSelectPath(TesselControl::CFancyLineEdit::Side)
{
    QString chosen = FileChooser::getExistingDirectory(this, tr("SaveAs"), m_pSavePathEdit->text(),
                                                       QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty result means the user cancelled, so the old folder stays.
    if (chosen.isEmpty())
        return;
    // Folders keep "/" here; a backslash path names nothing on this system.
    m_pSavePathEdit->setText(folderWithSlash(chosen));
}

void SaveAsDialog::onUrlSelected(const QUrl &url)
{
    m_pSavePathEdit->setText(url.toDisplayString());
}

} // namespace Ovrana
