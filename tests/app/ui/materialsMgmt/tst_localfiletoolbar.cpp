// Local path bar: back and forward history, the check of typed paths, and the
// folder and recent folders kept from one run to the next.
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/LocalPathRule.h"

#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Ovrana::LocalFileToolBar;

// The tests drive a real toolbar over folders in a temporary directory and read the outcome from
// its signals, its history lists and its breadcrumb. What the bar saves lands in settings that
// init() empties again, so no test depends on folders opened by the one before it.
class LocalFileToolBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void history();
    void rejectedPaths_data();
    void rejectedPaths();
    void rootAndTrailingSlash();
    void restartRestoresFolders();
    void pathDrawnOnce();

private:
    // Builds the path only and creates nothing, which is why folder("missing") can stand for a
    // folder that is not there.
    QString folder(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    void setUp(LocalFileToolBar &bar);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
};

void LocalFileToolBarTest::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    // Has to run before the first QSettings object is made: on Unix that class looks up
    // XDG_CONFIG_HOME to place its files, and the tests would otherwise clear the settings of
    // whoever runs them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // QSettings built without arguments, as in init(), takes its file name from these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("tst_localfiletoolbar"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    // "x" exists so that the row with the doubled slash in rejectedPaths_data() is refused for its
    // spelling and not because the folder is absent.
    for (const char *name : {"A", "B", "C", "D", "x"})
        QVERIFY(QDir(m_dir.path()).mkdir(QString::fromLatin1(name)));
}

void LocalFileToolBarTest::init()
{
    // Runs before every test function and also before every data row. The sync() writes the
    // emptied settings out at once.
    QSettings settings;
    settings.clear();
    settings.sync();
}

// Showing the bar matters because isVisible() on a child such as the breadcrumb stays false while
// its parent is hidden. The processEvents() call lets pending layout and paint work finish before
// a test looks at the bar.
void LocalFileToolBarTest::setUp(LocalFileToolBar &bar)
{
    bar.setUpBar();
    bar.resize(600, 40);
    bar.show();
    QCoreApplication::processEvents();
}

void LocalFileToolBarTest::history()
{
    LocalFileToolBar bar;
    setUp(bar);
    QSignalSpy opened(&bar, &LocalFileToolBar::signalEditingFinished);
    QVERIFY(bar.openPath(folder("A")));
    QVERIFY(bar.openPath(folder("B")));
    QVERIFY(bar.openPath(folder("C")));
    QCOMPARE(bar.currentPathText(), folder("C"));
    // Opening the shown folder again leaves the history alone.
    const QStringList before = bar.backHistoryPaths();
    QVERIFY(bar.openPath(folder("C")));
    QCOMPARE(bar.backHistoryPaths(), before);

    // Drops the openings of A, B and C. The history is now start folder, A, B, C, so two steps
    // back must report B and then A.
    opened.clear();
    bar.onBackBtnClicked();
    bar.onBackBtnClicked();
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.at(0).at(0).toString(), folder("B"));
    QCOMPARE(opened.at(1).at(0).toString(), folder("A"));
    QVERIFY(bar.forwardIconPath().endsWith(QLatin1String("common_angle_right_sm.svg")));
    bar.onBackBtnClicked(); // the start folder
    QVERIFY(bar.backIconPath().endsWith(QLatin1String("_dis.svg")));
    // One more step back at the oldest entry changes nothing. The back list includes the folder
    // being shown, so its size here is 1 and not 0.
    bar.onBackBtnClicked();
    QCOMPARE(bar.backHistoryPaths().size(), 1);

    // A, B and C all lie ahead now. Two steps forward take A and B off that list and leave C,
    // which the check after opening D relies on.
    bar.onAdvanceBtnClicked();
    QCOMPARE(opened.last().at(0).toString(), folder("A"));
    QVERIFY(!bar.backIconPath().endsWith(QLatin1String("_dis.svg")));
    bar.onAdvanceBtnClicked();
    QCOMPARE(opened.last().at(0).toString(), folder("B"));
    QCOMPARE(bar.crumbBar()->nodeTexts().last(), QStringLiteral("B"));

    // Opening D from B keeps C ahead.
    QVERIFY(bar.openPath(folder("D")));
    QCOMPARE(bar.forwardHistoryPaths(), QStringList{folder("C")});
    bar.onAdvanceBtnClicked();
    QCOMPARE(opened.last().at(0).toString(), folder("C"));
    QVERIFY(bar.forwardIconPath().endsWith(QLatin1String("_dis.svg")));
    // With nothing ahead, another step forward must leave C as the last folder reported.
    bar.onAdvanceBtnClicked();
    QCOMPARE(opened.last().at(0).toString(), folder("C"));
}

