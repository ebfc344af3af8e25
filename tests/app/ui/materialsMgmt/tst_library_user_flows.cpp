// The library tab driven the way a user drives it: colour tags from the
// tool bar, an import whose copies fail for lack of room, where the notices
// sit and how long they stay, pictures without a shoot time, Refresh after
// files changed behind the library's back, and each tool-bar signal reaching
// its effect.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"
#include "tests/FileSizeLimit.h"

#include "app/control/material/Material.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CIconTextProgressBar.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/DateTimeText.h"
#include "senv/svc/util/FileChooser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ovrana::MaterialsMgmt;

namespace {

QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

// The wording of a key given a count.
QString text(const char *key, int count)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

QColor centreColour(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class LibraryUserFlowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void colourTagFromToolBar_data();
    void colourTagFromToolBar();
    void importWithFailedCopies_data();
    void importWithFailedCopies();
    void noticesStayClearAndClose();
    void noticeLeavesWithTheTab();
    void unknownDateGroupLast_data();
    void unknownDateGroupLast();
    void refreshRenewsThumbnails();
    void toolBarSignalsReachEffects();
    void deleteQuestionCountsPictures_data();
    void deleteQuestionCountsPictures();
    void importShowsProgressAndCount_data();
    void importShowsProgressAndCount();

private:
    void buildTab();
    QList<TesselControl::CNomalMessage *> tips() const
    {
        return m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly);
    }
    QStringList tipTexts() const
    {
        QStringList texts;
        for (const TesselControl::CNomalMessage *tip : tips())
            texts << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        return texts;
    }
    QStringList groupTitles() const;
    QString jpeg(const QString &name, QColor colour, int paddingBytes = 0) const;
    bool clickImportWith(const QStringList &paths);

    LibraryModelFixture m_library;
    std::vector<int> m_ids;
    std::unique_ptr<QTemporaryDir> m_sources;
    std::unique_ptr<MaterialsMgmt> m_tab;
    QTranslator m_english;
};

void LibraryUserFlowsTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void LibraryUserFlowsTest::init()
{
    m_sources = std::make_unique<QTemporaryDir>();
    m_ids = m_library.load({PictureSpec(QStringLiteral("P0.jpg"), localTime(2024, 3, 10)),
                            PictureSpec(QStringLiteral("P1.jpg"), localTime(2024, 3, 11))});
    QCOMPARE(m_ids.size(), std::size_t(2));
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    {
        QSettings record(Ovrana::BaseRecord::filePath(), QSettings::IniFormat);
        record.remove(QStringLiteral("UILayout"));
    }
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    TesselControl::clearModalLog();
}

void LibraryUserFlowsTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    Ovrana::FileChooser::setAnswer({});
    winplatform::setFreeBytesAnswerForTests({});
    LibraryFixture::settle();
    m_tab.reset();
    LibraryFixture::settle();
    m_library.drop();
}

void LibraryUserFlowsTest::buildTab()
{
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
    QVERIFY(QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000));
    LibraryFixture::settle();
}

QStringList LibraryUserFlowsTest::groupTitles() const
{
    QList<Ovrana::ScrollAreaItemWgt *> shown;
    for (Ovrana::ScrollAreaItemWgt *group : m_tab->materialView()->groupWidgets()) {
        if (group->isVisible())
            shown << group;
    }
    std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    QStringList titles;
    for (const Ovrana::ScrollAreaItemWgt *group : shown)
        titles << group->titleText();
    return titles;
}

QString LibraryUserFlowsTest::jpeg(const QString &name, QColor colour, int paddingBytes) const
{
    const QString path = m_library.files.writeJpeg(m_sources->filePath(name), QSize(64, 48), colour);
    if (paddingBytes > 0) {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return QString();
        // Bytes after the end marker: readers ignore them, the copy does not.
        file.write(QByteArray(paddingBytes, '\0'));
    }
    return path;
}

bool LibraryUserFlowsTest::clickImportWith(const QStringList &paths)
{
    Ovrana::FileChooser::setAnswer([paths](const Ovrana::FileChooser::Request &) { return paths; });
    QTest::mouseClick(m_tab->toolBar()->LeadButton, Qt::LeftButton);
    Ovrana::FileChooser::setAnswer({});
    return true;
}

