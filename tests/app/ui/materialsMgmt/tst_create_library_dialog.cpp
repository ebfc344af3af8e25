// The new-library dialog: its face, when it may be confirmed, what the name
// field lets through, and which parent folders and library folders it
// accepts on disk.
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/AppearanceSetting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using Ovrana::CreateMaterialLibDlg;

namespace {

// Looks the key up in the dialog's own translation context. translate() returns the key itself
// when there is no entry, so expected and shown texts agree in that case too.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::CreateMaterialLibDlg", key);
}

// Types text the way a keyboard does, one key press per character, so
// the field's validator judges every character.
void typeText(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        // A press without a release is enough, and the unknown key code does no harm, because
        // QLineEdit inserts the text the event carries.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Writes one byte and reports failure if either step fails. The parent folder must exist, so setup
// lists name "Lib/" before "Lib/a.jpg".
bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class CreateLibraryDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void face();
    void textsAboveTheConfirmBar_data();
    void textsAboveTheConfirmBar();
    void confirmEnabled();
    void nameRule_data();
    void nameRule();
    void folders_data();
    void folders();

private:
    // The application keeps a pointer to the installed translator and does not own it, so it must
    // live as long as the tests.
    QTranslator m_english;
};

// If the translation file does not load, this check fails and Qt Test runs none of the other
// functions. The folder comes from the environment, so the variable has to be set for the run.
void CreateLibraryDialogTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void CreateLibraryDialogTest::face()
{
    CreateMaterialLibDlg dialog;
    QCOMPARE(dialog.width(), 529);
    QVERIFY(dialog.height() >= 285);
    QVERIFY(dialog.GetCancelBtn()->isHidden());
    QCOMPARE(dialog.GetConfirmBtn()->text(), text("DetermineYTtNUlSLQD"));
    QCOMPARE(dialog.ui.TitleLabel->text(), text("PleaseCreateTheReposVZUKTdJA"));
    const QString product = QCoreApplication::applicationName();
    // The product name is passed twice because the text has two places for it.
    QCOMPARE(dialog.ui.TipsLabel->text(), text("QuicklyGeneratesACopmegIYLXc").arg(product, product));
    QVERIFY(!dialog.ui.IconLabel->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(dialog.ui.NameEdit->placeholder(), text("PleaseEnterName"));
    QCOMPARE(dialog.ui.PathTipLabel->text(), "(" + text("CDiskOrDesktopIsNotReJBpkQX") + ")");
    // The pictures folder, or the home folder where there is none.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Worked out here with the same fallback, so the check holds on machines with and without a
    // pictures folder.
    QCOMPARE(dialog.materialLibDir(),
             QDir::toNativeSeparators(QDir(pictures).exists() ? pictures : QDir::homePath()));
    QCOMPARE(dialog.ui.PathEdit->FileMode(), QFileDialog::Directory);
}

void CreateLibraryDialogTest::textsAboveTheConfirmBar_data()
{
    QTest::addColumn<int>("scale"); // per cent of the program's font
    QTest::newRow("program font") << 100;
    QTest::newRow("larger font") << 150;
}

// Shown as the library tab shows it: every text wraps into the room it
// needs and ends above the bar of the confirm button, on the same width.
void CreateLibraryDialogTest::textsAboveTheConfirmBar()
{
    QFETCH(int, scale);
    // The font the program sets for the whole application.
    struct FontGuard
    {
        const QFont before = QApplication::font();
        ~FontGuard() { QApplication::setFont(before); }
    } guard;
    QFont font = Ovrana::AppearanceSetting().font();
    // Scales the program's own size: 10 points at 150 per cent become 15. The font is set before
    // the dialog is built, so its layout is made with it.
    font.setPointSizeF(font.pointSizeF() * scale / 100.0);
    QApplication::setFont(font);
    auto *parent = new QWidget;
    parent->resize(1000, 700);
    parent->show();
    auto *dialog = new CreateMaterialLibDlg(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, unlike exec(), so the checks below can run while the dialog is up.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QCOMPARE(dialog->width(), 529);
    QVERIFY(dialog->height() >= 285);
    // A child's position is relative to its own parent, so the bar and each part are mapped into
    // the dialog before they are compared.
    const QRect bar(dialog->bottomBar()->mapTo(dialog, QPoint()), dialog->bottomBar()->size());
    QVERIFY(dialog->bottomBar()->isVisible());
    QVERIFY(dialog->rect().contains(bar));
    // Listed from top to bottom; the loop compares each part with the one before it, so the order
    // matters.
    const QList<QWidget *> parts{dialog->ui.TitleLabel, dialog->ui.TipsLabel, dialog->ui.NameEdit,
                                 dialog->ui.PathEdit, dialog->ui.PathTipLabel};
    QRect previous;
    for (QWidget *part : parts) {
        // The margin is strict: a part whose bottom is at 200 needs the bar to start at 209 or
        // lower down. For the first part `previous` is still null, so the two order checks pass.
        const QRect shown(part->mapTo(dialog, QPoint()), part->size());
        // Clear of the bar's top rule by a margin the eye can see.
        QVERIFY2(shown.bottom() + 8 < bar.top(), qPrintable(part->objectName()));
        // Whole: a wrapped text gets the height its lines need.
        if (part->hasHeightForWidth())
            QVERIFY2(shown.height() >= part->heightForWidth(shown.width()),
                     qPrintable(QStringLiteral("%1: %2 x %3 for %4").arg(part->objectName()).arg(shown.width())
                                    .arg(shown.height()).arg(part->heightForWidth(shown.width()))));
        // Below the part above it, not over it.
        QVERIFY2(!previous.isValid() || shown.top() > previous.top(), qPrintable(part->objectName()));
        QVERIFY2(!shown.intersects(previous), qPrintable(part->objectName()));
        previous = shown;
    }
    dialog->close();
    // With WA_DeleteOnClose, close() only queues the dialog's deletion. Deleting the parent
    // removes the dialog right away, and its queued deletion goes with it.
    delete parent;
}

// Empties and refills the two fields in turn. The folder is filled in from the start, so at first
// just the name is missing; later each field alone must be able to disable the button.
void CreateLibraryDialogTest::confirmEnabled()
{
    CreateMaterialLibDlg dialog;
    QPushButton *confirm = dialog.GetConfirmBtn();
    QVERIFY(!dialog.materialLibDir().isEmpty());
    QVERIFY(!confirm->isEnabled());
    QTest::keyClicks(dialog.ui.NameEdit, "Lib");
    QVERIFY(confirm->isEnabled());
    const QString folder = dialog.materialLibDir();
    dialog.ui.PathEdit->GetPathSelEdit()->clear();
    QVERIFY(!confirm->isEnabled());
    dialog.ui.PathEdit->SetDirectory(folder);
    QVERIFY(confirm->isEnabled());
    dialog.ui.NameEdit->clear();
    QVERIFY(!confirm->isEnabled());
}

void CreateLibraryDialogTest::nameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain") << "Site A" << "Site A";
    QTest::newRow("allowed marks") << "a.(b)~^!%{}#@$-_" << "a.(b)~^!%{}#@$-_";
    QTest::newRow("ideographs") << QString::fromUtf8("区域1") << QString::fromUtf8("区域1");
    // Nine marks are refused one by one, and the ten letters between them remain. A refused
    // character does not stop the ones after it.
    QTest::newRow("separators and reserved marks") << "a/b\\c:d*e?f\"g<h>i|j" << "abcdefghij";
    // The last 6 of the 70 characters are dropped, and what was typed before them stays.
    QTest::newRow("64 characters at most") << QString(70, 'x') << QString(64, 'x');
}

void CreateLibraryDialogTest::nameRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CreateMaterialLibDlg dialog;
    // Sent as key presses because setText() would go past the validator and keep the refused
    // marks.
    typeText(dialog.ui.NameEdit, typed);
    QCOMPARE(dialog.materialLibName(), kept);
}

