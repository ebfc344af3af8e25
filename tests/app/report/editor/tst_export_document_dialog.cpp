/*
 * Drives the export dialog as a user would, through its fields and buttons, and checks the path it
 * yields, the targets it refuses and the choices it remembers. The tests share state that outlives
 * a dialog: the stored user record, the free-space answer, the modal handler, the file chooser's
 * answer and the modal log. init() puts that state to a known start before each row, and cleanup()
 * takes the hooks away after it. Stored settings must be written before the dialog is built, since
 * its fields are filled from them. Modal questions are answered by a handler during the click that
 * raises them, so results can be checked right after the click.
 */
#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UserDataRecord.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace Ovrana;
using TesselControl::CToolTip;

namespace {

// Looks the key up in the dialog's own translation context, so expected texts follow the installed
// translator. A key without a translation comes back unchanged.
QString dialogText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ExportDocumentDialog", key);
}

// Eight digits without separators, year first: the form in which a default name ends.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// The default name expected whenever no cover title can be used: a translated text, an underscore
// and the date.
QString genericName()
{
    return dialogText("UNSYYxIqvVuFstZGm") + QLatin1Char('_') + today();
}

// The tool tip on screen, if one is shown.
QWidget *visibleToolTip()
{
    // The tool tip's label class is private to Qt, so it is matched by class name among the
    // top-level widgets. A label that exists but is hidden does not count.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    }
    return nullptr;
}

// Answers every modal tip by a click on one of its buttons, or by closing it.
void answerTips(const QString &how, QStringList *asked = nullptr)
{
    // The handler stays installed after this function returns, so it keeps its own copy of `how`.
    // The list behind `asked` is only pointed to and must live until the handler is replaced.
    TesselControl::setSuppressedModalHandler([how, asked](QDialog *shown) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        if (!tip)
            return;
        // Noted before a button is clicked. A list that stays empty therefore means that no tip
        // came up.
        if (asked)
            asked->append(tip->contentText());
        // Words other than "confirm" and "cancel" press the close button.
        if (how == QLatin1String("confirm"))
            tip->GetConfirmBtn()->click();
        else if (how == QLatin1String("cancel"))
            tip->GetCancelBtn()->click();
        else
            tip->GetCloseBtn()->click();
    });
}

// The dialog's inputs, found by object name. The pointers belong to the dialog, so they outlast a
// temporary DialogFields but not the dialog itself. A missing or differently typed child gives
// null, which nothingStored() checks for all three.
struct DialogFields
{
    explicit DialogFields(ExportDocumentDialog &dialog)
        : format(dialog.findChild<TesselControl::CComboBox *>(QStringLiteral("pFormatComboBox")))
        , name(dialog.findChild<QLineEdit *>(QStringLiteral("pDocNameLineEdit")))
        , folder(dialog.findChild<TesselControl::CFixedContentLineEdit *>(QStringLiteral("pFilePathLineEdit")))
    {
    }

    TesselControl::CComboBox *format;
    QLineEdit *name;
    TesselControl::CFixedContentLineEdit *folder;
};

} // namespace

class ExportDocumentDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingStored();
    void defaultNameFromCover_data();
    void defaultNameFromCover();
    void forbiddenCharactersCannotBeTyped_data();
    void forbiddenCharactersCannotBeTyped();
    void checks_data();
    void checks();
    void choicesRemembered_data();
    void choicesRemembered();
    void cancelStoresNothing();
    void existingTarget_data();
    void existingTarget();
    void overwriteQuestionCoversTheDialog();
    void targetThatCannotBeOpened_data();
    void targetThatCannotBeOpened();
    void targetThatMayNotBeWritten_data();
    void targetThatMayNotBeWritten();
    void folderChooser_data();
    void folderChooser();

private:
    // Kept as a member because an installed translator has to live as long as the application may
    // look texts up in it.
    QTranslator m_english;
    // Replaced by init() for each row, which also deletes the folder of the row before.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The list entries are checked in their English wording.
void ExportDocumentDialogTest::initTestCase()
{
    // The path is given as the failure message, so a wrong or unset KORVESSA_BIN_DIR shows at
    // once. The translator goes in before any dialog exists, because list entries get their
    // wording when they are filled in.
    const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
    QVERIFY2(m_english.load(qm), qPrintable(qm));
    QCoreApplication::installTranslator(&m_english);
}