void LibraryUserFlowsTest::colourTagFromToolBar_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tag");
    QTest::newRow("red") << "R_Button" << 2;
    QTest::newRow("yellow") << "Y_Button" << 3;
    QTest::newRow("green") << "G_Button" << 4;
}

void LibraryUserFlowsTest::colourTagFromToolBar()
{
    QFETCH(QString, button);
    QFETCH(int, tag);
    buildTab();
    // Select everything with the select-all box, open the chooser by
    // hovering the tag button and pick a colour.
    QTest::mouseClick(m_tab->SelectAllCheckBox, Qt::LeftButton, {}, QPoint(4, m_tab->SelectAllCheckBox->height() / 2));
    QTRY_COMPARE(int(m_tab->listModel()->checkedMaterialIds().size()), 2);
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    QTest::mousePress(bar->ColorTagBtn, Qt::LeftButton);
    Ovrana::ColorTagOperate *popup = bar->colorTagPopup();
    QTRY_VERIFY(popup->isVisible());
    auto *colour = popup->findChild<QAbstractButton *>(button);
    QVERIFY(colour);
    QTest::mouseClick(colour, Qt::LeftButton);

    for (const int id : m_ids) {
        QTRY_COMPARE(int(m_library.picture(id)->getColorTag()), tag);
        QTRY_COMPARE(m_library.files.value(QStringLiteral("SELECT color FROM materials WHERE rowid = ?"), {id}).toInt(),
                     tag);
    }
    // The tag shows: grouping by tag gives one group with that colour.
    for (QAction *action : bar->groupMenu()->actions()) {
        if (!action->menu() && action->isCheckable())
            action->trigger();
    }
    QTRY_COMPARE(m_tab->materialView()->groupWidgets().isEmpty(), false);
    QVERIFY(m_tab->materialView()->groupWidgets().first()->titleIconPath().contains(
        QStringList{"", "", "red", "yellow", "green"}.at(tag)));
}

void LibraryUserFlowsTest::importWithFailedCopies_data()
{
    QTest::addColumn<int>("small");  // pictures that fit under the limit
    QTest::addColumn<int>("large");  // pictures that do not
    QTest::newRow("one of two fails") << 1 << 1;
    QTest::newRow("all fail") << 0 << 2;
}

