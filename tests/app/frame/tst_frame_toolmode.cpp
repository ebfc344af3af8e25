#include "FrameTestApp.h"

#include "app/frame/EditorMainFrame.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using Ovrana::EditorMainFrame;

class FrameToolModeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolModePictures_data();
    void toolModePictures();
    void toolModeTitle_data();
    void toolModeTitle();
    void onlyTheAnalysisTab();
    void reportModeKeepsTitleLabel();

private:
    std::unique_ptr<EditorMainFrame> m_frame;
    QStringList m_startMessages;
};

void FrameToolModeTest::initTestCase()
{
    startKeepingMessages();
    m_frame = std::make_unique<EditorMainFrame>();
    // Before any tab exists there is no current tab.
    QCOMPARE(m_frame->currentTabName(), QString());
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->analysisWindow(), 10000);
    m_startMessages = takeMessages();
}

void FrameToolModeTest::toolModePictures_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("pictures");
    QTest::newRow("tool option and a path") << QStringList{"-t", "a.jpg"} << QStringList{"a.jpg"};
    QTest::newRow("long tool option") << QStringList{"--Tool", "/p/a.jpg"} << QStringList{"/p/a.jpg"};
    QTest::newRow("file option values") << QStringList{"a.jpg", "b.jpg"} << QStringList{"a.jpg", "b.jpg"};
    QTest::newRow("only the option") << QStringList{"-t"} << QStringList{};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void FrameToolModeTest::toolModePictures()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, pictures);
    QCOMPARE(EditorMainFrame::toolModePictures(values), pictures);
}

void FrameToolModeTest::toolModeTitle_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QString>("title");
    QTest::newRow("one picture") << QStringList{"a.jpg"} << "a.jpg 2024-03-05 07:08:09";
    QTest::newRow("one with folder") << QStringList{"/data/site/a.jpg"} << "/data/site/a.jpg 2024-03-05 07:08:09";
    QTest::newRow("two take the folder") << QStringList{"/data/site/a.jpg", "/other/b.jpg"} << "/data/site 2024-03-05 07:08:09";
}

void FrameToolModeTest::toolModeTitle()
{
    QFETCH(QStringList, pictures);
    QFETCH(QString, title);
    const QDateTime start(QDate(2024, 3, 5), QTime(7, 8, 9));
    QCOMPARE(EditorMainFrame::toolModeTitle(pictures, start), title);
}

void FrameToolModeTest::onlyTheAnalysisTab()
{
    EditorMainFrame &frame = *m_frame;
    auto *tabs = frame.findChild<QTabWidget *>(QStringLiteral("MainTab"));
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(frame.currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QVERIFY(!tabs->tabBar()->isVisible());
    QVERIFY(!frame.findTabWindow(QStringLiteral("MATERIAL_MGMT")));
    for (const char *name : {"FilesBtn", "MeasureBtn", "ImageBtn", "ViewBtn", "pContentBtn", "SetBtn", "HelpBtn"})
        QVERIFY2(frame.findChild<QPushButton *>(QLatin1String(name))->isHidden(), name);
    auto *label = frame.findChild<QLabel *>(QStringLiteral("ShowLabel"));
    QVERIFY(label->isVisible());
    QVERIFY2(QRegularExpression(QStringLiteral("^a\\.jpg \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                 .match(label->text()).hasMatch(),
             qPrintable(label->text()));

    QStringList seen;
    for (const QString &message : qAsConst(m_startMessages)) {
        if (message.startsWith(QLatin1String("[SUCC]")))
            seen << message;
    }
    QCOMPARE(seen, (QStringList{"[SUCC] EditorMainFrame init begin.", "[SUCC] initTabWindows finished.",
                                "[SUCC] EditorMainFrame init finished.", "[SUCC] FileAnalysisTab Tab Finished."}));
}

void FrameToolModeTest::reportModeKeepsTitleLabel()
{
    EditorMainFrame &frame = *m_frame;
    frame.setReportMode(true);
    QVERIFY(frame.findChild<QPushButton *>(QStringLiteral("pContentBtn"))->isHidden());
    frame.setReportMode(false);
    QVERIFY(frame.findChild<QLabel *>(QStringLiteral("ShowLabel"))->isVisible());
    QVERIFY(frame.findChild<QPushButton *>(QStringLiteral("FilesBtn"))->isHidden());
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{"Korvessa", "-t", "a.jpg"}, [](int count, char **values) {
        FrameToolModeTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_toolmode.moc"