void LocalFileToolBarTest::rejectedPaths_data()
{
    QTest::addColumn<QString>("text");
    // True when the refusal arrives through signalEditPathIsNotExsist, false when the user gets a
    // tooltip instead.
    QTest::addColumn<bool>("reported");

    QTest::newRow("doubled slash") << m_dir.path() + QStringLiteral("//x") << true;
    QTest::newRow("relative") << QStringLiteral("x") << true;
    QTest::newRow("missing folder") << folder("missing") << true;
    QTest::newRow("empty") << QString() << false;
}

void LocalFileToolBarTest::rejectedPaths()
{
    QFETCH(QString, text);
    QFETCH(bool, reported);

    LocalFileToolBar bar;
    setUp(bar);
    QVERIFY(bar.openPath(folder("A")));
    const QStringList history = bar.backHistoryPaths();
    // Both spies are made after A was opened, so their counts cover the refused text alone.
    QSignalSpy missing(&bar, &LocalFileToolBar::signalEditPathIsNotExsist);
    QSignalSpy opened(&bar, &LocalFileToolBar::signalEditingFinished);
    // lastText() is static and outlives a single bar, so a message left from an earlier row could
    // pass the check below. Showing an empty text first rules that out.
    TesselControl::CToolTip::showText(QPoint(), QString());

    bar.pathField()->editLine()->setText(text);
    bar.onEnterBtnClicked();

    QCOMPARE(opened.count(), 0);
    QCOMPARE(bar.backHistoryPaths(), history);
    QCOMPARE(missing.count(), reported ? 1 : 0);
    if (reported) {
        // The signal carries the text exactly as typed, for instance with its doubled slash, so a
        // message can quote it.
        QCOMPARE(missing.at(0).at(0).toString(), text);
        // The bar is back on the folder it showed, not on the refused text.
        QCOMPARE(bar.pathField()->editLine()->text(), QString());
        QVERIFY(bar.crumbBar()->isVisible());
        QCOMPARE(Ovrana::LocalPathRule::joinCrumbNodes(bar.crumbBar()->nodeTexts()), folder("A"));
    } else {
        QCOMPARE(TesselControl::CToolTip::lastText(), LocalFileToolBar::tr("ThePathCannotBeEmpty"));
    }
}

void LocalFileToolBarTest::rootAndTrailingSlash()
{
    LocalFileToolBar bar;
    setUp(bar);
    QSignalSpy opened(&bar, &LocalFileToolBar::signalEditingFinished);
    QVERIFY(bar.openPath(QStringLiteral("/")));
    QCOMPARE(opened.last().at(0).toString(), QStringLiteral("/"));
    // The root is one node with an empty text, which differs from having no nodes at all.
    QCOMPARE(bar.crumbBar()->nodeTexts(), QStringList{QString()});
    QVERIFY(bar.openPath(folder("A") + QLatin1Char('/')));
    // The closing slash is gone before the signal is sent, so "A/" and "A" count as the same
    // folder.
    QCOMPARE(opened.last().at(0).toString(), folder("A"));

    // Pressing the root node opens "/".
    bar.crumbBar()->on_PressNode(0);
    QCOMPARE(opened.last().at(0).toString(), QStringLiteral("/"));
}