void LibraryUserFlowsTest::importWithFailedCopies()
{
    QFETCH(int, small);
    QFETCH(int, large);
    constexpr int Limit = 512 * 1024;
    QStringList paths;
    QStringList smallNames;
    for (int i = 0; i < small; ++i) {
        paths << jpeg(QStringLiteral("small%1.jpg").arg(i), Qt::green);
        smallNames << QStringLiteral("small%1.jpg").arg(i);
    }
    for (int i = 0; i < large; ++i)
        paths << jpeg(QStringLiteral("large%1.jpg").arg(i), Qt::blue, 2 * Limit);
    buildTab();
    const int before = m_library.all()->getMaterialCount();
    QSignalSpy done(m_tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    {
        FileSizeLimit full(Limit);
        clickImportWith(paths);
        QVERIFY(done.wait(15000));
        LibraryFixture::settle();
    }
    LibraryFixture::settle();

    // Only the copied pictures are in the library, each row at its copy.
    const QVariantList dirs = m_library.files.column(QStringLiteral("SELECT file_dir FROM materials"));
    QCOMPARE(dirs.size(), 2 + small);
    for (const QVariant &dir : dirs) {
        QVERIFY2(!dir.toString().startsWith(m_sources->path()), qPrintable(dir.toString()));
        QVERIFY(QFileInfo::exists(dir.toString()));
    }
    QCOMPARE(m_library.all()->getMaterialCount(), before + small);
    QCOMPARE(m_tab->listModel()->rowCount(), before + small);
    for (int i = 0; i < large; ++i) {
        const std::string name = QStringLiteral("large%1.jpg").arg(i).toStdString();
        QVERIFY(!m_library.materials->isNameUsed(name));
        QVERIFY(!QFileInfo::exists(m_library.files.folder() + QStringLiteral("/large%1.jpg").arg(i)));
    }
    // One failure message naming the count and the reason, and the success
    // notice only when something came in.
    QStringList expected{QStringLiteral("1:") + text("PicturesCouldNotBeCopied", large).arg("File too large")};
    if (small > 0)
        expected << QStringLiteral("0:")
                        + text("SelectedFootageImporEkxnogdc", small)
                              .arg(QString::fromStdString(m_tab->collectionColumn()->currentCollectionName()));
    QCOMPARE(tipTexts(), expected);
    // The next import is not held back by the failures.
    done.clear();
    clickImportWith({jpeg(QStringLiteral("later.jpg"), Qt::red)});
    QVERIFY(done.wait(10000));
    QCOMPARE(m_library.all()->getMaterialCount(), before + small + 1);
}

void LibraryUserFlowsTest::noticesStayClearAndClose()
{
    buildTab();
    QSignalSpy done(m_tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    clickImportWith({jpeg(QStringLiteral("one.jpg"), Qt::red)});
    QVERIFY(done.wait(10000));
    QTRY_COMPARE(tips().size(), 1);
    TesselControl::CNomalMessage *tip = tips().first();
    QVERIFY(tip->isVisible());
    // Nothing of the tool bar or of the collection column under it.
    const QRect area = tip->geometry();
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    for (QWidget *covered : QList<QWidget *>{bar->LeadButton, bar->MoreButton, bar->RefreshButton, bar->DeleteButton,
                                             bar->AnalysisButton, bar->FilterBtn, m_tab->SelectAllCheckBox,
                                             m_tab->collectionColumn()}) {
        const QRect other(covered->mapTo(m_tab.get(), QPoint()), covered->size());
        QVERIFY2(!area.intersects(other), qPrintable(covered->objectName()));
    }
    QVERIFY(m_tab->rect().contains(area));
    // A second notice goes above the first instead of over it.
    m_tab->showMessageTip(m_tab.get(), 2, QStringLiteral("Second"));
    QCOMPARE(tips().size(), 2);
    QVERIFY(!tips().at(0)->geometry().intersects(tips().at(1)->geometry()));
    // Both close by themselves.
    QTRY_VERIFY_WITH_TIMEOUT(tips().isEmpty(), MaterialsMgmt::FailureTipTimeOutMs + 3000);
}

void LibraryUserFlowsTest::noticeLeavesWithTheTab()
{
    // The tab in a page stack like the main window's tabs.
    QStackedWidget pages;
    auto *other = new QWidget(&pages);
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    pages.addWidget(m_tab.get());
    pages.addWidget(other);
    pages.resize(1296, 865);
    pages.show();
    QVERIFY(QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000));
    m_tab->showMessageTip(m_tab.get(), 0, QStringLiteral("Imported"));
    QCOMPARE(tips().size(), 1);
    pages.setCurrentWidget(other);
    QTRY_VERIFY(tips().isEmpty());
    pages.setCurrentWidget(m_tab.get());
    LibraryFixture::settle();
    QVERIFY(tips().isEmpty());
    pages.removeWidget(m_tab.get());
    m_tab->setParent(nullptr);
}

void LibraryUserFlowsTest::unknownDateGroupLast_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("west of UTC") << QByteArray("America/Los_Angeles");
    QTest::newRow("east of UTC") << QByteArray("Asia/Shanghai");
}