// Runs before each data row. Format 0 is neither of the two codes the list knows, 1 and 2, so it
// stands for nothing chosen yet. The report folder is removed so that a test can tell whether the
// dialog made it.
void ExportDocumentDialogTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    UserDataRecord record;
    record.setReportName(QString());
    record.setReportFormat(0);
    record.setExportReportPath(QString());
    QDir(LocationsSetting::exportedReportFolder()).removeRecursively();
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *out) {
        *out = quint64(1) << 40;
        // The answer of 2^40 bytes is 1 TiB, far above the 10 MiB that checks() finds to be
        // enough, so space refuses nothing unless a test sets its own answer.
        return true;
    });
    // Lets existingTarget() take the last log entry as its own question.
    TesselControl::clearModalLog();
}

// Qt Test calls this after a failed row too. That matters because some hooks hold references to a
// test's local variables and must not be called once those are gone.
void ExportDocumentDialogTest::cleanup()
{
    winplatform::setFreeBytesAnswerForTests({});
    TesselControl::setSuppressedModalHandler({});
    FileChooser::setAnswer({});
    CToolTip::hideTipImmediately();
}

void ExportDocumentDialogTest::nothingStored()
{
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    QVERIFY(fields.format && fields.name && fields.folder);
    QCOMPARE(dialog.size(), QSize(480, 258));
    QCOMPARE(fields.format->count(), 2);
    QCOMPARE(fields.format->currentIndex(), 0);
    // Each entry carries its stored code under UserRole, its file suffix under the role after it,
    // and its full wording as tool tip. The code is the list index plus one.
    QCOMPARE(fields.format->itemData(0, Qt::UserRole).toInt(), 1);
    QCOMPARE(fields.format->itemData(1, Qt::UserRole).toInt(), 2);
    QCOMPARE(fields.format->itemData(1, Qt::UserRole + 1).toString(), QStringLiteral(".pdf"));
    QCOMPARE(fields.format->itemText(0), QStringLiteral("ODT document (*.odt)"));
    QCOMPARE(fields.format->itemText(1), QStringLiteral("PDF document (*.pdf)"));
    QCOMPARE(fields.format->itemData(1, Qt::ToolTipRole).toString(), fields.format->itemText(1));
    QCOMPARE(fields.name->text(), genericName());
    QVERIFY(QRegularExpression(QStringLiteral("_\\d{8}$")).match(fields.name->text()).hasMatch());
    const QString folder = LocationsSetting::exportedReportFolder();
    QVERIFY(folder.endsWith(QLatin1String("/ExportedReport/")));
    // init() removed this folder, so finding it here shows that building the dialog made it.
    QVERIFY(QDir(folder).exists());
    // The field shows the platform's separators, while filePath() below keeps forward slashes.
    QCOMPARE(fields.folder->text(), QDir::toNativeSeparators(folder));
    QVERIFY(fields.folder->IsButtonVisible());
    // The folder already ends in a slash, so the name follows it directly.
    QCOMPARE(dialog.filePath(), folder + genericName() + QStringLiteral(".odt"));
}

// An empty `expected` stands for the generic name. A title with a forbidden character is dropped
// as a whole, not cleaned: "A/B" does not become "AB". The %1 in the first row takes the date.
void ExportDocumentDialogTest::defaultNameFromCover_data()
{
    QTest::addColumn<bool>("withCover");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cover title") << true << "Tank 7 survey" << "Tank 7 survey_%1";
    QTest::newRow("colon in the title") << true << "Site: North" << "";
    QTest::newRow("percent in the title") << true << "100% load" << "";
    QTest::newRow("slash in the title") << true << "A/B" << "";
    QTest::newRow("empty title") << true << "" << "";
    QTest::newRow("no cover page") << false << "" << "";
}

