// A library picture open on its card, saved, written by another program,
// saved again over that write, changed once more, and then its file
// replaced by another example behind the program's back. The report made
// from the analysis tab prints the picture as the card holds it: its
// picture, its rules and values, in the editor and in the exported PDF,
// and the editor waits without reading the file again and again.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/frame/LibraryAnalysisSession.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"
#include "tests/TipAnswer.h"

#include "app/control/picfile/PictureDataIO.h"
#include "app/report/editor/EntryView.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TempResTableItem.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"

#include <QElapsedTimer>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>

using namespace Ovrana;

namespace {

// What the log says each time a read of the file is refused.
const QString RefusedRead = QStringLiteral("The file holds another picture now; nothing of it is taken");

// Each message counts at most once, however often the text occurs in it. The match is on the exact
// wording, so a reworded log line would leave the count at 0.
int refusedReads(const QStringList &messages)
{
    int count = 0;
    for (const QString &message : messages)
        count += message.contains(RefusedRead) ? 1 : 0;
    return count;
}

// The texts of every table cell of the page, title rows included.
QStringList tableTexts(ReportPageItemObj *page)
{
    QStringList texts;
    for (ReportLineItemObj *line : page->lines()) {
        for (ReportCellItem *cell : line->cells()) {
            // The cast is made only for cells of the table type. Other cells leave `table` null,
            // and the row loop tests the pointer before it asks for the row count.
            auto *table = cell->isTypeOf(TableUnitItem::Type) ? dynamic_cast<TableUnitItem *>(cell) : nullptr;
            for (int row = 0; table && row < table->rowCount(); ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    // simplified() turns line breaks and runs of spaces into single spaces, which
                    // the PDF check relies on when it splits each text into words.
                    const QString text = table->cellData(row, column, 0).toString().simplified();
                    if (!text.isEmpty())
                        texts << text;
                }
            }
        }
    }
    return texts;
}

} // namespace

// Qt Test runs init(), one data row and cleanup() in turn, with initTestCase() and
// cleanupTestCase() around them all. The steps share one session, whose `answer` handler decides
// how dialogs are answered, so each step sets the handler it needs before it triggers anything
// that may ask.
class ReportReplacedPictureFileTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportReplacedPictureFileTest(const QString &folder)
        : m_folder(folder)
        , m_session(folder, QStringLiteral("replaced-picture-file-side"))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void reportPrintsTheCardsPicture_data();
    void reportPrintsTheCardsPicture();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    ExportReportWidget *editor() const { return m_session.frame->exportReportWidget(); }
    // Ctrl+S; `answer` answers the questions asked, which are noted.
    void save(const QString &answer, QStringList &asked);
    QStringList shownNotices() const;

    QString m_folder;
    LibraryAnalysisSession m_session;
    QTranslator m_english;
    // The same object goes to the dialog answerer and to the export call. The test writes the
    // wanted format and file name into it and reads the success text back from it.
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
};

void ReportReplacedPictureFileTest::initTestCase()
{
    // The checks compare shown texts with tr() results, so the translation has to be installed
    // before the session starts.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    winplatform::setShowInFolderRecorderForTests([](const QString &, const winplatform::ShowInFolderCall &) {});
    m_answers->folder = m_folder + QStringLiteral("/exports");
    m_answers->openFolder = false;
    QVERIFY(QDir().mkpath(m_answers->folder));
    // These are the pictures named in the `example` column of the data rows. A new row with
    // another example needs it listed here too, because the row looks up its id in the session.
    // Replacements are copied straight from the ExamplePic folder and need no entry.
    QVERIFY(m_session.start({QStringLiteral("Transformer.jpg"), QStringLiteral("Radiator.jpg"),
                             QStringLiteral("Window_frame.jpg"), QStringLiteral("Coffee_cup.jpg")}));
    startKeepingMessages();
}

void ReportReplacedPictureFileTest::init()
{
    QVERIFY(m_session.clear());
}

void ReportReplacedPictureFileTest::cleanup()
{
    // This also runs after a row that failed halfway, so the report may or may not be open. The
    // answerer is set first, for questions asked while the editor closes.
    m_session.answer = reportRoad::dialogAnswerer(m_answers);
    for (TesselControl::CNomalMessage *notice : m_session.frame->findChildren<TesselControl::CNomalMessage *>())
        notice->close();
    if (editor()->isVisible() && editor()->quitAction())
        editor()->quitAction()->trigger();
    // Waiting here keeps the next row from starting with the report editor still open. If the
    // editor was never shown, the wait ends at once.
    QVERIFY(reportRoad::waitUntil([this] { return !editor()->isVisible(); }));
    // Unsaved changes are let go.
    m_session.answer = [](QDialog *dialog) {
        // This handler stays in place after the row, for the question about the third rule, which
        // the test never saves. It may come up when init() clears the session for the next row.
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (question)
            question->GetCancelBtn()->click();
        else
            dialog->reject();
    };
}