void CreateLibraryDialogTest::folders_data()
{
    // "<tmp>" stands for a fresh temporary folder and "<top>" for the first
    // folder of the temporary folders' path; `setup` lists what exists
    // beforehand below <tmp> ("dir/" a folder, else a file).
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("tip");         // empty: accepted
    QTest::addColumn<QString>("field");       // "path" or "name": where the tip shows
    QTest::addColumn<QString>("library");     // the library folder; empty: not checked
    QTest::addColumn<QString>("shownFolder"); // the folder field afterwards

    // The expected tips are looked up when the data is built, which Qt Test does after
    // initTestCase() has installed the translator.
    const QString invalid = text("ThePathIsInvalid");
    const QString notEmpty = text("TheNewMaterialLibrarqjdvNcjR");

    QTest::newRow("new folder") << "<tmp>" << "Site A" << QStringList() << QString() << QString() << "<tmp>/Site A"
                                << "<tmp>";
    QTest::newRow("trailing separator dropped") << "<tmp>/" << "Lib" << QStringList() << QString() << QString()
                                                << "<tmp>/Lib" << "<tmp>";
    QTest::newRow("existing empty folder") << "<tmp>" << "Lib" << QStringList{"Lib/"} << QString() << QString()
                                           << "<tmp>/Lib" << "<tmp>";
    // A hidden entry does not count as content, so the folder is still accepted.
    QTest::newRow("only hidden entries") << "<tmp>" << "Lib" << QStringList{"Lib/", "Lib/.hidden"} << QString()
                                         << QString() << "<tmp>/Lib" << "<tmp>";
    QTest::newRow("folder not empty") << "<tmp>" << "Lib" << QStringList{"Lib/", "Lib/a.jpg"} << notEmpty << "name"
                                      << "<tmp>/Lib" << "<tmp>";
    // An empty sub-folder is enough to make the folder count as not empty.
    QTest::newRow("sub-folder inside") << "<tmp>" << "Lib" << QStringList{"Lib/", "Lib/sub/"} << notEmpty << "name"
                                       << QString() << "<tmp>";
    // The root stays "/"; the folder holding the temporary folders is not empty.
    QTest::newRow("root folder") << "/" << "<top>" << QStringList() << notEmpty << "name" << "/<top>" << "/";
    QTest::newRow("missing parent") << "<tmp>/missing" << "Lib" << QStringList() << invalid << "path" << QString()
                                    << "<tmp>/missing";
    QTest::newRow("doubled separator") << "<tmp>//sub" << "Lib" << QStringList{"sub/"} << invalid << "path"
                                       << QString() << "<tmp>//sub";
    // The temporary path already starts with a slash, so one more in front gives two.
    QTest::newRow("two leading separators") << "/<tmp>" << "Lib" << QStringList() << invalid << "path" << QString()
                                            << "/<tmp>";
    QTest::newRow("relative folder") << "relative" << "Lib" << QStringList() << invalid << "path" << QString()
                                     << "relative";
    QTest::newRow("empty folder text") << "" << "Lib" << QStringList() << invalid << "path" << QString() << "";
    // "Lib" without a slash is a plain file, and a folder of that name cannot be created beside
    // it. The tip then appears at the path field, although the name is what collides.
    QTest::newRow("creation fails") << "<tmp>" << "Lib" << QStringList{"Lib"} << invalid << "path" << QString()
                                    << "<tmp>";
    // "<tmp>/sub/.." would be <tmp> itself, so the name is refused, with the tip at the name
    // field.
    QTest::newRow("name dot-dot") << "<tmp>/sub" << ".." << QStringList{"sub/"} << invalid << "name" << QString()
                                  << "<tmp>/sub";
}