void ExportDocumentDialogTest::defaultNameFromCover()
{
    QFETCH(bool, withCover);
    QFETCH(QString, title);
    QFETCH(QString, expected);

    QGraphicsScene scene;
    auto *container = new EntryContainer;
    scene.addItem(container);
    if (withCover) {
        auto *cover = new CoverPageItemObj;
        const QList<ReportCellItem *> texts = cover->lineAt(1)->cells(TextUnitItem::Type);
        QCOMPARE(texts.size(), 1);
        static_cast<TextUnitItem *>(texts.first())->setText(title);
        QCOMPARE(cover->title(), title);
        QVERIFY(container->appendEntry(new CoverEntryItem(cover)));
    }
    ExportDocumentDialog dialog(container);
    const QString name = DialogFields(dialog).name->text();
    // For the first row arg() turns "Tank 7 survey_%1" into the title, an underscore and today's
    // date.
    QCOMPARE(name, expected.isEmpty() ? genericName() : expected.arg(today()));
}

void ExportDocumentDialogTest::forbiddenCharactersCannotBeTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Ten characters, each tried between two letters: "a:b" must end up as "ab".
    const QString forbidden = QStringLiteral("/\\:*?\"|<>%");
    for (const QChar c : forbidden)
        QTest::newRow(qPrintable(QStringLiteral("char %1").arg(c))) << QStringLiteral("a%1b").arg(c) << "ab";
    QTest::newRow("allowed punctuation") << "r-1_(x).v2 #" << "r-1_(x).v2 #";
    // The field holds 64 characters, so the 65th key has no effect.
    QTest::newRow("65 characters") << QString(65, QLatin1Char('n')) << QString(64, QLatin1Char('n'));
}

void ExportDocumentDialogTest::forbiddenCharactersCannotBeTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ExportDocumentDialog dialog(nullptr);
    QLineEdit *name = DialogFields(dialog).name;
    // Removes the default name, which would otherwise stand before the typed text.
    name->clear();
    // Sent key by key, because QLineEdit::setText() does not consult a validator and would say
    // nothing about typing.
    QTest::keyClicks(name, typed);
    QCOMPARE(name->text(), kept);
    QVERIFY(!ExportDocumentDialog::hasForbiddenCharacter(kept));
    // Length tells the rows apart: only those with a forbidden character are 3 long, such as
    // "a:b", while the others have 12 and 65 characters and must be found free of them.
    QCOMPARE(ExportDocumentDialog::hasForbiddenCharacter(typed), typed.size() == 3);
}

// Folder cases: "tmp" the temporary folder, "one new level" a missing folder
// inside it, "two new levels" a missing folder in a missing folder.
void ExportDocumentDialogTest::checks_data()
{
    // A negative `freeBytes` means the volume gives no answer. An empty `tip` means the dialog is
    // accepted, and `atName` says whether the tip belongs to the name field or the folder field.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("atName");

    // One free byte would be refused as well, so this row and the next also show that empty fields
    // are reported ahead of missing space.
    QTest::newRow("empty name") << "" << "tmp" << qint64(1) << "CannotBeEmpty" << true;
    QTest::newRow("empty folder") << "r" << "" << qint64(1) << "CannotBeEmpty" << false;
    QTest::newRow("two new levels") << "r" << "two new levels" << qint64(1LL << 40) << "KUIRSmftAqGiqiBO"
                                    << false;
    QTest::newRow("one new level is made") << "r" << "one new level" << qint64(1LL << 40) << "" << false;
    // The limit is 10 * 1024 * 1024 = 10485760 bytes. One less is refused here, and the last row
    // shows that the exact amount is accepted.
    QTest::newRow("one byte short") << "r" << "tmp" << qint64(10485759) << "InsufficientDiskSpacevbnDqtcm"
                                    << false;
    QTest::newRow("5 MiB free") << "r" << "tmp" << qint64(5 * 1048576) << "InsufficientDiskSpacevbnDqtcm"
                                << false;
    QTest::newRow("volume cannot be asked") << "r" << "tmp" << qint64(-1) << "InsufficientDiskSpacevbnDqtcm"
                                            << false;
    QTest::newRow("exactly 10 MiB") << "r" << "tmp" << qint64(10485760) << "" << false;
}