void ReportReplacedPictureFileTest::cleanupTestCase()
{
    winplatform::setShowInFolderRecorderForTests({});
    m_session.stop();
}

void ReportReplacedPictureFileTest::save(const QString &answer, QStringList &asked)
{
    // The handler holds the arguments of this call by reference, so it must not be called after
    // save() has returned.
    m_session.answer = [&](QDialog *dialog) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (!question)
            return dialog->reject();
        // The text is noted before the answer is given, while the dialog is still open.
        asked << question->contentText();
        answerTipOnScreen(question, answer);
    };
    // Both saves of a row end in the same message. An old one left on screen would let the
    // caller's check pass before the new save had finished.
    area()->closeMessage();
    // A failure here leaves only save(), not the test function that called it, although the row is
    // marked as failed.
    QVERIFY(m_session.pressSave());
    m_session.answer = {};
}

QStringList ReportReplacedPictureFileTest::shownNotices() const
{
    QStringList texts;
    for (TesselControl::CNomalMessage *notice : m_session.frame->findChildren<TesselControl::CNomalMessage *>()) {
        if (notice->isVisible())
            texts << notice->msgText();
    }
    return texts;
}

void ReportReplacedPictureFileTest::reportPrintsTheCardsPicture_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("replacement");
    // The rows pair both kinds of opened picture with both kinds of replacement. Each takes an
    // example of its own, since the test body leaves the library file replaced.
    QTest::newRow("offline, another offline picture copied over it")
        << QStringLiteral("Transformer.jpg") << QStringLiteral("Boiler.jpg");
    QTest::newRow("offline, a camera-format picture copied over it")
        << QStringLiteral("Radiator.jpg") << QStringLiteral("Chimney.jpg");
    QTest::newRow("camera format, another camera-format picture copied over it")
        << QStringLiteral("Window_frame.jpg") << QStringLiteral("Chimney.jpg");
    QTest::newRow("camera format, an offline picture copied over it")
        << QStringLiteral("Coffee_cup.jpg") << QStringLiteral("Boiler.jpg");
}