// Sets up the disk, fills in both fields, accepts, and then checks either the created folder or
// the refusal: its tip, the focus and an unchanged disk.
void CreateLibraryDialogTest::folders()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QStringList, setup);
    QFETCH(QString, tip);
    QFETCH(QString, field);
    QFETCH(QString, library);
    QFETCH(QString, shownFolder);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Section 1 is the first folder, because the part before the leading slash is section 0 and
    // empty: "/var/tmp" gives "var".
    const auto place = [&tmp](QString s) {
        return s.replace(QStringLiteral("<tmp>"), tmp.path())
            .replace(QStringLiteral("<top>"), QDir::tempPath().section(QLatin1Char('/'), 1, 1));
    };
    for (const QString &entry : setup) {
        const QString path = tmp.path() + QLatin1Char('/') + entry;
        QVERIFY(entry.endsWith(QLatin1Char('/')) ? QDir().mkpath(path) : writeFile(path));
    }
    // Includes hidden entries and sub-folders, and is sorted because the iterator promises no
    // order. It compares paths, not file contents.
    const auto listing = [&tmp] {
        QStringList all;
        QDirIterator it(tmp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(it.next());
        all.sort();
        return all;
    };
    // Taken after the setup and before the dialog exists, so any difference later comes from the
    // dialog.
    const QStringList before = listing();

    CreateMaterialLibDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // setText() goes past the validator, so any name in the data reaches the checks in accept().
    dialog.ui.NameEdit->setText(place(name));
    dialog.ui.PathEdit->SetDirectory(place(folder));
    TesselControl::CToolTip::hideTipImmediately();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Called directly and not through the button, which is disabled when a field is empty; the row
    // with the empty folder text could not be run by a click.
    dialog.accept();

    QCOMPARE(dialog.materialLibDir(), place(shownFolder));
    if (!library.isEmpty())
        QCOMPARE(dialog.materialLibPath(), place(library));
    if (tip.isEmpty()) {
        QCOMPARE(accepted.count(), 1);
        // Acceptance must leave the folder on disk, whether it was there before or was created by
        // the dialog.
        QVERIFY(QFileInfo(place(library)).isDir());
        return;
    }
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(TesselControl::CToolTip::lastText(), tip);
    QWidget *at = field == QLatin1String("path") ? static_cast<QWidget *>(dialog.ui.PathEdit) : dialog.ui.NameEdit;
    QCOMPARE(TesselControl::CToolTip::lastPos(), at->mapToGlobal(QPoint(0, 0)));
    // The path field is a frame around its own line edit, so focus may be on a child of it. It may
    // also arrive late, hence the retry.
    QTRY_VERIFY(at == QApplication::focusWidget() || at->isAncestorOf(QApplication::focusWidget()));
    // A refused library leaves the disk as it was.
    QCOMPARE(listing(), before);
}

QTEST_MAIN(CreateLibraryDialogTest)
#include "tst_create_library_dialog.moc"
