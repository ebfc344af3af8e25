// Report pages: the four kinds as built, cell insertion through the page,
// exports into a real writer, unit forwarding, and cell drag and drop.
#include "app/report/model/AppendixPageItemObj.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SheetPlan.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/DocContentGenerator.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"
#include "senv/svc/util/ReportFont.h"

#include <QDrag>
#include <QGraphicsLinearLayout>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Ovrana;

namespace {

class PlainPainter : public RectAreaEntity
{
public:
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// Adds one text per call, so the exported cells can be counted.
class CountingGenerator : public DocContentGenerator
{
public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override
    {
        ReportWriter::TextContent content;
        content.text = QString::number(cell->gridSize().width());
        return writer->addText(content, ReportWriter::Format());
    }
};

class UnitCell : public ReportCellItem
{
public:
    explicit UnitCell(int width, int height = 2)
        : ReportCellItem(width, height, 4, new CountingGenerator, new PlainPainter)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
    void onTempUnitChanged(int previous, int current) override { temps.append({previous, current}); }
    void onDistUnitChanged(int previous, int current) override { dists.append({previous, current}); }
    QList<QPair<int, int>> temps;
    QList<QPair<int, int>> dists;
};

template <class T> struct LogObserver : IObserver<T>
{
    LogObserver(std::vector<QString> *log, QString name) : log(log), name(std::move(name)) {}
    void update(ISubject<T> *) override {}
    void subjectDestroyed(ISubject<T> *) override { log->push_back(name); }
    std::vector<QString> *log;
    QString name;
};

QList<int> widths(ReportLineItemObj *line)
{
    QList<int> list;
    for (ReportCellItem *cell : line->cells())
        list.append(cell->gridSize().width());
    return list;
}

std::unique_ptr<ReportWriter> newWriter(const QTemporaryDir &dir)
{
    return std::make_unique<ReportWriter>(dir.filePath(QStringLiteral("report.pdf")));
}

// A content page shown in a report scene and a view, for drags.
struct DragFixture
{
    DragFixture()
    {
        scene.setPage(page);
        view.setScene(&scene);
        page->layout()->activate();
    }
    ~DragFixture() { scene.setPage(nullptr), delete page; }

    QMimeData *payload(const QGraphicsItem *item) const
    {
        GrahphicsItemMimeStruct data;
        data.itemAddress = quint64(reinterpret_cast<quintptr>(item));
        data.pressScenePos = QPointF(5, 6);
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType()), data.toByteArray());
        return mime;
    }

    bool send(QEvent::Type type, const QGraphicsItem *item, const QPointF &scenePos, QWidget *source)
    {
        std::unique_ptr<QMimeData> mime(payload(item));
        QGraphicsSceneDragDropEvent event(type);
        event.setMimeData(mime.get());
        event.setScenePos(scenePos);
        event.setSource(source);
        event.setAccepted(false);
        scene.sendEvent(page, &event);
        page->layout()->activate();
        for (ReportLineItemObj *line : page->lines())
            line->layout()->activate();
        return event.isAccepted();
    }

    UnitCell *add(int row, int width, int height = 2)
    {
        auto *cell = new UnitCell(width, height);
        page->lineAt(row)->appendCell(cell);
        page->layout()->activate();
        return cell;
    }

    QPointF centreOf(ReportCellItem *cell) const
    {
        return cell->lineObj()->mapRectToScene(cell->entityGeometry()).center();
    }

    ReportScene scene;
    ContentPageItemObj *page = new ContentPageItemObj;
    QGraphicsView view;
};

} // namespace