void ExportDocumentDialogTest::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(qint64, freeBytes);
    QFETCH(QString, tip);
    QFETCH(bool, atName);

    // Stays empty for the row whose folder is "".
    QString folderPath;
    if (folder == QLatin1String("tmp"))
        folderPath = m_dir->path();
    else if (folder == QLatin1String("one new level"))
        folderPath = m_dir->filePath(QStringLiteral("new"));
    else if (folder == QLatin1String("two new levels"))
        folderPath = m_dir->filePath(QStringLiteral("new/deeper"));
    QStringList asked;
    // Holds a reference to `asked`, so cleanup() must remove it before another test could call it.
    winplatform::setFreeBytesAnswerForTests([freeBytes, &asked](const QString &directory, quint64 *out) {
        asked << directory;
        *out = freeBytes < 0 ? 0 : quint64(freeBytes);
        // False reports that the volume could not be asked, which the dialog has to treat like too
        // little space.
        return freeBytes >= 0;
    });

    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    fields.name->setText(name);
    fields.folder->setText(QDir::toNativeSeparators(folderPath));
    // Focus, visibility and screen positions, checked further down, mean something only for a
    // window on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(accepted.count(), tip.isEmpty() ? 1 : 0);
    if (tip.isEmpty()) {
        QVERIFY(QDir(folderPath).exists());
        // Space is asked about once, and for the chosen folder itself, even when that folder was
        // missing before the click.
        QCOMPARE(asked, QStringList{folderPath});
        QCOMPARE(dialog.filePath(), folderPath + QStringLiteral("/r.odt"));
        // The writability probe leaves no empty file behind.
        QVERIFY(!QFileInfo::exists(dialog.filePath()));
        return;
    }
    // The tip comes a moment later, in its own row under the field it
    // speaks of: the dialog grows, and no field, label or button lies under
    // the tip or outside the dialog. Whatever shows the text (a row of the
    // form, or a tip floating over it) is held to that.
    QWidget *field = atName ? static_cast<QWidget *>(fields.name) : fields.folder;
    // May be null. The lambda below then falls back to a floating tool tip, so the checks do not
    // depend on how the text is shown.
    auto *row = dialog.findChild<QLabel *>(atName ? QStringLiteral("pDocNameTip") : QStringLiteral("pFilePathTip"));
    const auto shown = [row]() -> QWidget * {
        if (row && row->isVisible())
            return row;
        return visibleToolTip();
    };
    // One round of events must not show the tip yet. QTRY_VERIFY then keeps the event loop going
    // until the tip appears or its time runs out.
    QCoreApplication::processEvents();
    QVERIFY(!shown());
    QTRY_VERIFY(shown());
    QWidget *shownTip = shown();
    QCOMPARE(shownTip->property("text").toString(), dialogText(qPrintable(tip)));
    // The field at fault gets the focus, so the user can correct it without a click.
    QVERIFY(field->hasFocus());
    // Laid out at the new size, as the window shows it.
    QCoreApplication::processEvents();
    // Layouts are normally redone by posted events. Activating both the dialog's layout and that
    // of the field's parent makes the positions read below final.
    dialog.layout()->activate();
    field->parentWidget()->layout()->activate();
    // Widgets with different parents can be compared only in screen coordinates.
    const auto onScreen = [](QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    const QRect dialogRect = onScreen(&dialog);
    const QRect tipRect = onScreen(shownTip);
    QVERIFY(dialogRect.contains(tipRect));
    QList<QWidget *> others{fields.format, fields.name, fields.folder, dialog.GetConfirmBtn(), dialog.GetCancelBtn()};
    for (const char *label : {"label", "label_2", "label_3"})
        others << dialog.findChild<QWidget *>(QLatin1String(label));
    for (QWidget *other : qAsConst(others)) {
        // Also catches a label that was not found, since findChild() then put a null into the
        // list.
        QVERIFY(other && other->isVisible());
        const QRect otherRect = onScreen(other);
        QVERIFY2(dialogRect.contains(otherRect), qPrintable(other->objectName() + QStringLiteral(" outside the dialog")));
        QVERIFY2(!tipRect.intersects(otherRect),
                 qPrintable(QStringLiteral("tip %1,%2 %3x%4 over %5 %6,%7 %8x%9")
                                .arg(tipRect.x()).arg(tipRect.y()).arg(tipRect.width()).arg(tipRect.height())
                                .arg(other->objectName()).arg(otherRect.x()).arg(otherRect.y())
                                .arg(otherRect.width()).arg(otherRect.height())));
    }
    // The dialog grows for the tip, so it must now be taller than its usual height.
    QVERIFY(dialog.height() > ExportDocumentDialog::Height);
    // The tip sits under its field.
    QVERIFY(tipRect.top() >= onScreen(field).bottom());
    // QRect::bottom() is the last row inside the field, so the check above would let the tip share
    // that row. The intersection check in the loop already rules this out.
    QCOMPARE(tipRect.left(), onScreen(field).left());
    // The edit answers the tip: it goes, and the dialog takes its size again.
    QTest::keyClick(field, Qt::Key_End);
    // The cursor was moved to the end first, so the Backspace below takes off exactly this "x" and
    // the name can be compared with its start value.
    QTest::keyClicks(field, QStringLiteral("x"));
    QVERIFY(!shownTip->isVisible());
    QCOMPARE(dialog.height(), ExportDocumentDialog::Height);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(fields.name->text(), name);
    // A refused confirmation stores nothing, and as the next check shows, it does not make the two
    // missing folder levels either.
    QCOMPARE(UserDataRecord().reportName(), QString());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("new/deeper"))));
}

