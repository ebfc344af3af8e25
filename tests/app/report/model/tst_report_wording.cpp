// What report pages show reads as English with the English translation
// loaded: no text of a page, a cell, a table or a page-list entry is a
// translation key (every key has English wording of its own). The pages are
// the four kinds as the editor builds them, a content page of every shipped
// template and one holding every cell kind the tool bar adds.
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/AppendixPageItemObj.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TableUnitItem.h"

#include <QDataStream>
#include <QFile>
#include <QGraphicsTextItem>
#include <QHash>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>
#include <typeinfo>

using namespace Ovrana;

namespace {

// Every source text of the English file that has a wording of its own.
QSet<QString> translatedKeys(const QString &tsPath)
{
    QSet<QString> keys;
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source)
            keys.insert(source);
    }
    return keys;
}

// The texts a page shows, each with where it was found.
QList<QPair<QString, QString>> shownTexts(ReportPageItemObj *page)
{
    QList<QPair<QString, QString>> texts;
    texts.append({page->pageName(), QStringLiteral("page name")});
    std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
            texts.append({text->toPlainText(), QStringLiteral("text item")});
        if (auto *table = dynamic_cast<TableUnitItem *>(item)) {
            const QString kind = QString::fromLatin1(typeid(*table).name());
            texts.append({table->titleText(), kind + QStringLiteral(" title")});
            for (int r = 0; r < table->rowCount(); ++r) {
                for (int c = 0; c < table->columnCount(); ++c)
                    texts.append({table->cellData(r, c, TableUnitItem::DisplayTextRole).toString(),
                                  kind + QStringLiteral(" row %1 column %2").arg(r).arg(c)});
            }
        }
        for (QGraphicsItem *child : item->childItems())
            walk(child);
    };
    walk(page);
    return texts;
}

} // namespace

class ReportWordingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesReadAsEnglish_data();
    void pagesReadAsEnglish();
    void entriesAndTemplateTitles();

private:
    void check(const QList<QPair<QString, QString>> &texts);

    QTranslator m_english;
    QSet<QString> m_keys;
};

void ReportWordingTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    m_keys = translatedKeys(qEnvironmentVariable("KORVESSA_SOURCE_DIR") + QStringLiteral("/app/translations/Editor_en.ts"));
    QVERIFY(m_keys.size() > 100);
}

void ReportWordingTest::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_english);
}

// A key is a known source text, or a run of letters shaped like one
// ("TheAppendixavnZVCTDtc"): English wording has spaces or no capital
// after a small letter.
void ReportWordingTest::check(const QList<QPair<QString, QString>> &texts)
{
    static const QRegularExpression keyShape(QStringLiteral("^[A-Za-z]*[a-z][A-Z][A-Za-z]*$"));
    QStringList keys;
    for (const auto &text : texts) {
        const QString shown = text.first.trimmed();
        // Letters and unit signs ("M", "m") stand for themselves.
        if ((shown.size() > 3 && m_keys.contains(shown)) || keyShape.match(shown).hasMatch())
            keys << QStringLiteral("%1 (%2)").arg(shown, text.second);
    }
    QVERIFY2(keys.isEmpty(), qPrintable(QStringLiteral("keys shown: ") + keys.join(QStringLiteral(", "))));
}

void ReportWordingTest::pagesReadAsEnglish_data()
{
    QTest::addColumn<QString>("page");
    for (const char *kind : {"cover", "summary", "appendix", "content", "every cell kind"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames())
        QTest::newRow(qPrintable(name)) << name;
}

void ReportWordingTest::pagesReadAsEnglish()
{
    QFETCH(QString, page);
    ReportScene scene;
    ReportPageItemObj *shown = nullptr;
    if (page == QLatin1String("cover")) {
        shown = new CoverPageItemObj;
    } else if (page == QLatin1String("summary")) {
        shown = new SummaryPageItemObj;
    } else if (page == QLatin1String("appendix")) {
        shown = new AppendixPageItemObj;
    } else {
        auto *content = new ContentPageItemObj;
        shown = content;
        if (page == QLatin1String("every cell kind")) {
            // Every code of the cell factory, in turn down the page's rows.
            const QList<ReportLineItemObj *> rows = content->lines();
            for (int code = 1; code <= 30; ++code)
                rows.at((code - 1) % rows.size())->createCell(code);
        } else if (page != QLatin1String("content")) {
            QFile file(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/DefaultReportTemplate/") + page
                       + QStringLiteral(".dat"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QDataStream stream(&file);
            qint32 kind = 0;
            stream >> kind;
            content->load(stream);
            QCOMPARE(stream.status(), QDataStream::Ok);
        }
    }
    scene.setPage(shown);
    QList<QPair<QString, QString>> texts = shownTexts(shown);
    QVERIFY(!texts.isEmpty());
    check(texts);
    scene.setPage(nullptr);
    delete shown;
}

void ReportWordingTest::entriesAndTemplateTitles()
{
    QList<QPair<QString, QString>> texts;
    const std::unique_ptr<CoverEntryItem> cover(new CoverEntryItem(new CoverPageItemObj));
    const std::unique_ptr<SummaryPageEntryItem> summary(new SummaryPageEntryItem);
    const std::unique_ptr<AppendixPageEntryItem> appendix(new AppendixPageEntryItem);
    const std::unique_ptr<ContentPageEntryItem> content(new ContentPageEntryItem(new ContentPageItemObj));
    for (EntryItem *entry : {static_cast<EntryItem *>(cover.get()), static_cast<EntryItem *>(summary.get()),
                             static_cast<EntryItem *>(appendix.get()), static_cast<EntryItem *>(content.get())}) {
        texts.append({entry->caption(), QStringLiteral("entry caption")});
        texts.append({entry->toolTip(), QStringLiteral("entry tool tip")});
    }
    for (const QString &name : ReportTemplateMgr::shippedTemplateNames()
                                   + QStringList{QStringLiteral("Default"), QStringLiteral("None")})
        texts.append({ReportTemplateMgr::builtinTitle(name), QStringLiteral("title of ") + name});
    check(texts);
}

QTEST_MAIN(ReportWordingTest)

#include "tst_report_wording.moc"