class TestReportPages : public QObject
{
    Q_OBJECT

private slots:
    void pageKinds()
    {
        CoverPageItemObj cover;
        SummaryPageItemObj summary;
        ContentPageItemObj content;
        AppendixPageItemObj appendix;
        QCOMPARE(cover.type(), 66080);
        QCOMPARE(summary.type(), 66081);
        QCOMPARE(content.type(), 66082);
        QCOMPARE(appendix.type(), 66083);
        QCOMPARE(cover.lines().size(), 3);
        QCOMPARE(summary.lines().size(), 2);
        QCOMPARE(content.lines().size(), 16);
        QCOMPARE(appendix.lines().size(), 16);
        QCOMPARE(cover.pageName(), QStringLiteral("TheCoverPagekICbwtNWrg"));
        QCOMPARE(summary.pageName(), QStringLiteral("SummaryPageYqpmBgbduR"));
        QCOMPARE(content.pageName(), QStringLiteral("NoTemplateChBGpSGtxX"));
        QCOMPARE(appendix.pageName(), QStringLiteral("TheAppendixOnPageClDleEvaGt"));
        content.layout()->activate();
        cover.layout()->activate();
        QCOMPARE(content.size(), QSizeF(2100, 2970));
        QCOMPARE(cover.size(), QSizeF(2100, 2970));
        for (int i = 0; i < content.lines().size(); ++i) {
            ReportLineItemObj *line = content.lineAt(i);
            QCOMPARE(line->lineIndex(), i);
            QCOMPARE(line->geometry().width(), 1700.0);
            QCOMPARE(line->geometry().left(), 200.0);
        }
        // The cover's rows sit in the vertical middle, its cells centred.
        QVERIFY(cover.lineAt(0)->geometry().top() > 800);
        QVERIFY(cover.lineAt(2)->geometry().bottom() < 2170);
        const QRectF title = cover.lineAt(1)->mapRectToScene(cover.cellAt(1, 0)->entityGeometry());
        QCOMPARE(title.center().x(), 1050.0);
        QVERIFY(content.lineAt(0)->geometry().top() == 200);
    }

    void newContentPage()
    {
        ContentPageItemObj page;
        QVERIFY(page.cellsOfType(-1).isEmpty());
        QCOMPARE(page.templateName(), QStringLiteral("NoTemplateChBGpSGtxX"));
        QCOMPARE(page.mainPictureId(), 0);
        QVERIFY(page.isReady());
        bool called = false;
        QVERIFY(!page.refresh([&called] { called = true; }));
        QVERIFY(!called);
        QVERIFY(!page.currentRadiometricCell());
        QVERIFY(!page.parentItem());
    }

    void coverAndAppendixCells()
    {
        CoverPageItemObj cover;
        QCOMPARE(cover.lineAt(1)->cells().size(), 1);
        auto *title = static_cast<TextUnitItem *>(cover.cellAt(1, 0));
        QCOMPARE(title->type(), int(TextUnitItem::Type));
        QCOMPARE(title->gridSize(), QSize(64, 3));
        QCOMPARE(title->textAlignment(), 4);
        QCOMPARE(title->text(), QStringLiteral("UNSYYxIqvVuFstZGm"));
        QCOMPARE(cover.title(), QStringLiteral("UNSYYxIqvVuFstZGm"));
        title->setText(QStringLiteral("Substation 7"));
        QCOMPARE(cover.title(), QStringLiteral("Substation 7"));
        cover.deleteCell(title);
        QCOMPARE(cover.title(), QString());

        AppendixPageItemObj appendix;
        TextUnitItem *text = appendix.textCell();
        QVERIFY(text);
        QCOMPARE(appendix.cellAt(0, 0), text);
        QCOMPARE(text->gridSize().width(), 64);
        QCOMPARE(text->text(), QStringLiteral("TheAppendixavnZVCTDtc"));
        appendix.deleteCell(text);
        QVERIFY(!appendix.textCell());
    }

    void insertionThroughThePage()
    {
        ContentPageItemObj page;
        auto *a = new UnitCell(40);
        // No current row: -1 names nothing.
        QVERIFY(!page.canInsertCell(a, -1, -1));
        QVERIFY(!page.insertCell(a, -1, -1));
        QVERIFY(!page.insertCell(a, 0, 16));
        QVERIFY(!page.insertCell(nullptr, 0, 0));
        QVERIFY(!page.insertCells({}, 0, 0));
        QVERIFY(page.insertCell(a, -1, 15));
        auto *b = new UnitCell(30);
        // The last row cannot take 30 more, and nothing changes.
        QVERIFY(!page.canInsertCell(b, -1, 15));
        QVERIFY(!page.insertCell(b, -1, 15));
        QCOMPARE(widths(page.lineAt(15)), QList<int>({40}));
        page.setCurrentCell(a);
        QCOMPARE(page.currentLine(), page.lineAt(15));
        QCOMPARE(page.currentCell(), a);
        QVERIFY(page.insertCell(b, 0, 14));
        QCOMPARE(page.lineIndexOf(b), 14);
        QCOMPARE(page.indexInLine(b), 0);
        QCOMPARE(page.cellsOfType(-1), QList<ReportCellItem *>({b, a}));
        QCOMPARE(page.takeCellAt(14, 0), b);
        QCOMPARE(page.lineIndexOf(b), -1);
        QVERIFY(!page.takeCell(b));
        delete b;
        page.deleteCellAt(15, 0);
        QVERIFY(page.cellsOfType(-1).isEmpty());
        QVERIFY(!page.currentCell());
    }