void ExportDocumentDialogTest::choicesRemembered_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("suffix");
    // The list index and the stored code differ by one, which leaves a stored 0 free to mean no
    // choice.
    QTest::newRow("odt") << 0 << 1 << ".odt";
    QTest::newRow("pdf") << 1 << 2 << ".pdf";
}

void ExportDocumentDialogTest::choicesRemembered()
{
    QFETCH(int, index);
    QFETCH(int, stored);
    QFETCH(QString, suffix);
    {
        // The inner scope destroys the first dialog before the record is read, so the values seen
        // below come from the store.
        ExportDocumentDialog dialog(nullptr);
        DialogFields fields(dialog);
        fields.format->setCurrentIndex(index);
        // The dot is deliberate: the suffix must be added to the name, giving "Tank A.2.odt", and
        // must not replace ".2".
        fields.name->setText(QStringLiteral("Tank A.2"));
        fields.folder->setText(QDir::toNativeSeparators(m_dir->path()));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.GetConfirmBtn()->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.filePath(), m_dir->path() + QStringLiteral("/Tank A.2") + suffix);
    }
    UserDataRecord record;
    QCOMPARE(record.reportName(), QStringLiteral("Tank A.2"));
    QCOMPARE(record.reportFormat(), stored);
    QCOMPARE(record.exportReportPath(), m_dir->path());

    // A second dialog takes over the format and the folder. The name is stored too but not offered
    // again: the field starts with the generic name.
    ExportDocumentDialog next(nullptr);
    DialogFields fields(next);
    QCOMPARE(fields.format->currentIndex(), index);
    QCOMPARE(fields.folder->text(), QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(fields.name->text(), genericName());
}

void ExportDocumentDialogTest::cancelStoresNothing()
{
    // The code 7 matches no list entry. Finding it unchanged at the end shows that cancelling did
    // not write the format.
    UserDataRecord().setReportFormat(7);
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    // An unknown stored format leaves ODT chosen.
    QCOMPARE(fields.format->currentIndex(), 0);
    // Format and folder are changed before cancelling, so that a stray write would show in the
    // record.
    fields.format->setCurrentIndex(1);
    fields.folder->setText(m_dir->path());
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.GetCancelBtn()->click();
    QCOMPARE(rejected.count(), 1);
    UserDataRecord record;
    QCOMPARE(record.reportFormat(), 7);
    QCOMPARE(record.exportReportPath(), QString());
    QCOMPARE(record.reportName(), QString());
}

void ExportDocumentDialogTest::existingTarget_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("confirmed") << "confirm" << true;
    QTest::newRow("declined") << "cancel" << false;
    // Closing the question counts as declining it.
    QTest::newRow("closed") << "close" << false;
}