void LocalFileToolBarTest::restartRestoresFolders()
{
    {
        // The inner scope destroys this bar before the record is read, as leaving the program
        // would.
        LocalFileToolBar bar;
        setUp(bar);
        for (const char *name : {"A", "B", "C", "D"})
            QVERIFY(bar.openPath(folder(QString::fromLatin1(name))));
    }
    Ovrana::UIRecord record;
    // Only three recent folders are kept, oldest first: after A, B, C, D the first one, A, has
    // dropped out.
    QCOMPARE(record.localSearchPath(), (QStringList{folder("B"), folder("C"), folder("D")}));
    QCOMPARE(record.localPreviewPath(), folder("D"));

    LocalFileToolBar bar;
    setUp(bar);
    QCOMPARE(bar.currentPathText(), folder("D"));
    QCOMPARE(bar.pathField()->count(), 3);
    // The list in the field runs the other way from the stored one, newest first: D, C, B.
    QCOMPARE(bar.pathField()->itemText(0), folder("D"));
    QCOMPARE(bar.pathField()->itemText(2), folder("B"));
    QTRY_COMPARE(Ovrana::LocalPathRule::joinCrumbNodes(bar.crumbBar()->nodeTexts()), folder("D"));
}

// The path shows once: a field drawn again without the list's current entry
// and without its own text looks the same, while the breadcrumb shows it and
// while it is edited as text (then the text is all that is drawn).
void LocalFileToolBarTest::pathDrawnOnce()
{
    {
        // Stored before the bar exists, because setUpBar() is where the bar picks up its starting
        // folder.
        Ovrana::UIRecord record;
        record.setLocalSearchPath(folder("A"));
        record.setLocalPreviewPath(folder("A"));
    }
    // In a window whose focus starts elsewhere, as on the library tab.
    QWidget window;
    auto *other = new QPushButton(QStringLiteral("Other"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    auto *barInWindow = new LocalFileToolBar(&window);
    LocalFileToolBar &bar = *barInWindow;
    layout->addWidget(barInWindow);
    bar.setUpBar();
    window.resize(600, 90);
    window.show();
    other->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(bar.crumbBar()->isVisible());
    QTRY_COMPARE(Ovrana::LocalPathRule::joinCrumbNodes(bar.crumbBar()->nodeTexts()), folder("A"));
    Ovrana::CusEditComboBox *field = bar.pathField();
    TesselControl::CLineEdit *edit = field->editLine();
    QCOMPARE(bar.currentPathText(), folder("A"));
    // Without a current entry, drawnWithout(false, ...) would have nothing to take away and the
    // image comparisons would prove nothing.
    QVERIFY(field->currentIndex() >= 0);
    // Draws the field with the list entry, the text or both taken away; true means that part
    // stays. Both are put back before returning, so calls can follow one another.
    const auto drawnWithout = [&](bool entry, bool text) {
        const int index = field->currentIndex();
        const QString kept = edit->text();
        // Held until the return, so the bar hears neither the change to index -1 nor the change
        // back and does not open a folder because of them.
        const QSignalBlocker quiet(field);
        if (!entry)
            field->setCurrentIndex(-1);
        if (!text)
            edit->setText(QString());
        const QImage image = field->grab().toImage();
        // The index goes back before the text, so anything a change of entry writes into the
        // editor is overwritten by the kept text.
        field->setCurrentIndex(index);
        edit->setText(kept);
        return image;
    };
    const QImage crumbShown = field->grab().toImage();
    // Removing both entry and text changes no pixel, so neither is painted beneath the breadcrumb.
    QCOMPARE(crumbShown, drawnWithout(false, false));

    // Opening another folder: the same.
    QVERIFY(bar.openPath(folder("B")));
    QTRY_COMPARE(bar.currentPathText(), folder("B"));
    QVERIFY(bar.crumbBar()->isVisible());
    QVERIFY(edit->displayText().isEmpty());
    QCOMPARE(field->grab().toImage(), drawnWithout(false, false));

    // A click into the field shows the whole path as text to edit, without
    // the breadcrumb, drawn by the text field alone.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 30, edit->height() / 2));
    QTRY_VERIFY(!bar.crumbBar()->isVisible());
    QCOMPARE(edit->displayText(), folder("B"));
    const QImage editing = field->grab().toImage();
    QCOMPARE(editing, drawnWithout(false, true));
    // The counter-check: taking the text away must change the image. It shows that the comparison
    // can notice a drawn path at all.
    QVERIFY(editing != drawnWithout(true, false));
}

QTEST_MAIN(LocalFileToolBarTest)
#include "tst_localfiletoolbar.moc"