    void tallUnitsStopAtThePageBottom_data()
    {
        QTest::addColumn<QSize>("grid"); // each unit's grid size
        QTest::addColumn<int>("fitting"); // units the page takes

        // Rows of 58 per unit plus 18 of margins, between the page's
        // margins 2570 high.
        QTest::newRow("full-width rows of 9") << QSize(64, 9) << 4;
        QTest::newRow("two abreast, rows of 9") << QSize(32, 9) << 8;
        QTest::newRow("full-width rows of 3") << QSize(64, 3) << 13;
        QTest::newRow("three abreast, rows of 14") << QSize(20, 14) << 9;
    }

    // The page refuses a unit whose row would end below the page's bottom
    // margin; forced in anyway, the same unit does run below it.
    void tallUnitsStopAtThePageBottom()
    {
        QFETCH(QSize, grid);
        QFETCH(int, fitting);
        ContentPageItemObj page;
        const qreal bottom = ReportPageItemObj::PageHeight - ReportPageItemObj::Margin;
        // As the page lays its rows out: each row with cells at least as high
        // as its tallest cell, the lowest ending above the bottom margin. A
        // page that has too much squeezes its rows, and the cells overlap.
        auto rowsInPlace = [&page, bottom] {
            // Laid out as the editor's view sizes the page.
            page.layout()->invalidate();
            page.resize(page.effectiveSizeHint(Qt::PreferredSize, QSizeF(ReportPageItemObj::PageWidth, -1)));
            page.layout()->activate();
            for (ReportLineItemObj *line : page.lines()) {
                for (ReportCellItem *cell : line->cells()) {
                    if (line->cellAreaHeight() < cell->entityGeometry().height() - 0.5
                        || line->geometry().bottom() > bottom)
                        return false;
                }
            }
            return true;
        };
        int taken = 0;
        for (int i = 0; i < 16; ++i) {
            auto *cell = new UnitCell(grid.width(), grid.height());
            const int row = taken == 0 ? 0 : page.lineIndexOf(page.cellsOfType(-1).last());
            if (!page.canInsertCell(cell, -1, row)) {
                QVERIFY(!page.insertCell(cell, -1, row));
                QCOMPARE(page.cellsOfType(-1).size(), taken);
                QVERIFY(rowsInPlace());
                // Past the check the unit no longer fits the page.
                QVERIFY(page.lineAt(row)->appendCell(cell));
                QVERIFY(!rowsInPlace());
                break;
            }
            QVERIFY(page.insertCell(cell, -1, row));
            ++taken;
            QVERIFY(rowsInPlace());
        }
        QCOMPARE(taken, fitting);
    }

    void contentExportSkipsEmptyRowsAndMarkers()
    {
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        ContentPageItemObj page;
        QVERIFY(!page.exportTo(nullptr));
        page.lineAt(1)->appendCell(new UnitCell(10));
        page.lineAt(1)->appendCell(new UnitCell(20));
        page.lineAt(4)->appendCell(new UnitCell(30));
        auto marker = new PromptItem(1);
        page.lineAt(6)->insertBeside(marker, 0, 0);
        page.lineAt(4)->insertBeside(new PromptItem(1), 0, 1);
        QVERIFY(page.exportTo(writer.get()));
        const auto &pages = writer->documentPages();
        QCOMPARE(int(pages.size()), 1);
        const QList<ReportWriter::Line> &lines = pages.begin()->second;
        QCOMPARE(lines.size(), 2);
        QStringList texts;
        // Each exported line as high as its editor row between the margins.
        const QList<int> rows{1, 4};
        for (int i = 0; i < lines.size(); ++i) {
            const ReportWriter::Line &line = lines.at(i);
            QCOMPARE(line.format->height, page.lineAt(rows.at(i))->cellAreaHeight() / 100);
            QStringList row;
            for (const ReportWriter::Cell &cell : line.cells)
                row << static_cast<const ReportWriter::TextContent &>(*cell.content).text;
            texts << row.join(',');
        }
        QCOMPARE(texts, QStringList({"10,20", "30"}));
    }

    void sheetBreaksFollowTheRows_data()
    {
        QTest::addColumn<int>("rows");          // full-width rows of 9 grid units: 540 page units each
        QTest::addColumn<QList<int>>("starts"); // the rows that start a sheet

        // A sheet holds its rows from the top margin (200) down to its foot
        // (2970): five rows end at 2900.
        QTest::newRow("down to the sheet's foot") << 5 << QList<int>();
        QTest::newRow("one row over") << 6 << QList<int>{5};
        QTest::newRow("three sheets") << 12 << QList<int>{5, 10};
    }