void ExportDocumentDialogTest::existingTarget()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old report");
    existing.close();
    QStringList asked;
    answerTips(answer, &asked);

    // Code 2 selects PDF, so the dialog aims at the existing r.pdf. With the 0 left by init() it
    // would aim at r.odt and ask nothing.
    UserDataRecord().setReportFormat(2);
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    fields.name->setText(QStringLiteral("r"));
    fields.folder->setText(m_dir->path());
    QSignalSpy acceptedSpy(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    // The question names the file it is about.
    QCOMPARE(asked, QStringList{FileReplacement::questionText({target})});
    QVERIFY(asked.first().contains(QStringLiteral("r.pdf")));
    QCOMPARE(acceptedSpy.count(), accepted ? 1 : 0);
    QCOMPARE(UserDataRecord().reportName(), accepted ? QStringLiteral("r") : QString());
    QVERIFY(existing.open(QIODevice::ReadOnly));
    // Holds for the confirmed row as well: accepting the dialog gives permission to replace the
    // file but does not touch it.
    QCOMPARE(existing.readAll(), QByteArray("old report"));
    const TesselControl::ModalLogEntry entry = TesselControl::modalLog().last();
    QCOMPARE(entry.contentTitle, dialogText("Caution"));
}

// The question is laid over the dialog, not inside it: the dialog's own
// confirm and cancel buttons are not seen beside the question's.
void ExportDocumentDialogTest::overwriteQuestionCoversTheDialog()
{
    const QString target = m_dir->filePath(QStringLiteral("r.pdf"));
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    UserDataRecord().setReportFormat(2);
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    fields.name->setText(QStringLiteral("r"));
    fields.folder->setText(m_dir->path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Both are filled in by the handler while the question is open, as the geometry has to be read
    // at that moment.
    QRect question;
    QList<QRect> dialogButtons;
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        // Inside the lambda a failed QVERIFY leaves only the lambda. The checks after the click
        // notice that through the missing geometry.
        QVERIFY(tip);
        // The handler stands in for the modal run, so it has to show the question itself before
        // its place on screen can be measured.
        tip->show();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        question = tip->frameGeometry();
        for (QPushButton *button : {dialog.GetConfirmBtn(), dialog.GetCancelBtn()})
            dialogButtons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Declining keeps the dialog open, which the last check of this test relies on.
        tip->GetCancelBtn()->click();
    });
    dialog.GetConfirmBtn()->click();
    // A default QRect is invalid, so this fails if the handler was never called.
    QVERIFY(question.isValid());
    QCOMPARE(dialogButtons.size(), 2);
    QVERIFY2(question.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("question %1,%2 %3x%4")
                            .arg(question.x()).arg(question.y()).arg(question.width()).arg(question.height())));
    for (const QRect &button : qAsConst(dialogButtons))
        QVERIFY(question.contains(button));
    QVERIFY(dialog.isVisible());
}

// A folder holds the target's name: it is refused by name, never offered
// for replacing, and the dialog stays however the notice is closed.
void ExportDocumentDialogTest::targetThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirmed") << "confirm";
    QTest::newRow("closed") << "close";
}

void ExportDocumentDialogTest::targetThatCannotBeOpened()
{
    QFETCH(QString, answer);
    // The folder is named r.odt because the dialog starts with ODT when no format is stored.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("r.odt")));
    QStringList asked;
    TesselControl::setSuppressedModalHandler([&asked, answer](QDialog *shown) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        asked << tip->contentText();
        // The tip is not on screen here, so isVisible() would be false for any button.
        // isVisibleTo() asks whether the button would show along with the tip.
        QVERIFY(!tip->GetCancelBtn()->isVisibleTo(tip));
        (answer == QLatin1String("confirm") ? tip->GetConfirmBtn() : tip->GetCloseBtn())->click();
    });
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    fields.name->setText(QStringLiteral("r"));
    fields.folder->setText(m_dir->path());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    // Exactly one message: the notice about the folder is not followed by an overwrite question.
    QCOMPARE(asked, QStringList{FileReplacement::folderText(m_dir->filePath(QStringLiteral("r.odt")))});
    QCOMPARE(accepted.count(), 0);
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("r.odt"))).isDir());
    QCOMPARE(UserDataRecord().exportReportPath(), QString());
}