void LibraryUserFlowsTest::unknownDateGroupLast()
{
    QFETCH(QByteArray, zone);
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    m_ids = m_library.load({PictureSpec(QStringLiteral("P0.jpg"), localTime(2024, 3, 10)),
                            PictureSpec(QStringLiteral("Nodate.jpg"), Ovrana::UnknownShootTime),
                            PictureSpec(QStringLiteral("P1.jpg"), localTime(2024, 3, 11))});
    buildTab();
    const QString unknown = QCoreApplication::translate("Ovrana::ScrollAreaItemWgt", "Unknown");
    QTRY_COMPARE(groupTitles(), (QStringList{"2024/03/11", "2024/03/10", unknown}));
    // Reversing the time order keeps the unknown group last.
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();
    for (QAction *action : bar->sortMenu()->actions()) {
        if (action->data().toInt() == 0)
            action->trigger();
    }
    QTRY_COMPARE(groupTitles(), (QStringList{"2024/03/10", "2024/03/11", unknown}));
    // By year the unknown group is still the last one and titled so.
    for (QAction *action : bar->timeMenu()->actions()) {
        if (action->data().toInt() == 0)
            action->trigger();
    }
    QTRY_COMPARE(groupTitles(), (QStringList{"2024", unknown}));
    qputenv("TZ", oldZone);
    tzset();
}

void LibraryUserFlowsTest::refreshRenewsThumbnails()
{
    const QString changed = m_library.picture(m_ids[0])->getFileDir().c_str();
    const QString lost = m_library.picture(m_ids[1])->getFileDir().c_str();
    QVERIFY(m_library.files.writeJpeg(changed, QSize(64, 48), Qt::red) == changed);
    QVERIFY(m_library.files.writeJpeg(lost, QSize(64, 48), Qt::red) == lost);
    buildTab();
    Ovrana::Material *first = m_library.picture(m_ids[0]);
    Ovrana::Material *second = m_library.picture(m_ids[1]);
    QTRY_VERIFY_WITH_TIMEOUT(near(centreColour(first->thumbnail()), Qt::red), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(near(centreColour(second->thumbnail()), Qt::red), 10000);

    // Overwritten and deleted behind the program's back.
    QVERIFY(m_library.files.writeJpeg(changed, QSize(80, 60), Qt::blue) == changed);
    QFile touched(changed);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(QFile::remove(lost));
    QVERIFY(first->isThumbnailOutdated());
    QTest::mouseClick(m_tab->toolBar()->RefreshButton, Qt::LeftButton);

    QTRY_VERIFY_WITH_TIMEOUT(near(centreColour(first->thumbnail()), Qt::blue), 10000);
    QCOMPARE(second->getMaterialFlag(), int(Ovrana::MaterialFlagLost));
    QVERIFY(!near(centreColour(second->thumbnail()), Qt::red));
    QVERIFY(tipTexts().contains(QStringLiteral("0:") + text("Refreshed")));
}

void LibraryUserFlowsTest::toolBarSignalsReachEffects()
{
    buildTab();
    Ovrana::MgmtToolBar *bar = m_tab->toolBar();

    // Import: the file chooser is asked.
    int asked = 0;
    Ovrana::FileChooser::setAnswer([&](const Ovrana::FileChooser::Request &) {
        ++asked;
        return QStringList();
    });
    QTest::mouseClick(bar->LeadButton, Qt::LeftButton);
    Ovrana::FileChooser::setAnswer({});
    QCOMPARE(asked, 1);

    // Filter: the panel shows and hides.
    QTest::mouseClick(bar->FilterBtn, Qt::LeftButton);
    QVERIFY(m_tab->FilterWidget->isVisible());
    QTest::mouseClick(bar->FilterBtn, Qt::LeftButton);
    QVERIFY(!m_tab->FilterWidget->isVisible());

    // Refresh: the view reports it.
    QTest::mouseClick(bar->RefreshButton, Qt::LeftButton);
    QVERIFY(tipTexts().contains(QStringLiteral("0:") + text("Refreshed")));

    // Delete: the question about the ticked pictures comes up.
    QList<QString> questions;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *question = qobject_cast<Ovrana::CheckBoxDialogWithButton *>(dialog))
            questions << question->pixmapMsg->text();
    });
    QTest::mouseClick(m_tab->SelectAllCheckBox, Qt::LeftButton, {}, QPoint(4, m_tab->SelectAllCheckBox->height() / 2));
    QTRY_VERIFY(bar->DeleteButton->isEnabled());
    QTest::mouseClick(bar->DeleteButton, Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(m_library.all()->getMaterialCount(), 2);
}