void ReportReplacedPictureFileTest::reportPrintsTheCardsPicture()
{
    QFETCH(QString, example);
    QFETCH(QString, replacement);
    const int id = m_session.id(example);
    const QString file = m_session.libraryFolder() + QLatin1Char('/') + example;

    QVERIFY(m_session.openFromLibrary({id}));
    // The pointer is kept for the whole row and compared with the report cell's picture later, so
    // the picture has to stay open on its card.
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QVERIFY(picture);
    // Later counts are relative to this one, as a picture may open with rules already in it. With
    // 1 at the start, the three drawings must give 2, 3 and 4.
    const int rules = int(picture->rules().size());
    QStringList asked;

    // A rule, saved.
    QVERIFY(m_session.draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 1);
    save(QStringLiteral("confirm"), asked);
    // The message is awaited before the file is read, so the rules are counted in a finished save.
    QTRY_COMPARE(m_session.messageText(), savedTo(file));
    QCOMPARE(rulesInFile(file), rules + 1);

    // Another program writes a comment into the file.
    QVERIFY(writeImageDescription(file.toStdString(), "written by another program"));

    // Another rule, saved over that write with Yes.
    QVERIFY(m_session.draw(2, {{0.25, 0.3}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 2);
    // Questions from the first save are dropped, so the one checked below must come from the
    // second.
    asked.clear();
    save(QStringLiteral("confirm"), asked);
    QVERIFY2(asked.contains(WorkAreaWidget::tr("TheFile%1WasChangedElsewhereReplaceIt").arg(example)),
             qPrintable(asked.join(QLatin1Char('|'))));
    QTRY_COMPARE(m_session.messageText(), savedTo(file));
    QCOMPARE(rulesInFile(file), rules + 2);

    // A third rule, not saved; then another example is copied over the file.
    QVERIFY(m_session.draw(2, {{0.7, 0.25}}));
    // The card now has one rule more than the last save wrote, so a report made from any state of
    // the file would lack it.
    QTRY_COMPARE(int(picture->rules().size()), rules + 3);
    // QFile::copy() does not overwrite an existing file, so the old one has to go first.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + replacement, file));
    // QFile::copy() passes on the permissions of its source, and a read-only example would leave a
    // read-only library file.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));

    // What the card shows of its rules.
    std::map<int, QString> cardRules;
    // The names are copied before the report is made, so the later check does not depend on what
    // the report does to the picture.
    for (const auto &entry : picture->rules())
        cardRules[entry.first] = QString::fromStdString(entry.second->getSettings().name);

    // The report, from the analysis tab's button.
    m_session.answer = reportRoad::dialogAnswerer(m_answers);
    takeMessages();
    QVERIFY(reportRoad::clickReportButton(m_session.frame.get()));
    // The conditions are polled while the editor is still being built, hence the null checks. The
    // report counts as made once a content page is listed and the progress display is gone.
    QVERIFY2(reportRoad::waitUntil(
                 [this] {
                     EntryContainer *pages = editor()->entryContainer();
                     ProgressWidget *progress = editor()->progressWidget();
                     return editor()->isVisible() && pages
                            && !pages->entriesOfType(PageListItemType::ContentEntry).isEmpty() && progress
                            && !progress->isVisible();
                 },
                 60000),
             "the report was not made");

    ContentPageItemObj *page = nullptr;
    for (EntryItem *entry : editor()->entryContainer()->entryItems()) {
        if (auto *content = qobject_cast<ContentPageItemObj *>(entry->page()))
            page = content;
    }
    QVERIFY(page);
    RadiometricCellItem *cell = page->mainRadiometricCell();
    QVERIFY(cell && cell->hasPicture());
    // This compares pointers: the cell must refer to the very picture on the card, not to an equal
    // one read from the file.
    QCOMPARE(cell->takedMaterial(), static_cast<TakedMaterial *>(picture));

    // The editor waits; nothing reads the file again and again meanwhile.
    takeMessages();
    QElapsedTimer waited;
    waited.start();
    // Events are processed throughout, because timers and repaints that could start a read would
    // not run during a plain sleep.
    while (waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int refused = refusedReads(takeMessages());
    // A single refusal is allowed. A retry every 100 ms would give about 20 in the two seconds.
    QVERIFY2(refused <= 1, qPrintable(QStringLiteral("%1 refused reads while the editor waited").arg(refused)));

    // The page shows the card's picture and its rules with their values.
    EntryItem *entry = nullptr;
    for (EntryItem *item : editor()->entryContainer()->entryItems()) {
        if (item->page() == page)
            entry = item;
    }
    EntryView *view = editor()->entryView();
    // Scrolling comes before the position is worked out, since mapFromScene() depends on the
    // scroll state and the click must land inside the viewport.
    view->ensureVisible(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->mapFromScene(entry->sceneBoundingRect().center()));
    QVERIFY(reportRoad::waitUntil([&] { return editor()->currentEntry() == entry; }, 5000));
    QVERIFY(cell->isPictureValid());
    QVERIFY(!cell->outputPixmap().isNull());
    QStringList texts = tableTexts(page);
    // A rule's name need only be part of a cell's text. The line breaks between the joined texts
    // keep a name from matching across two cells.
    for (const auto &entry : cardRules)
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(entry.second), qPrintable(entry.second));

    // The export tells the same.
    if (!haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed (poppler-utils)");
    m_answers->pdf = true;
    // The id keeps the exports of the rows apart in the shared folder.
    m_answers->name = QStringLiteral("report%1").arg(id);
    QVERIFY(reportRoad::exportOpenReport(editor(), m_answers));
    const QString pdf = m_answers->folder + QLatin1Char('/') + m_answers->name + QStringLiteral(".pdf");
    // The space at the end belongs to the translation key; without it tr() would look up another
    // text.
    QCOMPARE(m_answers->successText, ExportReportWidget::tr("ExportSuccessful "));
    const QString printed = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    // Long cells may wrap in the PDF, so single words are compared instead of whole texts. For a
    // cell "Max 36.5", both "Max" and "36.5" must occur, in any place and order.
    const QStringList words = printed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &text : qAsConst(texts)) {
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" is not in the PDF:\n") + printed));
    }
    // The picture itself, not a stand-in of a pixel.
    int widest = 0;
    // The widest image of the whole document is taken. With no image at all the width stays 0 and
    // the check below fails.
    for (const auto &image : pdfImagesPerPage(pdf))
        widest = qMax(widest, image.second.width());
    QVERIFY2(widest >= 100, qPrintable(QString::number(widest)));
}

int main(int argc, char *argv[])
{
    // The test object is built inside the callback because its session needs the folder handed
    // over there. The result of qExec() is passed back as the exit code.
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportReplacedPictureFileTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_replaced_picture_file.moc"