// A file of the chosen name that may not be written is refused for what it
// is, before any overwrite question, and stays as it was. The read-only mark
// is read from the file's permission bits, so it holds for root as for a
// user. A writable file beside it is asked about and accepted.
void ExportDocumentDialogTest::targetThatMayNotBeWritten_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("accepted");

    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Permissions travel through the data table as int and are turned back into flags where they
    // are set.
    QTest::newRow("read-only") << int(readable) << true << false;
    QTest::newRow("read-only to its owner alone") << int(QFileDevice::ReadOwner) << true << false;
    QTest::newRow("writable") << int(readable | QFileDevice::WriteOwner) << false << true;
}

void ExportDocumentDialogTest::targetThatMayNotBeWritten()
{
    QFETCH(int, permissions);
    QFETCH(bool, readOnly);
    QFETCH(bool, accepted);

    const QString target = m_dir->filePath(QStringLiteral("kept.pdf"));
    const QByteArray earlier("signed off last spring");
    {
        // The inner scope closes the file, so its content is written out before the permissions
        // change.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(permissions)));

    QStringList shown;
    answerTips(QStringLiteral("confirm"), &shown);
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    fields.format->setCurrentIndex(1);
    fields.folder->setText(QDir::toNativeSeparators(m_dir->path()));
    // Selects the default name so that the typed one replaces it.
    fields.name->selectAll();
    QTest::keyClicks(fields.name, QStringLiteral("kept"));
    QCOMPARE(dialog.filePath(), target);
    QSignalSpy accepts(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.GetConfirmBtn(), Qt::LeftButton);

    // Either message names the file.
    QCOMPARE(shown, QStringList{readOnly ? FileReplacement::readOnlyText(target) : FileReplacement::questionText({target})});
    QVERIFY(shown.first().contains(QStringLiteral("kept.pdf")));
    QCOMPARE(accepts.count(), accepted ? 1 : 0);
    // The folder is remembered only on acceptance, so an empty path goes with a refusal.
    QCOMPARE(UserDataRecord().exportReportPath().isEmpty(), !accepted);
    // Gives the owner write access back, so that no row leaves a read-only file behind for the
    // removal of the temporary folder. The content is compared after this.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
}

void ExportDocumentDialogTest::folderChooser_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("emptyField");
    QTest::newRow("chosen") << true << false;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("empty field starts in the report folder") << false << true;
}

void ExportDocumentDialogTest::folderChooser()
{
    QFETCH(bool, chosen);
    QFETCH(bool, emptyField);
    const QString picked = m_dir->filePath(QStringLiteral("picked"));
    QList<FileChooser::Request> requests;
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        requests << request;
        // An empty list is how the chooser reports that the user cancelled.
        return chosen ? QStringList{picked} : QStringList();
    });
    ExportDocumentDialog dialog(nullptr);
    DialogFields fields(dialog);
    const QString before = emptyField ? QString() : QDir::toNativeSeparators(m_dir->path());
    fields.folder->setText(before);
    // Done after the dialog is built, because building it makes this folder. If the folder exists
    // later, the button's click made it.
    QDir(LocationsSetting::exportedReportFolder()).removeRecursively();
    fields.folder->GetButton()->click();

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().kind, FileChooser::Kind::ExistingDirectory);
    QCOMPARE(requests.first().caption, dialogText("ChooseThePathrvTIdySvPfnjVtV"));
    QVERIFY(requests.first().options.testFlag(QFileDialog::ShowDirsOnly));
    // The chooser starts in the folder the field names, or in the report folder when the field is
    // empty.
    QCOMPARE(requests.first().dir, emptyField ? LocationsSetting::exportedReportFolder() : m_dir->path());
    // The report folder is made again only when it is needed as the starting point.
    QCOMPARE(QDir(LocationsSetting::exportedReportFolder()).exists(), emptyField);
    // A cancelled choice leaves the field as it was, even when it was empty.
    QCOMPARE(fields.folder->text(), chosen ? QDir::toNativeSeparators(picked) : before);
    // Only a confirmation remembers a folder.
    QCOMPARE(UserDataRecord().exportReportPath(), QString());
}

// Supplies a main() with a QApplication, which widgets need, and runs the private slots in the
// order they are declared. The moc file is included below because the class with Q_OBJECT is
// defined in a source file.
QTEST_MAIN(ExportDocumentDialogTest)
#include "tst_export_document_dialog.moc"
