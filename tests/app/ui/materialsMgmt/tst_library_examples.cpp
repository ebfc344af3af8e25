// The example pictures beside the program: which entries of the folder are
// offered, the offer dialog, and what confirming or declining imports.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/ExamplePicInfoDelegate.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceOutput.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CToolPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ovrana::ExamplePicDownloadDlg;
using Ovrana::MaterialsMgmt;

namespace {

// The application folder is joined without a separator, so it has to end in one already. The
// result itself has none, which is why callers add '/' before a file name.
QString exampleFolder()
{
    return Ovrana::LocationsSetting::applicationFolder() + QStringLiteral("ExamplePic");
}

// The pictures the build drew.
QStringList builtExamples()
{
    // Sorted by name without regard to case, so the list can be compared directly with other
    // listings sorted the same way. A missing folder gives an empty list rather than an error;
    // builtPictures() catches that with its count.
    return QDir(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic"))
        .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Copies the named pictures into the example folder, stopping at the first failure. QFile::copy
// never overwrites, so a name already there makes this return false; init() removes the folder
// first for that reason. An empty list still creates the folder, which differs from having no
// folder at all.
bool fillExampleFolder(const QStringList &pictures)
{
    const QString built = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/");
    if (!QDir().mkpath(exampleFolder()))
        return false;
    for (const QString &name : pictures) {
        if (!QFile::copy(built + name, exampleFolder() + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// A sound output that answers every start as told and plays nothing.
class RefusingOutput : public Ovrana::VoiceOutput
{
public:
    explicit RefusingOutput(StartResult answer)
        : m_answer(answer)
    {
    }
    // The device is never read and the answer given at construction comes back on every call.
    // Together with the dropped finished handler this means a player learns of the failure from
    // this return value alone.
    StartResult start(QIODevice *) override { return m_answer; }
    void stop() override {}
    void setFinishedHandler(std::function<void(bool)>) override {}
    QObject *outputObject() const override { return nullptr; }
    void openForDuration(const QString &, std::function<void(qint64)>) override {}
    void closeMedia() override {}

private:
    StartResult m_answer;
};

} // namespace

class LibraryExamplesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void builtPictures();
    void folderContents_data();
    void folderContents();
    void offer_data();
    void offer();
    void voicePlayFailureIsTold_data();
    void voicePlayFailureIsTold();

private:
    LibraryModelFixture m_library;
    // Held by pointer so that init() can give every test row a new, empty folder; replacing the
    // pointer deletes the previous folder with all it contains.
    std::unique_ptr<QTemporaryDir> m_libraryFolder;
    QTranslator m_english;
};

void LibraryExamplesTest::initTestCase()
{
    // QtTest runs this before the _data functions, so the texts they translate already come from
    // this translator.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void LibraryExamplesTest::init()
{
    // Removed here as well as in cleanup(), so pictures left by an interrupted run cannot make the
    // copies in fillExampleFolder() fail.
    QDir(exampleFolder()).removeRecursively();
    QVERIFY(!m_library.load({}).size() && m_library.materials);
    m_libraryFolder = std::make_unique<QTemporaryDir>();
    Ovrana::LocationsSetting().setManagePath(m_libraryFolder->path());
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    // Every path reports 2^40 bytes free, so the outcome does not depend on the disk of the
    // machine. The cast comes before the shift because moving a 32-bit int by 40 places is
    // undefined.
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    // The tests count the dialogs in this log, one in offer() and none for an empty folder, so
    // entries from an earlier row must not remain.
    TesselControl::clearModalLog();
}

void LibraryExamplesTest::cleanup()
{
    // The handler set in offer() captures that function's locals by reference. They are gone once
    // the test returns, even on a failed check, so the handler must not outlive it.
    TesselControl::setSuppressedModalHandler({});
    winplatform::setFreeBytesAnswerForTests({});
    QDir(exampleFolder()).removeRecursively();
    LibraryFixture::settle();
    m_library.drop();
}

void LibraryExamplesTest::builtPictures()
{
    // Twelve readable JPEG pictures come with the program.
    const QStringList built = builtExamples();
    QCOMPARE(built.size(), 12);
    const QString folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/");
    for (const QString &name : built) {
        QVERIFY2(name.endsWith(QStringLiteral(".jpg")), qPrintable(name));
        QImage image;
        // Naming the format makes the file decode as JPEG; the name's ending alone would not prove
        // that.
        QVERIFY2(image.load(folder + name, "JPG"), qPrintable(name));
        QVERIFY(image.width() >= 75 && image.height() >= 46);
    }
}

void LibraryExamplesTest::folderContents_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QStringList>("others"); // a trailing "/" makes a sub-folder
    QTest::addColumn<QStringList>("expected"); // names after the pictures' own

    // This row leaves the folder missing, while the next one creates it with nothing inside. Both
    // must lead to no offer.
    QTest::newRow("none") << false << 0 << QStringList() << QStringList();
    QTest::newRow("empty") << true << 0 << QStringList() << QStringList();
    QTest::newRow("12 pictures") << true << 12 << QStringList() << QStringList();
    // Neither the sub-folder nor the picture put inside it is expected, so only the top level
    // counts.
    QTest::newRow("sub-folder") << true << 12 << QStringList{"More/"} << QStringList();
    // Text files are expected among the pictures, so entries are not chosen by their ending; only
    // the hidden file is left out.
    QTest::newRow("text file, hidden file") << true << 3 << QStringList{"zz notes.txt", "AAA.txt", ".hidden"}
                                            << QStringList{"AAA.txt", "zz notes.txt"};
}

void LibraryExamplesTest::folderContents()
{
    QFETCH(bool, folder);
    QFETCH(int, pictures);
    QFETCH(QStringList, others);
    QFETCH(QStringList, expected);
    // With a count of 0 this is an empty list. The sub-folder branch below takes its first
    // element, so a row with a trailing "/" needs at least one picture.
    const QStringList built = builtExamples().mid(0, pictures);
    if (folder)
        QVERIFY(fillExampleFolder(built));
    for (const QString &other : others) {
        const QString path = exampleFolder() + QLatin1Char('/') + other;
        if (other.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(QFile::copy(exampleFolder() + QLatin1Char('/') + built.first(), path + QStringLiteral("x.jpg")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("text") == 4);
        }
    }
    QStringList names = built + expected;
    // The expected order ignores case and mixes pictures with the other files. A plain comparison
    // would put every capital before every small letter, so "Zoo" would precede "apple".
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    MaterialsMgmt tab;
    QStringList listed;
    for (const QString &path : tab.examplePicturePaths()) {
        // Both sides are made absolute, so the check does not depend on how the folder's path is
        // written.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(exampleFolder()).absoluteFilePath());
        listed.append(path.section(QLatin1Char('/'), -1));
    }
    QCOMPARE(listed, names);
    if (names.isEmpty()) {
        // No dialog, nothing imported.
        QVERIFY(!tab.offerExamplePictures());
        QVERIFY(TesselControl::modalLog().isEmpty());
    }
}

void LibraryExamplesTest::offer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("imported");

    QTest::newRow("download, two selected") << "download" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("close") << "close" << false;
}

void LibraryExamplesTest::offer()
{
    QFETCH(QString, answer);
    QFETCH(bool, imported);
    const QStringList built = builtExamples();
    QVERIFY(fillExampleFolder(built));
    MaterialsMgmt tab;
    tab.initUi();
    tab.initPanels();
    QVERIFY(QTest::qWaitFor([&tab] { return tab.isInitFinished(); }, 10000));

    QString tip;
    QSize size;
    QListView *list = nullptr;
    int rows = 0;
    // The dialog is inspected while it is open and the findings are kept in the locals above for
    // checking afterwards. A failed QCOMPARE in here leaves only the lambda, before any button is
    // clicked, though the test is still marked as failed.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *offer = qobject_cast<ExamplePicDownloadDlg *>(dialog);
        if (!offer)
            return;
        tip = offer->TipLabel->text();
        size = offer->size();
        list = offer->PreviewListView;
        rows = list->model()->rowCount();
        QCOMPARE(list->size(), QSize(356, 176));
        QCOMPARE(list->viewMode(), QListView::IconMode);
        QVERIFY(qobject_cast<Ovrana::ExamplePicInfoDelegate *>(list->itemDelegate()));
        QCOMPARE(offer->Title(), QCoreApplication::translate("Ovrana::ExamplePicDownloadDlg",
                                                             "DownloadSampleFigureDfirdTUQ"));
        if (answer == QLatin1String("download")) {
            // What is selected does not matter.
            list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
            list->selectionModel()->select(list->model()->index(4, 0), QItemSelectionModel::Select);
            offer->GetConfirmBtn()->click();
        } else if (answer == QLatin1String("cancel")) {
            offer->GetCancelBtn()->click();
        } else {
            offer->GetCloseBtn()->click();
        }
    });
    // Created before the offer, since the signal may come while offerExamplePictures() is still
    // running.
    QSignalSpy done(&tab, &MaterialsMgmt::signalMaterialUpdated);

    QCOMPARE(tab.offerExamplePictures(), imported);
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(size, QSize(404, 328));
    QCOMPARE(rows, 12);
    // The count of 12 is passed so that the translation picks the same plural form and number as
    // the dialog.
    QCOMPARE(tip,
             QCoreApplication::translate("Ovrana::ExamplePicDownloadDlg", "CurrentlySampleIsAvaEdxjNoXj", nullptr, 12));
    if (!imported) {
        LibraryFixture::settle();
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 0);
        QCOMPARE(QDir(m_libraryFolder->path()).entryList(QDir::Files), QStringList());
        return;
    }
    // wait() returns true only for a further emission, so a signal that has already arrived is
    // accepted first instead of waiting ten seconds for a second one.
    QVERIFY(done.count() == 1 || done.wait(10000));
    // All twelve, copied under their own names.
    QCOMPARE(QDir(m_libraryFolder->path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), built);
    QStringList names;
    for (const QVariant &name : m_library.files.column(QStringLiteral("SELECT file_name FROM materials")))
        names.append(name.toString());
    // The query states no order, so the names are sorted before they are compared with the sorted
    // list.
    names.sort(Qt::CaseInsensitive);
    QCOMPARE(names, built);
    // Radiometric pictures take longer to read than the update signal.
    QTRY_COMPARE_WITH_TIMEOUT(m_library.all()->getMaterialCount(), 12, 10000);
}

void LibraryExamplesTest::voicePlayFailureIsTold_data()
{
    using Output = Ovrana::VoiceOutput;
    // The enum travels as an int, which QtTest can store without a metatype declaration, and is
    // cast back where the output is made.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sound device") << int(Output::NoDevice) << Ovrana::VoiceRemark::tr("NoSoundOutputDevice");
    QTest::newRow("output refuses to start") << int(Output::OutputFailed)
                                             << Ovrana::VoiceRemark::tr("VoiceOutputStopped");
}

// The breaker panel example's voice remark played from the library's voice
// pop-up where no sound comes out: the library says why.
void LibraryExamplesTest::voicePlayFailureIsTold()
{
    QFETCH(int, answer);
    QFETCH(QString, message);
    QVERIFY(fillExampleFolder({QStringLiteral("Breaker_panel.jpg")}));
    MaterialsMgmt tab;
    tab.resize(1200, 800);
    tab.initUi();
    tab.initPanels();
    // The window has to be shown, because isVisible() on the pop-up and the notices is false while
    // their window is hidden.
    tab.show();
    QVERIFY(QTest::qWaitFor([&tab] { return tab.isInitFinished(); }, 10000));
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *offer = qobject_cast<ExamplePicDownloadDlg *>(dialog))
            offer->GetConfirmBtn()->click();
    });
    QVERIFY(tab.offerExamplePictures());
    QTRY_COMPARE_WITH_TIMEOUT(m_library.all()->getMaterialCount(), 1, 10000);
    const int id = m_library.all()->getMaterialIds().front();
    Ovrana::Material *picture = m_library.materials->findMaterial(id);
    QVERIFY(picture);
    // Waited for separately, as the voice data may be read after the picture is already counted.
    QTRY_VERIFY_WITH_TIMEOUT(!picture->getVoiceRemark().data.empty(), 10000);

    // The pop-up the library shows at a picture's voice icon.
    Ovrana::ViewWidget *view = tab.materialView();
    view->onShowAudioAnnotation(id);
    Ovrana::VoiceRemark *player = view->voicePopup();
    QVERIFY(player->isVisible());
    // Swapped in before the play button is clicked, so the click meets the refusal instead of the
    // machine's sound device.
    player->setVoiceOutput(std::make_unique<RefusingOutput>(Ovrana::VoiceOutput::StartResult(answer)));
    // The notices on show, besides those of the import.
    const auto notices = [&tab] {
        QList<TesselControl::CNomalMessage *> shown;
        for (TesselControl::CNomalMessage *tip : tab.findChildren<TesselControl::CNomalMessage *>()) {
            if (tip->isVisible())
                shown << tip;
        }
        return shown;
    };
    // Import notices may still be showing. Taking them out of the later list leaves just what the
    // click added: with two before and three after, one remains.
    const QList<TesselControl::CNomalMessage *> before = notices();
    QTest::mouseClick(player->playButton(), Qt::LeftButton);
    // A successful conversion shows that the voice data was sound and that the failure came from
    // the output.
    QVERIFY(player->lastConversionSucceeded());
    QVERIFY(!player->isPlaying());
    QVERIFY(!player->playButton()->isChecked());
    QList<TesselControl::CNomalMessage *> told = notices();
    for (TesselControl::CNomalMessage *tip : before)
        told.removeAll(tip);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first()->msgText(), message);
    // Told as a failure, inside the library window.
    QCOMPARE(told.first()->state(), 1);
    // A notice's geometry is in its parent's coordinates, so this comparison relies on the tab
    // being its direct parent.
    QVERIFY(tab.rect().contains(told.first()->geometry()));
    player->hide();
}

int main(int argc, char *argv[])
{
    LibraryExamplesTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_examples.moc"