void LibraryUserFlowsTest::deleteQuestionCountsPictures_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("question");
    QTest::newRow("one") << 1 << "1 picture will be moved to the trash";
    QTest::newRow("three") << 3 << "3 pictures will be moved to the trash";
}

// The question of the tool bar's Delete reads as English for one picture
// and for several.
void LibraryUserFlowsTest::deleteQuestionCountsPictures()
{
    QFETCH(int, count);
    QFETCH(QString, question);
    m_library.drop();
    std::vector<PictureSpec> specs;
    for (int i = 0; i < count; ++i)
        specs.emplace_back(QStringLiteral("D%1.jpg").arg(i), localTime(2024, 3, 10 + i));
    m_ids = m_library.load(specs);
    QCOMPARE(int(m_ids.size()), count);
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    buildTab();
    QStringList questions;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *asked = qobject_cast<Ovrana::CheckBoxDialogWithButton *>(dialog))
            questions << asked->pixmapMsg->text();
    });

    QTest::mouseClick(m_tab->SelectAllCheckBox, Qt::LeftButton, {}, QPoint(4, m_tab->SelectAllCheckBox->height() / 2));
    QTRY_COMPARE(int(m_tab->listModel()->checkedMaterialIds().size()), count);
    QTRY_VERIFY(m_tab->toolBar()->DeleteButton->isEnabled());
    QTest::mouseClick(m_tab->toolBar()->DeleteButton, Qt::LeftButton);
    QCOMPARE(questions, QStringList{question});
    // Cancelled: nothing moved.
    QCOMPARE(m_library.all()->getMaterialCount(), count);
}

void LibraryUserFlowsTest::importShowsProgressAndCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("notice");
    QTest::newRow("one") << 1 << "1 picture was imported into \"%1\".";
    QTest::newRow("three hundred") << 300 << "300 pictures were imported into \"%1\".";
}

// An import through the tool bar: its overlay counts the pictures while they
// come in, and the closing notice says how many came.
void LibraryUserFlowsTest::importShowsProgressAndCount()
{
    QFETCH(int, count);
    QFETCH(QString, notice);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << jpeg(QStringLiteral("in%1.jpg").arg(i, 3, 10, QLatin1Char('0')), QColor::fromHsv(i % 360, 200, 200));
    buildTab();
    const int before = m_library.all()->getMaterialCount();
    QSignalSpy done(m_tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    clickImportWith(paths);

    // Right after the choice, before any picture is in: the overlay covers
    // the view and counts from zero.
    auto *overlay = m_tab->previewTabWidget->findChild<Ovrana::ProgressWidget *>(QStringLiteral("ImportProgress"));
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), m_tab->previewTabWidget->rect());
    // Two steps a picture: in the view, then written.
    const int steps = 2 * count;
    QCOMPARE(overlay->total(), steps);
    QCOMPARE(overlay->progress(), 0);
    QVERIFY(overlay->progressBar()->isVisible());
    // While it runs the count grows without leaving its range.
    QList<int> seen;
    QElapsedTimer clock;
    clock.start();
    while (done.isEmpty() && clock.elapsed() < 60000) {
        if (overlay->isVisible() && overlay->total() == steps
            && (seen.isEmpty() || seen.last() != overlay->progress()))
            seen << overlay->progress();
        QTest::qWait(2);
    }
    QCOMPARE(done.count(), 1);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(std::all_of(seen.begin(), seen.end(), [steps](int value) { return value >= 0 && value < steps; }));
    if (count > 1)
        QVERIFY2(std::any_of(seen.begin(), seen.end(), [](int value) { return value > 0; }),
                 qPrintable(QStringLiteral("counts seen: %1").arg(seen.size())));
    QVERIFY(!overlay->isVisible());

    LibraryFixture::settle();
    QCOMPARE(m_library.all()->getMaterialCount(), before + count);
    const QString all = QString::fromStdString(m_tab->collectionColumn()->currentCollectionName());
    QCOMPARE(tipTexts(), QStringList{QStringLiteral("0:") + notice.arg(all)});
}

int main(int argc, char *argv[])
{
    LibraryUserFlowsTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_user_flows.moc"
