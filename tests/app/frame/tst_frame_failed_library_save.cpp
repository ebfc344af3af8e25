// A library picture changed and saved while its file cannot be written (the
// disk is full), then closed without saving: the library keeps what the file
// holds. Its rule rows, its row and the file are as before, and the picture
// opened again through the library shows none of the declined changes.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"
#include "tests/FileSizeLimit.h"

#include "platform/tesselcontrol/CModalTipDialog.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Ovrana;

class FrameFailedLibrarySaveTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameFailedLibrarySaveTest(const QString &folder)
        : m_session(folder, QStringLiteral("failed-library-save-side"))
    {
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start({QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg")}));
    }
    void init() { QVERIFY(m_session.clear()); }
    void cleanup() { m_session.answer = {}; }
    void cleanupTestCase() { m_session.stop(); }
    void declinedChangesStayOut_data();
    void declinedChangesStayOut();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    // What the library holds of the picture: its row and its rule rows.
    QStringList libraryRow(int id);
    // File > Close picture, the question answered with the button named
    // `answer`; true once it was asked.
    bool closeAnswering(const QString &answer);

    LibraryAnalysisSession m_session;
};

QStringList FrameFailedLibrarySaveTest::libraryRow(int id)
{
    QStringList row;
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT file_name, file_dir, type, pixel_width, device_serial, color, "
                                 "annotation_flag, shoot_time, modify_time FROM materials WHERE rowid = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return {};
    for (int column = 0; column < 9; ++column)
        row << query.value(column).toString();
    query.prepare(QStringLiteral("SELECT rule_name, rule_color, alarm_type, alarm_upper_threshold FROM "
                                 "material_extend_data WHERE materials_rowid = ? ORDER BY rowid"));
    query.addBindValue(id);
    if (!query.exec())
        return {};
    while (query.next())
        row << QStringLiteral("%1 %2 %3 %4")
                   .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString());
    return row;
}

bool FrameFailedLibrarySaveTest::closeAnswering(const QString &answer)
{
    bool asked = false;
    m_session.answer = [&](QDialog *dialog) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (!question || question->contentText() != WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"))
            return dialog->reject();
        asked = true;
        question->show();
        QVERIFY(QTest::qWaitForWindowExposed(question));
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == answer) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        QTRY_VERIFY(!question->isVisible());
    };
    m_session.analysisMenus()->getAction<TabWindow::FileMenu>(26)->trigger();
    m_session.answer = {};
    return asked;
}

void FrameFailedLibrarySaveTest::declinedChangesStayOut_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("road");
    QTest::newRow("offline, Ctrl+S") << QStringLiteral("Transformer.jpg") << QStringLiteral("shortcut");
    QTest::newRow("offline, Yes on closing") << QStringLiteral("Transformer.jpg") << QStringLiteral("close");
    QTest::newRow("camera format, Ctrl+S") << QStringLiteral("Window_frame.jpg") << QStringLiteral("shortcut");
}

void FrameFailedLibrarySaveTest::declinedChangesStayOut()
{
    QFETCH(QString, example);
    QFETCH(QString, road);
    const int id = m_session.id(example);
    const QString file = m_session.libraryFolder() + QLatin1Char('/') + example;
    const QByteArray fileMd5 = analysisTab::md5Of(file);
    const QStringList row = libraryRow(id);
    QVERIFY(!fileMd5.isEmpty() && !row.isEmpty());

    QVERIFY(m_session.openFromLibrary({id}));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QCOMPARE(picture->materialId(), id);
    const int rules = int(picture->rules().size());
    QCOMPARE(rulesInFile(file), rules);
    QVERIFY(m_session.draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QVERIFY(m_session.draw(2, {{0.25, 0.3}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 2);
    area()->closeMessage();
    QTRY_VERIFY(!area()->messageTip());

    {
        // The disk fills: no file of the picture's size can be written, while
        // the library database, far smaller, still takes its writes.
        const qint64 databaseSize =
            QFileInfo(LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"))).size();
        const rlim_t limit = rlim_t(QFileInfo(file).size() * 6 / 10);
        QVERIFY2(qint64(limit) > databaseSize + 32 * 1024, "the database must fit under the limit");
        FileSizeLimit full(limit);
        if (road == QLatin1String("shortcut")) {
            QVERIFY(m_session.pressSave());
        } else {
            QVERIFY(closeAnswering(WorkAreaWidget::tr("Yes")));
            QCOMPARE(m_session.strip()->count(), 1);
        }
        QTRY_VERIFY(area()->messageTip());
        QCOMPARE(area()->messageTip()->state(), 2);
        QVERIFY(m_session.messageText().contains(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg(example)));
    }
    QCOMPARE(analysisTab::md5Of(file), fileMd5);
    QCOMPARE(libraryRow(id), row);

    // The user declines the changes: nothing of them is stored anywhere.
    area()->closeMessage();
    QVERIFY(closeAnswering(WorkAreaWidget::tr("No")));
    QTRY_COMPARE(m_session.strip()->count(), 0);
    QCOMPARE(analysisTab::md5Of(file), fileMd5);
    QCOMPARE(libraryRow(id), row);

    // Opened again through the library: the picture the file holds.
    QVERIFY(m_session.openFromLibrary({id}));
    QCOMPARE(int(analysisTab::currentPicture(area())->rules().size()), rules);
    QCOMPARE(libraryRow(id), row);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameFailedLibrarySaveTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_failed_library_save.moc"
