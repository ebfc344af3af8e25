// The library's sort choice over a restart: sort by name through the tool
// bar's menu, end the program (quit, or kill it so no destructor runs),
// start it again on the same home: the pictures come in name order and the
// menu marks Name. Each start is a child process of this test (the same
// binary with KORVESSA_SORT_CHILD set), so the kill is a real SIGKILL and
// the second start reads only what is on disk.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"
#include "../../control/takedMaterial/TakedTestServer.h"

#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CDropDownPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAction>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const char kChildMode[] = "KORVESSA_SORT_CHILD";

// One day of pictures whose shoot-time order differs from their name order.
const std::vector<PictureSpec> &pictures()
{
    static const std::vector<PictureSpec> specs{
        {QStringLiteral("C.jpg"), localTime(2024, 3, 10, 9)},
        {QStringLiteral("A.jpg"), localTime(2024, 3, 10, 10)},
        {QStringLiteral("B.jpg"), localTime(2024, 3, 10, 11)},
    };
    return specs;
}

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(24, 24).toImage();
}

// What the user sees: the names in the first group's list, and the sort
// entry (0 time, 2 name) that carries a direction mark with that mark ("a"
// ascending, "b" descending).
void printView(Ovrana::MaterialsMgmt &tab)
{
    QStringList names;
    Ovrana::MaterialListView *list = nullptr;
    QTest::qWaitFor([&] {
        const auto &groups = tab.materialView()->groupWidgets();
        list = groups.isEmpty() ? nullptr : groups.first()->listView();
        return list && list->model() && list->model()->rowCount() == int(pictures().size());
    }, 10000);
    if (list && list->model()) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data().toString();
    }
    std::printf("ORDER %s\n", qPrintable(names.join(QLatin1Char(','))));
    const QImage up = iconImage(QIcon(QStringLiteral(":/Editor/Button/Images/Button/a.svg")));
    const QImage down = iconImage(QIcon(QStringLiteral(":/Editor/Button/Images/Button/b.svg")));
    for (QAction *action : tab.toolBar()->sortMenu()->actions()) {
        if (action->icon().isNull())
            continue;
        const QImage mark = iconImage(action->icon());
        std::printf("MARK %d %s\n", action->data().toInt(), mark == up ? "a" : mark == down ? "b" : "?");
    }
    std::fflush(stdout);
}

// Sort by name as the user does: the sort button opens its menu, Name is
// picked in it.
bool chooseNameSort(Ovrana::MgmtToolBar *bar)
{
    QAction *name = nullptr;
    for (QAction *action : bar->sortMenu()->actions()) {
        if (action->data().toInt() == Ovrana::SortByName)
            name = action;
    }
    if (!name)
        return false;
    bool opened = false;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        opened = menu == bar->sortMenu();
        return name;
    });
    QTest::mouseClick(bar->SortComboBtn, Qt::LeftButton);
    TesselControl::setSuppressedMenuHandler({});
    return opened;
}

int runChild(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 3;
    const QByteArray mode = qgetenv(kChildMode);
    int result = 0;
    {
        LibraryModelFixture library;
        if (library.load(pictures()).size() != pictures().size())
            return 4;
        Ovrana::LocationsSetting().setManagePath(library.files.folder());
        auto tab = std::make_unique<Ovrana::MaterialsMgmt>();
        tab->initUi();
        tab->initPanels();
        tab->resize(1296, 865);
        tab->show();
        if (!QTest::qWaitFor([&tab] { return tab->isInitFinished(); }, 10000))
            return 5;
        printView(*tab);
        if (mode != "look") {
            if (!chooseNameSort(tab->toolBar()))
                return 6;
            printView(*tab);
            if (mode == "kill") {
                std::printf("READY\n");
                std::fflush(stdout);
                QEventLoop().exec(); // until killed
            }
        }
        tab.reset();
        library.drop();
    }
    app.release();
    return result;
}

} // namespace

class LibrarySortRestartTest : public QObject
{
    Q_OBJECT

private slots:
    void sortKeptOverRestart_data();
    void sortKeptOverRestart();

private:
    // Runs one start of the program on `home`; its printed view.
    QStringList runStart(const QString &home, const QByteArray &mode);
};

QStringList LibrarySortRestartTest::runStart(const QString &home, const QByteArray &mode)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QString::fromLatin1(mode));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForStarted(10000))
        return {QStringLiteral("not started")};
    QByteArray out;
    if (mode == "kill") {
        while (!out.contains("READY\n") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        child.kill();
    }
    child.waitForFinished(60000);
    out += child.readAllStandardOutput();
    QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (mode == "kill") {
        if (child.exitStatus() != QProcess::CrashExit)
            lines << QStringLiteral("not killed");
    } else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        lines << QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(QString::fromUtf8(child.readAllStandardError()));
    }
    return lines;
}

void LibrarySortRestartTest::sortKeptOverRestart_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("quit") << QByteArray("quit");
    QTest::newRow("killed") << QByteArray("kill");
}

void LibrarySortRestartTest::sortKeptOverRestart()
{
    QFETCH(QByteArray, end);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));

    // First start: newest first, Time marked descending; the choice sorts
    // by name, ascending.
    const QStringList first = runStart(home.path(), end);
    const QStringList expectedFirst{QStringLiteral("ORDER B.jpg,A.jpg,C.jpg"), QStringLiteral("MARK 0 b"),
                                    QStringLiteral("ORDER A.jpg,B.jpg,C.jpg"), QStringLiteral("MARK 2 a")};
    QCOMPARE(first.mid(0, 4), expectedFirst);

    // Started again on the same home: what the menu marks is the order.
    const QStringList again = runStart(home.path(), "look");
    QCOMPARE(again, (QStringList{QStringLiteral("ORDER A.jpg,B.jpg,C.jpg"), QStringLiteral("MARK 2 a")}));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kChildMode))
        return runChild(argc, argv);
    LibrarySortRestartTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_sort_restart.moc"