    // The page decides where its sheets end from its rows as laid out, and
    // its export starts a sheet with each of those rows.
    void sheetBreaksFollowTheRows()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, starts);
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        ContentPageItemObj page;
        for (int r = 0; r < rows; ++r)
            QVERIFY(page.lineAt(r)->appendCell(new UnitCell(64, 9)));
        QVERIFY(page.exportTo(writer.get()));
        QList<int> marked;
        qreal sheetTop = ReportPageItemObj::Margin;
        for (const ReportPageItemObj::SheetBreak &sheetBreak : page.sheetBreaks()) {
            QVERIFY(!sheetBreak.insideLine);
            marked << sheetBreak.line->lineIndex();
            // The row before the break ends on its sheet, the row after it
            // would not.
            QCOMPARE(sheetBreak.y, sheetBreak.line->geometry().top());
            QVERIFY(sheetBreak.y - sheetTop <= ReportPageItemObj::SheetFoot - ReportPageItemObj::Margin);
            QVERIFY(sheetBreak.line->geometry().bottom() - sheetTop > ReportPageItemObj::SheetFoot - ReportPageItemObj::Margin);
            sheetTop = sheetBreak.y;
        }
        QCOMPARE(marked, starts);
        const QList<ReportWriter::Line> &lines = writer->documentPages().begin()->second;
        QCOMPARE(lines.size(), rows);
        QList<int> exported;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).format->startsSheet)
                exported << i;
        }
        QCOMPARE(exported, starts);
    }

    // A note that runs past its sheet's foot goes on on the next sheet
    // between two of its lines: the page marks the end there, and the
    // export writes the note in two shares, the second starting a sheet,
    // each line of the note in exactly one of them.
    void noteGoesOnBetweenItsLines()
    {
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        ContentPageItemObj page;
        QVERIFY(page.lineAt(0)->appendCell(new UnitCell(64, 40)));
        auto *note = new NoteItem;
        QVERIFY(page.lineAt(1)->appendCell(note));
        QStringList typed;
        for (int i = 1; i <= 20; ++i)
            typed << QStringLiteral("Line %1").arg(i);
        note->setNote(typed.join(QLatin1Char('\n')));
        QVERIFY(page.exportTo(writer.get()));

        const QRectF area = note->mapRectToItem(&page, note->shapeEntity()->boundingRect());
        QVERIFY(area.bottom() > ReportPageItemObj::SheetFoot);
        const QList<ReportPageItemObj::SheetBreak> breaks = page.sheetBreaks();
        QCOMPARE(breaks.size(), 1);
        const ReportPageItemObj::SheetBreak &mark = breaks.first();
        QVERIFY(mark.insideLine);
        QCOMPARE(mark.line, note->lineObj());
        // At the foot of a line of the note's text, the lowest on the sheet
        // above the clearance the sheet keeps at its foot.
        QVERIFY(mark.y <= ReportPageItemObj::SheetFoot - SheetPlan::Clearance);
        const qreal titleHeight = note->grid()->titleCell()->height();
        const qreal cut = mark.cuts.value(note);
        QCOMPARE(mark.y - area.top(), cut);
        const QList<qreal> ends = note->sheetEnds();
        QVERIFY(ends.contains(cut));
        QVERIFY(cut > titleHeight);
        QVERIFY(area.top() + ends.at(ends.indexOf(cut) + 1) > ReportPageItemObj::SheetFoot - SheetPlan::Clearance);

        const QList<ReportWriter::Line> &lines = writer->documentPages().begin()->second;
        QCOMPARE(lines.size(), 3);
        const ReportWriter::Line &first = lines.at(1);
        const ReportWriter::Line &second = lines.at(2);
        QVERIFY(!first.format->startsSheet && first.format->continuedBelow && !first.format->continuesRow);
        QVERIFY(second.format->startsSheet && second.format->continuesRow && !second.format->continuedBelow);
        // The first share fills its sheet down to the mark, the second
        // holds the rest of the row.
        qreal top = 0;
        qreal bottom = 0;
        note->lineObj()->lineLayout()->getContentsMargins(nullptr, &top, nullptr, &bottom);
        const QRectF row = note->lineObj()->geometry();
        QVERIFY(qAbs(first.format->height * 100 - (mark.y - row.top() - top)) < 1e-6);
        QVERIFY(qAbs(second.format->height * 100 - (row.bottom() - bottom - mark.y)) < 1e-6);
        const auto &upper = static_cast<const ReportWriter::TableContent &>(*first.cells.at(0).content);
        const auto &lower = static_cast<const ReportWriter::TableContent &>(*second.cells.at(0).content);
        QCOMPARE(upper.title, note->titleText());
        QVERIFY(lower.title.isEmpty());
        QCOMPARE(upper.rows, 1);
        QCOMPARE(lower.rows, 1);
        QCOMPARE(upper.cellLines.size(), 1);
        QCOMPARE(lower.cellLines.size(), 1);
        QVERIFY(!upper.cellLines.first().isEmpty() && !lower.cellLines.first().isEmpty());
        QCOMPARE(upper.cellLines.first() + lower.cellLines.first(), typed);
        // Each share as high as the editor's lines it holds.
        double printed = 0;
        for (double height : upper.rowHeights + lower.rowHeights)
            printed += height * 100;
        QVERIFY(qAbs(printed - area.height()) < 1e-6);
        QVERIFY(qAbs(first.cells.at(0).format->size.height() * 100 - cut) < 1e-6);
    }

    void textUnitLinesPrintOnceOnTheirSheet_data()
    {
        QTest::addColumn<int>("filler");     // grid rows of the unit above the text (58 page units each)
        QTest::addColumn<bool>("paragraph"); // the sentences as one paragraph, else one line each

        // The rows above put the sheets' feet at other heights of the
        // text's lines: a line's top reaches a unit into the line above it,
        // so a line across each foot is the rule, not the exception.
        for (int filler : {1, 3, 6, 10, 15}) {
            QTest::newRow(qPrintable(QStringLiteral("lines under %1 rows").arg(filler))) << filler << false;
            QTest::newRow(qPrintable(QStringLiteral("paragraph under %1 rows").arg(filler))) << filler << true;
        }
    }

    // A text unit of 25 sentences runs over three sheets: the page marks
    // each sheet's end at the foot of one of its lines, and the export
    // writes every laid line of it exactly once, in order, in the share of
    // the sheet the marks give that line.
    void textUnitLinesPrintOnceOnTheirSheet()
    {
        QFETCH(int, filler);
        QFETCH(bool, paragraph);
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        ContentPageItemObj page;
        QVERIFY(page.lineAt(0)->appendCell(new UnitCell(64, filler)));
        auto *cell = new TextUnitItem(64, 3, 1);
        QVERIFY(page.lineAt(1)->appendCell(cell));
        QStringList sentences;
        for (int i = 1; i <= 25; ++i)
            sentences << QStringLiteral("Sentence %1: the insulation of the pipe run shows a warm band along its lower edge.")
                             .arg(i, 2, 10, QLatin1Char('0'));
        cell->setText(sentences.join(paragraph ? QLatin1Char(' ') : QLatin1Char('\n')));
        QVERIFY(page.exportTo(writer.get()));

        const QList<TextUnitItem::Line> laid = cell->laidLines();
        QVERIFY(laid.size() > 50);
        // The marks inside the text's row, and where each cuts the text.
        QList<qreal> cuts;
        for (const ReportPageItemObj::SheetBreak &mark : page.sheetBreaks()) {
            QVERIFY(mark.insideLine);
            QCOMPARE(mark.line, cell->lineObj());
            cuts << mark.cuts.value(cell);
        }
        QVERIFY2(cuts.size() >= 2, qPrintable(QString::number(cuts.size())));
        // The share each laid line prints in, as the marks give it: the
        // first whose cut is at or below the line's foot.
        QList<QStringList> expected;
        for (int k = 0; k <= cuts.size(); ++k)
            expected << QStringList();
        int straddling = 0;
        for (const TextUnitItem::Line &line : laid) {
            int share = 0;
            while (share < cuts.size() && line.bottom > cuts.at(share) + 0.5)
                ++share;
            expected[share] << line.text;
            for (qreal cut : qAsConst(cuts))
                straddling += line.top < cut - 0.5 && line.bottom > cut + 0.5;
        }
        const QList<ReportWriter::Line> &lines = writer->documentPages().begin()->second;
        QCOMPARE(lines.size(), 1 + expected.size());
        QList<QStringList> printed;
        QStringList all;
        for (int i = 1; i < lines.size(); ++i) {
            const auto &content = static_cast<const ReportWriter::TextContent &>(*lines.at(i).cells.at(0).content);
            printed << content.lines;
            all += content.lines;
            QCOMPARE(lines.at(i).format->startsSheet, i > 1);
        }
        QStringList editor;
        for (const TextUnitItem::Line &line : laid)
            editor << line.text;
        QCOMPARE(all, editor);
        QCOMPARE(printed, expected);
        qInfo("%d lines in %d shares, %d of them reaching above a sheet's end", int(laid.size()), int(printed.size()),
              straddling);
    }

    void emptyCellsTakeNoSheetOfTheirOwn_data()
    {
        QTest::addColumn<QString>("note");      // typed into the note at the page's end
        QTest::addColumn<bool>("followed");     // a unit with content in the row after the note
        QTest::addColumn<int>("breaks");        // sheet ends the page marks
        QTest::addColumn<int>("exportedLines"); // lines the export writes

        // An empty note with no room left on the sheet is left out.
        QTest::newRow("empty note at the end") << QString() << false << 0 << 1;
        // Typed into, it goes on on the next sheet.
        QTest::newRow("note with a text") << QStringLiteral("Loose screw.") << false << 1 << 2;
        // Followed by a unit, the empty note goes onto the next sheet with it.
        QTest::newRow("empty note before a unit") << QString() << true << 1 << 3;
    }

    void emptyCellsTakeNoSheetOfTheirOwn()
    {
        QFETCH(QString, note);
        QFETCH(bool, followed);
        QFETCH(int, breaks);
        QFETCH(int, exportedLines);
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        ContentPageItemObj page;
        // A row down to 2944 units leaves 26 above the sheet's foot.
        QVERIFY(page.lineAt(0)->appendCell(new UnitCell(64, 47)));
        auto *cell = new NoteItem;
        QVERIFY(page.lineAt(1)->appendCell(cell));
        cell->setNote(note);
        if (followed)
            QVERIFY(page.lineAt(2)->appendCell(new UnitCell(64, 2)));
        QVERIFY(page.exportTo(writer.get()));
        const QList<ReportPageItemObj::SheetBreak> marks = page.sheetBreaks();
        QCOMPARE(marks.size(), breaks);
        const QList<ReportWriter::Line> &lines = writer->documentPages().begin()->second;
        QCOMPARE(lines.size(), exportedLines);
        if (breaks > 0)
            QCOMPARE(marks.first().line, cell->lineObj());
    }

    void coverExportLineHeights()
    {
        QTemporaryDir dir;
        auto writer = newWriter(dir);
        CoverPageItemObj cover;
        for (ReportLineItemObj *line : cover.lines()) {
            line->setMinimumHeight(500);
            line->setMaximumHeight(500);
        }
        cover.layout()->activate();
        QVERIFY(cover.exportTo(writer.get()));
        const QList<ReportWriter::Line> &lines = writer->documentPages().begin()->second;
        QCOMPARE(lines.size(), 4);
        // The rows start half the free 1470 units below the sheet's top:
        // the lead line takes that less the 200 page margin and its own
        // two 9-unit row margins.
        QVERIFY(qFuzzyCompare(lines[0].format->height, 5.17));
        QCOMPARE(lines[0].cells.size(), 1);
        const ReportWriter::Cell &lead = lines[0].cells[0];
        QCOMPARE(static_cast<const ReportWriter::TextContent &>(*lead.content).text, QString());
        QVERIFY(qFuzzyCompare(lead.format->gridSize.height(), 4.85));
        QCOMPARE(lead.format->alignment, 4);
        QCOMPARE(lead.format->font.pointSize(), 40);
        QCOMPARE(lead.format->font.family(), reportFontFamily());
        // Row 0 has the logo, row 1 the title, row 2 the cover table.
        QCOMPARE(lines[1].cells.size(), 1);
        QCOMPARE(lines[1].cells[0].content->type, 2);
        QCOMPARE(lines[2].cells.size(), 1);
        const ReportWriter::Cell &title = lines[2].cells[0];
        QCOMPARE(static_cast<const ReportWriter::TextContent &>(*title.content).text,
                 QStringLiteral("UNSYYxIqvVuFstZGm"));
        QCOMPARE(title.format->alignment, 4);
        QCOMPARE(qRound(title.format->font.pointSizeF()), 34); // the editor's 12 mm title
        auto *cell = cover.cellAt(1, 0);
        QCOMPARE(title.format->size, cell->entityGeometry().size() / 100);
        QVERIFY(qFuzzyCompare(lines[2].format->height, 4.82));
        QCOMPARE(lines[3].cells.size(), 1);
    }

    void thumbnails()
    {
        ContentPageItemObj content;
        CoverPageItemObj cover;
        SummaryPageItemObj summary;
        AppendixPageItemObj appendix;
        const QPixmap contentOut = content.thumbnail();
        QVERIFY(!contentOut.isNull());
        QCOMPARE(contentOut.toImage(), summary.thumbnail().toImage());
        QVERIFY(!cover.thumbnail().isNull());
        QVERIFY(!appendix.thumbnail().isNull());
        QVERIFY(cover.thumbnail().toImage() != contentOut.toImage());
        QVERIFY(content.render().isNull());

        ReportScene scene;
        auto *page = new ContentPageItemObj;
        scene.setPage(page);
        page->layout()->activate();
        const QPixmap shown = page->thumbnail();
        QCOMPARE(shown.size(), QSize(2100, 2970));
        QCOMPARE(shown.toImage().pixelColor(100, 100), QColor(Qt::white));
    }

    void unitChangesReachEveryCell()
    {
        ContentPageItemObj page;
        auto *a = new UnitCell(10);
        auto *b = new UnitCell(10);
        page.lineAt(0)->appendCell(a);
        page.lineAt(5)->appendCell(b);
        page.onTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
        page.onDistUnitChanged(InternationalSetting::Meter, InternationalSetting::Feet);
        for (UnitCell *cell : {a, b}) {
            QCOMPARE(cell->temps, (QList<QPair<int, int>>{{0, 2}}));
            QCOMPARE(cell->dists, (QList<QPair<int, int>>{{0, 1}}));
        }
    }

    void cellsGoBeforeThePageObservers()
    {
        std::vector<QString> log;
        LogObserver<ReportCellItem> cellObserver(&log, QStringLiteral("cell"));
        LogObserver<ContentPageItemObj> pageObserver(&log, QStringLiteral("page"));
        auto *page = new ContentPageItemObj;
        auto *cell = new UnitCell(4);
        page->lineAt(2)->appendCell(cell);
        cell->attach(&cellObserver);
        page->attach(&pageObserver);
        delete page;
        QCOMPARE(log, (std::vector<QString>{QStringLiteral("cell"), QStringLiteral("page")}));
    }

    void dragOverRowPlacesMarker()
    {
        DragFixture f;
        UnitCell *a = f.add(0, 20);
        UnitCell *b = f.add(0, 20);
        UnitCell *c = f.add(1, 10);
        QVERIFY(f.send(QEvent::GraphicsSceneDragEnter, c, QPointF(), &f.view));
        QCOMPARE(f.page->dragPosition(), QPointF(5, 6));
        // Right of row 0's cells: after the last cell.
        const QRectF row0 = f.page->lineAt(0)->sceneBoundingRect();
        QVERIFY(f.send(QEvent::GraphicsSceneDragMove, c, QPointF(1800, row0.center().y()), &f.view));
        PromptItem *marker = f.scene.insertionMarker();
        QCOMPARE(f.page->lineAt(0)->cellAt(2), marker);
        // Over cell b twice: just before b.
        QVERIFY(f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(b), &f.view));
        QVERIFY(f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(b), &f.view));
        QCOMPARE(f.page->lineAt(0)->indexOfCell(marker), 1);
        QCOMPARE(f.page->lineAt(0)->cells(), QList<ReportCellItem *>({a, b}));
        QCOMPARE(f.page->cellsOfType(-1).size(), 3);
        // An empty row puts the marker at its front.
        const QRectF row5 = f.page->lineAt(5)->sceneBoundingRect();
        QVERIFY(f.send(QEvent::GraphicsSceneDragMove, c, row5.center(), &f.view));
        QCOMPARE(f.page->lineAt(5)->cellAt(0), marker);
        QCOMPARE(f.page->lineAt(0)->indexOfCell(marker), -1);
        f.send(QEvent::GraphicsSceneDragLeave, c, row5.center(), &f.view);
        QVERIFY(!f.scene.hasInsertionMarker());
        QVERIFY(!f.page->lineAt(5)->cellAt(0));
    }

    void cellDragCarriesRowAndItem()
    {
        DragFixture f;
        UnitCell *a = f.add(3, 20);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setWidget(f.view.viewport());
        move.setButtons(Qt::LeftButton);
        move.setButtonDownScenePos(Qt::LeftButton, f.centreOf(a));
        move.setScenePos(f.centreOf(a) + QPointF(200, 0));
        f.scene.sendEvent(a, &move);
        // Without a screen the drag ends at once; its object waits for deletion.
        QDrag *drag = f.view.viewport()->findChild<QDrag *>();
        QVERIFY(drag);
        const QMimeData *mime = drag->mimeData();
        QCOMPARE(mime->data(QStringLiteral("application/x-Marlinet-report-cell")).toHex(), QByteArray("00000003"));
        QDataStream stream(mime->data(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType())));
        GrahphicsItemMimeStruct payload;
        stream >> payload;
        QCOMPARE(payload.itemAddress, quint64(reinterpret_cast<quintptr>(static_cast<QGraphicsItem *>(a))));
        QCOMPARE(payload.pressScenePos, f.centreOf(a));
        QVERIFY(!a->isDragging());
    }

    void dropMovesCell()
    {
        DragFixture f;
        UnitCell *a = f.add(0, 20);
        UnitCell *b = f.add(0, 20);
        UnitCell *c = f.add(1, 10);
        f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(b), &f.view);
        f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(b), &f.view);
        QVERIFY(f.send(QEvent::GraphicsSceneDrop, c, f.centreOf(b), &f.view));
        QVERIFY(!f.scene.hasInsertionMarker());
        QCOMPARE(f.page->lineAt(0)->cells(), QList<ReportCellItem *>({a, c, b}));
        QVERIFY(f.page->lineAt(1)->cells().isEmpty());
    }

    void dropWithoutRoomChangesNothing()
    {
        DragFixture f;
        UnitCell *a = f.add(15, 40);
        UnitCell *b = f.add(15, 24);
        UnitCell *c = f.add(14, 30);
        f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(a), &f.view);
        QVERIFY(!f.send(QEvent::GraphicsSceneDrop, c, f.centreOf(a), &f.view));
        QCOMPARE(f.page->lineAt(15)->cells(), QList<ReportCellItem *>({a, b}));
        QCOMPARE(f.page->lineAt(14)->cells(), QList<ReportCellItem *>({c}));
        QVERIFY(!f.scene.hasInsertionMarker());
    }

    // A drop that pushes cells on into a row of their own, below the page's
    // bottom margin, leaves every row as it was; without that last cell in
    // the way the same drop goes through.
    void dropBelowThePageBottomIsRefused()
    {
        DragFixture f;
        UnitCell *a = f.add(0, 32, 12);
        UnitCell *b = f.add(0, 32, 12);
        UnitCell *d = f.add(1, 64, 12);
        UnitCell *c = f.add(2, 16, 12);
        UnitCell *e = f.add(2, 48, 12);
        // Three rows of 12 units fit; C before A pushes B, D and E on, and E
        // would open a fourth.
        f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(a), &f.view);
        QVERIFY(!f.send(QEvent::GraphicsSceneDrop, c, f.centreOf(a), &f.view));
        QCOMPARE(f.page->lineAt(0)->cells(), QList<ReportCellItem *>({a, b}));
        QCOMPARE(f.page->lineAt(1)->cells(), QList<ReportCellItem *>({d}));
        QCOMPARE(f.page->lineAt(2)->cells(), QList<ReportCellItem *>({c, e}));

        f.page->deleteCell(e);
        f.send(QEvent::GraphicsSceneDragMove, c, f.centreOf(a), &f.view);
        QVERIFY(f.send(QEvent::GraphicsSceneDrop, c, f.centreOf(a), &f.view));
        QCOMPARE(f.page->lineAt(0)->cells(), QList<ReportCellItem *>({c, a}));
        QCOMPARE(f.page->lineAt(1)->cells(), QList<ReportCellItem *>({b}));
        QCOMPARE(f.page->lineAt(2)->cells(), QList<ReportCellItem *>({d}));
        QVERIFY(f.page->lineAt(2)->geometry().bottom() <= ReportPageItemObj::PageHeight - ReportPageItemObj::Margin);
    }

    void foreignDropsAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("no source: another program") << 0;
        QTest::newRow("address of no item in the scene") << 1;
        QTest::newRow("not a report cell") << 2;
        QTest::newRow("the insertion marker") << 3;
    }

    void foreignDropsAreRefused()
    {
        QFETCH(int, kind);
        DragFixture f;
        UnitCell *a = f.add(0, 20);
        UnitCell *c = f.add(1, 10);
        UnitCell outside(5);
        const QGraphicsItem *item = c;
        QWidget *source = &f.view;
        if (kind == 0)
            source = nullptr;
        else if (kind == 1)
            item = &outside;
        else if (kind == 2)
            item = f.page->lineAt(1);
        QPointF target = f.centreOf(a);
        if (kind == 3) {
            f.send(QEvent::GraphicsSceneDragMove, c, target, &f.view);
            item = f.scene.insertionMarker();
        }
        QVERIFY(!f.send(QEvent::GraphicsSceneDragMove, item, target, source));
        QVERIFY(!f.send(QEvent::GraphicsSceneDrop, item, target, source));
        QCOMPARE(f.page->lineAt(0)->cells(), QList<ReportCellItem *>({a}));
        QCOMPARE(f.page->lineAt(1)->cells(), QList<ReportCellItem *>({c}));
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
