// The shipped templates the build writes beside the program: seven pairs of
// files that the store lists under their titles and that load into pages.
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/RadiometricCellItem.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::ReportTemplateMgr;

// The folder is found once in initTestCase() and then only read. The tests check it in three
// steps: the file names, the bytes of each pair, and what a store makes of them.
class TestShippedReportTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderHoldsSevenPairs();
    void eachTemplateLoads_data();
    void eachTemplateLoads();
    void storeListsThemUnderTheirTitles();

private:
    // Ends with a slash, so that file names can be appended directly.
    QString m_folder;
};

void TestShippedReportTemplates::initTestCase()
{
    // If the variable is not set, the path becomes "/DefaultReportTemplate/" and the check below
    // normally fails; QtTest then skips the other tests.
    m_folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/DefaultReportTemplate/");
    QVERIFY2(QDir(m_folder).exists(), qPrintable(m_folder));
}

void TestShippedReportTemplates::folderHoldsSevenPairs()
{
    QStringList expected;
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames())
        expected << name + ".dat" << name + ".png";
    // Sorted without regard to case, as the directory listing is, since the names list need not be
    // in that order. Comparing whole lists also catches a surplus file.
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), expected);
    // The sorting above hides the order of the names list itself, so its first entry is checked
    // separately.
    QCOMPARE(ReportTemplateMgr::shippedTemplateNames().first(), QStringLiteral("DoubleRadioAndCommon"));
}

void TestShippedReportTemplates::eachTemplateLoads_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestShippedReportTemplates::eachTemplateLoads()
{
    QFETCH(QString, name);
    // A missing or unreadable image loads as a null one of size 0x0, so this size check covers
    // that too.
    const QImage preview(m_folder + name + ".png");
    QCOMPARE(preview.size(), QSize(ReportTemplateMgr::PreviewWidth, ReportTemplateMgr::PreviewHeight));

    QFile file(m_folder + name + ".dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream stream(&file);
    qint32 kind = 0;
    // The kind, a qint32, stands before the page and must be read first, or the page would start
    // four bytes too early.
    stream >> kind;
    QCOMPARE(kind, qint32(ReportTemplateMgr::ShippedKind));
    Ovrana::ContentPageItemObj page;
    page.load(stream);
    QCOMPARE(stream.status(), QDataStream::Ok);
    // Status Ok means that the page did not run out of data, atEnd() that it left none over.
    // Together they show that load() reads exactly what was written.
    QVERIFY(stream.atEnd());
    QVERIFY(page.cellsOfType(-1).size() >= 3);

    // Code-8 picture cells are what the large common page is made of.
    int codeEight = 0;
    for (Ovrana::ReportCellItem *cell : page.cellsOfType(-1))
        codeEight += cell->type() == Ovrana::PictureUnitItem::Type;
    if (name == QLatin1String("LargeCommon")) {
        QVERIFY(codeEight >= 1);
        QVERIFY(page.radiometricCells().isEmpty());
    } else {
        QVERIFY(page.mainRadiometricCell());
    }

    // Every cell that shows data of a picture reads it from the main
    // thermal picture; picture cells show one of its images. Notes hold
    // the user's own text.
    for (Ovrana::ReportCellItem *cell : page.cellsOfType(-1)) {
        auto *linked = dynamic_cast<Ovrana::ReportCellItemWithLinkedPic *>(cell);
        // LargeCommon has no radiometric cell, so there is no main picture to link to.
        if (!linked || name == QLatin1String("LargeCommon") || cell->type() == Ovrana::NoteItem::Type)
            continue;
        QVERIFY2(linked->linkedPic() == page.mainRadiometricCell(), qPrintable(QString::number(cell->type())));
        if (auto *picture = dynamic_cast<Ovrana::PictureUnitItem *>(cell)) {
            QVERIFY(picture->pictureKind() == Ovrana::PictureUnitItem::VisibleImage
                    || picture->pictureKind() == Ovrana::PictureUnitItem::ThermalImage);
        }
    }
}

void TestShippedReportTemplates::storeListsThemUnderTheirTitles()
{
    QTemporaryDir dir;
    const QString templates = dir.filePath("ReportTempaltes");
    ReportTemplateMgr store(templates, m_folder);
    // The store fills its model through the event loop, so the count is awaited.
    QTRY_COMPARE(store.templateModel()->rowCount(), 7);
    QStringList expected;
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames())
        expected << name;
    expected.sort(Qt::CaseInsensitive);
    for (int row = 0; row < 7; ++row) {
        QStandardItem *item = store.templateModel()->item(row);
        // Rows follow the order of the file names, not of the titles shown, so the title is
        // derived from the sorted name.
        QCOMPARE(item->text(), ReportTemplateMgr::builtinTitle(expected.at(row)));
        QVERIFY(!item->isEditable());
        QVERIFY(!item->icon().isNull());
        Ovrana::ContentPageItemObj page;
        // The title in the list is also the key for loading, and the page must take it as its
        // template name.
        QVERIFY(store.loadTemplate(item->text(), &page));
        QCOMPARE(page.templateName(), item->text());
    }
    // The store's own folder did not exist at the start, so this file is a copy the store made
    // there.
    QVERIFY(QFile::exists(templates + "/LargeCommon.dat"));
}

QTEST_MAIN(TestShippedReportTemplates)
#include "tst_shipped_report_templates.moc"
