// The content generators of the report cells, writing into a real writer.
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/PictureContentGenerator.h"
#include "app/report/output/RadioPictureContentGenerator.h"
#include "app/report/output/ReportWriter.h"
#include "app/report/output/TableContentGenerator.h"
#include "app/report/output/TextContentGenerator.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include "../model/ReportPageRows.h"
#include "ReportTestEnvironment.h"

#include <QFontMetricsF>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Draws nothing. It is there because the cell's constructor is handed a painter, so whatever a
// PictureCell contributes has to come from its pixmap and not from painting.
class PlainPainter : public RectAreaEntity
{
public:
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// A picture-like cell of any type number that offers a coloured picture.
class PictureCell : public ReportCellItem, public OutputPixmap
{
public:
    // The rectangle is in page units of 0.1 mm, so a size of 400 by 300 is a cell of 4 by 3 cm. It
    // is set in the constructor's body, after m_type has its value, so a type() call made from
    // there on returns the requested number.
    PictureCell(int type, const QSizeF &size)
        : ReportCellItem(1, 1, 4, new PictureContentGenerator, new PlainPainter)
        , m_type(type)
    {
        setItemRect(QRectF(QPointF(0, 0), size), true);
    }
    int type() const override { return m_type; }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
    QPixmap outputPixmap() override
    {
        // One solid colour lets a test compare a single pixel, whichever it is. The 40 by 30
        // pixels have the 4:3 shape of the 400 by 300 cells the tests use.
        QPixmap pixmap(40, 30);
        pixmap.fill(Qt::red);
        return pixmap;
    }
    QPixmap outputPixmapOrPlaceholder() override { return outputPixmap(); }

private:
    int m_type;
};

class TestTable : public TableUnitItem
{
public:
    TestTable(int rows, int columns)
        : TableUnitItem(rows, columns)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
    // Declaring this overload hides the base class's other update() overloads by C++ name lookup;
    // the using declaration below brings them back for callers that hold a TestTable.
    void update(ISubject<RadiometricCellItem> *) override {}
    using TableUnitItem::update;
};

// Records what the generators hand to addResource.
class RecordingWriter : public ReportWriter
{
public:
    explicit RecordingWriter(const QString &path)
        : ReportWriter(path)
    {
    }
    // The real writer runs first, because the URL to record is the one it hands out. The three
    // lists grow together, so one index means the same call in urls, sizes and images.
    QUrl addResource(const QSizeF &sizeCm, const QImage &image) override
    {
        const QUrl url = ReportWriter::addResource(sizeCm, image);
        urls.append(url);
        sizes.append(sizeCm);
        images.append(image);
        return url;
    }
    // Picks the last cell of the last line on the last page. It does not check that the cell is
    // the only one, and last() needs a non-empty list, so call it only after a generator has added
    // something; compare cellCount() with 1 where uniqueness matters.
    const ReportWriter::Cell &onlyCell() const
    {
        const QList<Line> &lines = documentPages().rbegin()->second;
        return lines.last().cells.last();
    }
    // Counts cells and not lines, so the empty page and line that init() opens still give 0. Tests
    // rely on this to show that a refused call left nothing behind.
    int cellCount() const
    {
        int count = 0;
        for (const auto &page : documentPages())
            for (const Line &line : page.second)
                count += line.cells.size();
        return count;
    }
    QList<QUrl> urls;
    QList<QSizeF> sizes;
    QList<QImage> images;
};

struct Page
{
    // Builds the smallest page a cell can stand on: a widget in a scene with one report row. The
    // scene takes ownership of the widget through addItem(), which is why nothing here deletes it.
    Page()
    {
        widget = new QGraphicsWidget;
        scene.addItem(widget);
        line = addReportRows(widget, 1).first();
    }
    QGraphicsScene scene;
    QGraphicsWidget *widget;
    ReportLineItemObj *line;
};

// The cast is unchecked, so T must be the content type that the cell's generator stored. Where the
// kind is itself under test, compare content->type first.
template <class T> const T &contentOf(const ReportWriter::Cell &cell)
{
    return *static_cast<const T *>(cell.content.get());
}

} // namespace

class TestReportGenerators : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Without a usable temporary directory there is nowhere to
    // write the PDFs, and a failure here makes Qt Test skip the test functions.
    void initTestCase()
    {
        m_env = new ReportTestEnvironment;
        QVERIFY(m_dir.isValid());
    }

    // The environment is deleted here, while the application object made by QTEST_MAIN still
    // exists, and not in a destructor of the test class.
    void cleanupTestCase() { delete m_env; }

    // Qt Test calls this before each test function and again for each data row, so no row sees
    // another's cells. The page and line are opened here because generators refuse a writer that
    // has no line, as writerWithoutLineRefuses() shows.
    void init()
    {
        m_writer = std::make_unique<RecordingWriter>(m_dir.filePath(QStringLiteral("report.pdf")));
        m_writer->newPage();
        m_writer->newLine(ReportWriter::LineFormat());
    }

    // Pictures can still be rendering on the pool when a test returns, also when it returns early
    // from a failed check. The wait comes before the writer is destroyed, so that no job is left
    // running for a writer that is gone.
    void cleanup()
    {
        m_writer->waitForGenerateFinished();
        m_writer.reset();
    }

    // A missing writer or a missing cell must be refused with false, for each of the four
    // generators, and must leave neither a cell nor a picture in the writer.
    void nothingWithoutWriterOrCell()
    {
        PictureCell picture(0x10109, QSizeF(400, 300));
        TestTable table(1, 1);
        TextUnitItem text(10, 2, 4);
        RadiometricCellItem radiometric(32, 9);
        QList<QPair<DocContentGenerator *, ReportCellItem *>> pairs{
            {picture.contentGenerator(), &picture},
            {table.contentGenerator(), &table},
            {text.contentGenerator(), &text},
            {radiometric.contentGenerator(), &radiometric}};
        for (const auto &pair : pairs) {
            QVERIFY(pair.first);
            // The writer is null here and the cell is valid; the next line turns it round, so each
            // of the two checks in a generator is tested on its own.
            QVERIFY(!pair.first->generateContent(nullptr, pair.second));
            QVERIFY(!pair.first->generateContent(m_writer.get(), nullptr));
        }
        QCOMPARE(m_writer->cellCount(), 0);
        QVERIFY(m_writer->urls.isEmpty());
    }

    void generatorsOfTheCellKinds()
    {
        TestTable table(1, 1);
        TextUnitItem text(10, 2, 4);
        RadiometricCellItem radiometric(32, 9);
        QVERIFY(qobject_cast<TableContentGenerator *>(table.contentGenerator()));
        QVERIFY(qobject_cast<TextContentGenerator *>(text.contentGenerator()));
        QVERIFY(qobject_cast<RadioPictureContentGenerator *>(radiometric.contentGenerator()));
        // With no QObject parent the generator is not deleted through Qt's object tree, so its
        // lifetime does not hang on some other QObject.
        QVERIFY(!table.contentGenerator()->parent());
    }

    // The type number alone decides the outcome, since the same PictureCell offers the same red
    // picture in each row. The colour bar is the one type here whose picture must not reach the
    // writer.
    void pictureCells_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withImage");
        QTest::newRow("logo") << 0x10109 << true;
        QTest::newRow("picture") << 0x10108 << true;
        QTest::newRow("picture 2") << 0x10119 << true;
        QTest::newRow("curve chart") << 0x1010d << true;
        QTest::newRow("histogram") << 0x10107 << true;
        QTest::newRow("radiometric number") << 0x10103 << true;
        QTest::newRow("colour bar") << 0x10104 << false;
    }

    void pictureCells()
    {
        QFETCH(int, type);
        QFETCH(bool, withImage);
        PictureCell cell(type, QSizeF(400, 300));
        QVERIFY(cell.contentGenerator()->generateContent(m_writer.get(), &cell));
        QCOMPARE(m_writer->cellCount(), 1);
        const ReportWriter::Cell &added = m_writer->onlyCell();
        QCOMPARE(added.content->type, int(ReportWriter::Image));
        // Page units divided by 100 are centimetres: 400 by 300 becomes 4 by 3. The alignment 1 is
        // Qt::AlignLeft, and a grid size of -1 by -1 is what an unset QSizeF holds.
        QCOMPARE(added.format->size, QSizeF(4, 3));
        QCOMPARE(added.format->alignment, 1);
        QCOMPARE(added.format->gridSize, QSizeF(-1, -1));
        const QUrl url = contentOf<ReportWriter::ImageContent>(added).url;
        // With a picture there is exactly one addResource() call, and the cell must refer to the
        // URL that call returned. Without one the cell is added all the same, as image content
        // with an empty URL, so it keeps its room on the line.
        if (withImage) {
            QCOMPARE(m_writer->urls.size(), 1);
            QCOMPARE(url, m_writer->urls.first());
            QCOMPARE(m_writer->sizes.first(), QSizeF(4, 3));
            QCOMPARE(m_writer->images.first().pixelColor(5, 5), QColor(Qt::red));
        } else {
            QVERIFY(m_writer->urls.isEmpty());
            QVERIFY(url.isEmpty());
        }
    }

    // A cell with nothing to show prints nothing: a picture cell without a
    // picture, a thermal cell without its picture (colour bar included) and
    // a chart without data leave their room blank, where the editor shows
    // its placeholder. The rendered sheet is blank paper.
    void emptyCellsPrintNothing()
    {
        if (!haveTool(QStringLiteral("pdftoppm")))
            QSKIP("pdftoppm is not installed (poppler-utils)");
        // The cells are held here until the function ends, so they outlive the writing and closing
        // of the document below.
        std::vector<std::unique_ptr<ReportCellItem>> cells;
        cells.push_back(std::make_unique<PictureUnitItem>(16, 5));
        cells.push_back(std::make_unique<PictureUnitItemV2>(16, 5));
        cells.push_back(std::make_unique<RadiometricCellItem>(32, 9));
        cells.push_back(std::make_unique<HistogramChartItem>(32, 8));
        for (const std::unique_ptr<ReportCellItem> &cell : cells) {
            // imageJobOf() returns a callable, which is run at once on this thread. The result
            // must have a transparent corner pixel, so a placeholder that fills its background
            // would be caught. The radiometric cell is exempt from this check and is judged by the
            // rendered sheet alone.
            const QImage image = PictureContentGenerator::imageJobOf(cell.get())();
            if (cell->type() != RadiometricCellItem::Type)
                QVERIFY2(image.hasAlphaChannel() && image.pixelColor(0, 0).alpha() == 0, qPrintable(QString::number(cell->type())));
            QVERIFY(cell->contentGenerator()->generateContent(m_writer.get(), cell.get()));
        }
        // Each step has to succeed before the next, and the file is closed before an outside tool
        // opens it. The other tests that read the PDF back follow the same order.
        QVERIFY(m_writer->write());
        QVERIFY(m_writer->writeDocument());
        QVERIFY(m_writer->close(true));
        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        const QString prefix = m_dir.filePath(QStringLiteral("empty"));
        // Only page 1 is rendered, at a coarse 40 dpi. With -singlefile the tool adds no page
        // number, so the result is exactly the prefix plus .png. A null result from runTool()
        // counts as failure.
        QVERIFY(!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                                      QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                      QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix})
                     .isNull());
        const QImage sheet = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!sheet.isNull());
        // White is 255, and a pixel counts as marked below 250: a grey of 250 still passes as
        // paper, 249 does not. The conversion to RGB32 above gives pixel() plain colours to read.
        int marked = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x)
                marked += qGray(sheet.pixel(x, y)) < 250;
        }
        QCOMPARE(marked, 0);
    }

    // A table's words take in the PDF the width they take on the editor's
    // page: measured with the font the editor paints the cell with, page
    // units turned into points.
    void tableWordsKeepTheEditorsWidth_data()
    {
        QTest::addColumn<bool>("title");
        QTest::newRow("cells") << false;
        QTest::newRow("title") << true;
    }

    void tableWordsKeepTheEditorsWidth()
    {
        QFETCH(bool, title);
        if (!haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        // The words differ from one another because they are looked up in the PDF by exact text.
        // The first two form the title, the last two fill the cells.
        const QStringList words{QStringLiteral("Testing"), QStringLiteral("conditions"), QStringLiteral("Ambient"),
                                QStringLiteral("temperature")};
        TestTable table(2, 2);
        table.setItemRect(QRectF(0, 0, 1800, 232), true);
        table.setTitleText(words.mid(0, 2).join(QLatin1Char(' ')));
        table.setCellData(0, 0, words.at(2), 0);
        table.setCellData(0, 1, words.at(3), 0);
        QVERIFY(table.isTitleVisible());
        auto *cell = dynamic_cast<TableTextCellItem *>(table.grid()->cellAt(0, 0));
        QVERIFY(cell && table.grid()->titleCell());
        // The title has a cell and a font of its own, so each data row measures only the words set
        // in the font it has picked.
        const QFont font = title ? table.grid()->titleCell()->font() : cell->font();
        const QStringList measured = title ? words.mid(0, 2) : words.mid(2);

        QVERIFY(table.contentGenerator()->generateContent(m_writer.get(), &table));
        QVERIFY(m_writer->write());
        QVERIFY(m_writer->writeDocument());
        QVERIFY(m_writer->close(true));
        const QList<PdfWord> found = pdfPageWords(m_dir.filePath(QStringLiteral("report.pdf")), 1);
        // The advance is measured in page units. There are 254 of them to an inch and 72 points to
        // an inch, so a word 300 units wide should take about 85 points.
        const QFontMetricsF metrics(font);
        for (const QString &word : measured) {
            const auto it = std::find_if(found.cbegin(), found.cend(),
                                         [&word](const PdfWord &in) { return in.text == word; });
            QVERIFY2(it != found.cend(), qPrintable(word));
            // Page units of 0.1 mm to points.
            const double editor = metrics.horizontalAdvance(word) * 72.0 / 254.0;
            const double pdf = it->box.width();
            qInfo("\"%s\": %.2f pt in the PDF, %.2f pt on the editor's page", qPrintable(word), pdf, editor);
            // The allowance is relative, 2.5 percent of the editor's width: a word of 80 points
            // may differ by 2 points.
            QVERIFY2(std::abs(pdf - editor) <= 0.025 * editor,
                     qPrintable(QStringLiteral("\"%1\": %2 pt in the PDF, %3 pt on the editor's page")
                                    .arg(word)
                                    .arg(pdf, 0, 'f', 2)
                                    .arg(editor, 0, 'f', 2)));
        }
    }

    // The rows differ only in the vertical flag; the horizontal one stays left. The flags go
    // through int because that is the type of the column and of setTextAlignment().
    void wrappedRowKeepsItsNeighboursPlace_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("top") << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("middle") << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("foot") << int(Qt::AlignLeft | Qt::AlignBottom);
    }

    // A label wraps over several lines and its row grows: the one-line
    // value beside it stands where the editor paints it, at the row's top,
    // middle or foot as the table's alignment says, level with the label's
    // first line, the middle of its lines or its last line.
    void wrappedRowKeepsItsNeighboursPlace()
    {
        QFETCH(int, alignment);
        if (!haveTool(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        TestTable table(1, 2);
        // The narrow width is what forces the label to wrap. On a single line, top, middle and
        // foot would fall together and the three rows would prove nothing.
        table.setItemRect(QRectF(0, 0, 520, 116), true);
        table.setTextAlignment(alignment);
        table.setCellData(0, 0, QStringLiteral("Ambient temperature around the housing"), 0);
        table.setCellData(0, 1, QStringLiteral("Neighbour"), 0);
        auto *label = dynamic_cast<TableTextCellItem *>(table.grid()->cellAt(0, 0));
        auto *value = dynamic_cast<TableTextCellItem *>(table.grid()->cellAt(0, 1));
        QVERIFY(label && value);
        // The editor's row holds the label's lines; the value's cell is as high.
        QVERIFY2(label->boundingRect().height() > 2.5 * value->textBoundingRect().height() - 8,
                 "the label does not wrap over three lines");

        QVERIFY(table.contentGenerator()->generateContent(m_writer.get(), &table));
        QVERIFY(m_writer->write());
        QVERIFY(m_writer->writeDocument());
        QVERIFY(m_writer->close(true));
        const QList<PdfWord> found = pdfPageWords(m_dir.filePath(QStringLiteral("report.pdf")), 1);
        // Gives the word's top edge in points, growing down the page, or -1 when the word is not
        // found. The three results are checked for that before any arithmetic uses them.
        auto topOf = [&found](const QString &word) {
            const auto it = std::find_if(found.cbegin(), found.cend(),
                                         [&word](const PdfWord &in) { return in.text == word; });
            return it == found.cend() ? -1.0 : it->box.top();
        };
        const double first = topOf(QStringLiteral("Ambient"));
        const double last = topOf(QStringLiteral("housing"));
        const double neighbour = topOf(QStringLiteral("Neighbour"));
        QStringList seen;
        for (const PdfWord &word : found)
            seen << word.text;
        QVERIFY2(first >= 0 && last >= 0 && neighbour >= 0, qPrintable(seen.join(QLatin1Char(' '))));
        // Words on one line share nearly the same top, so a gap of more than 10 points shows that
        // the label's last word stands on a later line.
        QVERIFY2(last > first + 10, "the label is not wrapped in the PDF");
        // Top alignment keeps this starting value. With the label's first line at 100 points and
        // its last at 130, the value is expected at 100 for top, 115 for middle and 130 for foot,
        // within one point.
        double expected = first;
        if (alignment & Qt::AlignVCenter)
            expected = (first + last) / 2;
        else if (alignment & Qt::AlignBottom)
            expected = last;
        QVERIFY2(std::abs(neighbour - expected) < 1.0,
                 qPrintable(QStringLiteral("the value stands at %1 pt, the editor sets it at %2 pt "
                                           "(label lines at %3 and %4 pt)")
                                .arg(neighbour).arg(expected).arg(first).arg(last)));
    }

    // A chart is drawn in the PDF at its cell's size: its picture has the
    // cell's aspect ratio, so it is as dense across as down (pdfimages'
    // x-ppi and y-ppi agree) and its texts are not stretched.
    void chartKeepsItsCellsAspect_data()
    {
        QTest::addColumn<QSizeF>("cell");
        QTest::newRow("half a row") << QSizeF(832, 580);
        QTest::newRow("resized") << QSizeF(520, 348);
        QTest::newRow("wide and low") << QSizeF(1200, 400);
    }

    void chartKeepsItsCellsAspect()
    {
        QFETCH(QSizeF, cell);
        if (!haveTool(QStringLiteral("pdfimages")))
            QSKIP("pdfimages is not installed (poppler-utils)");
        HistogramChartItem chart(32, 10);
        // The chart needs values, since one without data prints nothing and there would be no
        // picture to measure.
        chart.setValues({20.5, 21, 22.5, 23, 24, 30});
        chart.setItemRect(QRectF(QPointF(0, 0), cell), true);
        QVERIFY(chart.contentGenerator()->generateContent(m_writer.get(), &chart));
        QVERIFY(m_writer->write());
        QVERIFY(m_writer->writeDocument());
        QVERIFY(m_writer->close(true));
        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        const QString list = QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
        int images = 0;
        // The first two rows of the listing are the column heads and a rule, so they are skipped.
        // In the rows that follow, field 2 is the kind, and fields 12 and 13 are the densities
        // across and down. Rows of another kind, such as a transparency mask, are passed over.
        for (const QString &row : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
            const QStringList fields = row.simplified().split(QLatin1Char(' '));
            if (fields.size() < 14 || fields.at(2) != QLatin1String("image"))
                continue;
            ++images;
            const int xPpi = fields.at(12).toInt();
            const int yPpi = fields.at(13).toInt();
            // The densities are listed as whole numbers, so a difference of 1 is put down to
            // rounding.
            QVERIFY2(xPpi > 0 && std::abs(xPpi - yPpi) <= 1, qPrintable(list));
        }
        // Without this count, a listing with no picture at all would pass, because the loop would
        // have compared nothing.
        QVERIFY2(images == 1, qPrintable(list));
    }

    void radiometricCell_data()
    {
        QTest::addColumn<bool>("barShown");
        QTest::newRow("colour bar shown") << true;
        QTest::newRow("colour bar hidden") << false;
    }

    void radiometricCell()
    {
        QFETCH(bool, barShown);
        RadiometricCellItem cell(32, 9);
        cell.setItemRect(QRectF(0, 0, 1200, 900), true);
        // The bar stands directly to the right of the 1200-unit picture and is 120 wide. Together
        // they make 1320 by 900 units, the 13.2 by 9 cm expected below.
        cell.colorBarItem()->setItemRect(QRectF(1200, 0, 120, 900), true);
        cell.setColorBarVisible(barShown);
        QVERIFY(cell.contentGenerator()->generateContent(m_writer.get(), &cell));
        const ReportWriter::Cell &added = m_writer->onlyCell();
        // The export image carries the colour bar's width, shown or not.
        QCOMPARE(added.format->size, QSizeF(13.2, 9));
        // The picture is rendered on the pool; the writer has its size now.
        const QUrl url = contentOf<ReportWriter::ImageContent>(added).url;
        // These checks do not wait for the rendering. The URL must already be known to the writer,
        // with the pixel size that follows from the centimetres, as soon as generateContent()
        // returns.
        QVERIFY(m_writer->isRecorded(url));
        QCOMPARE(m_writer->pixelSize(url), ReportWriter::pixelSizeOfCm(QSizeF(13.2, 9)));

        // Only the radiometric cell itself.
        PictureCell other(0x10109, QSizeF(400, 300));
        // The generator must turn down a cell of another class even though that cell has a picture
        // to offer, and the count stays at the one cell added before.
        QVERIFY(!cell.contentGenerator()->generateContent(m_writer.get(), &other));
        QCOMPARE(m_writer->cellCount(), 1);
    }

    // The alignments hold one entry for each of the 2 * 3 = 6 cells, and one more for the title
    // when it is shown, which makes 7.
    void tables_data()
    {
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<int>("alignments");
        QTest::newRow("with title") << true << 7;
        QTest::newRow("without title") << false << 6;
    }

    void tables()
    {
        QFETCH(bool, titleShown);
        QFETCH(int, alignments);
        TestTable table(2, 3);
        table.setTitleText(QStringLiteral("Rules"));
        // The value 4 is Qt::AlignHCenter for the whole table. Further down a single cell, row 1
        // and column 2, gets 2, Qt::AlignRight, to show that a cell's own alignment wins.
        table.setTextAlignment(4);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                table.setCellData(r, c, QStringLiteral("%1%2").arg(r).arg(c), TableUnitItem::DisplayTextRole);
        table.setCellData(1, 2, 2, TableUnitItem::AlignmentRole);
        // The title's text stays set in both rows and only its visibility changes, so an empty
        // title in the content comes from hiding it and not from a missing text.
        table.setTitleVisible(titleShown);

        QVERIFY(table.contentGenerator()->generateContent(m_writer.get(), &table));
        const ReportWriter::Cell &added = m_writer->onlyCell();
        const auto &content = contentOf<ReportWriter::TableContent>(added);
        QCOMPARE(content.type, int(ReportWriter::Table));
        QCOMPARE(content.rows, 2);
        QCOMPARE(content.columns, 3);
        QCOMPARE(content.title, titleShown ? QStringLiteral("Rules") : QString());
        // The cells come out row by row, so the text "12" of row 1, column 2 is last. That is also
        // why the last alignment must be the 2 set on that cell, while the first is still the
        // table's 4.
        QCOMPARE(content.cells, QStringList({"00", "01", "02", "10", "11", "12"}));
        QCOMPARE(content.alignments.size(), alignments);
        QCOMPARE(content.alignments.last(), 2);
        QCOMPARE(content.alignments.first(), 4);
        QCOMPARE(added.format->size, table.entityGeometry().size() / 100);
        // The editor's table text size.
        QVERIFY(qAbs(added.format->font.pointSizeF() - 10.5) < 0.05);
        QVERIFY(m_writer->urls.isEmpty());

        TextUnitItem text(10, 2, 4);
        // A text cell is no table: the generator refuses it and the writer keeps its one cell.
        QVERIFY(!table.contentGenerator()->generateContent(m_writer.get(), &text));
        QCOMPARE(m_writer->cellCount(), 1);
    }

    // Alignments are Qt's flag values: 1 left, 2 right, 4 centred. The 0 stands for justified,
    // which the cell reports as no flag of its own.
    void textCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::newRow("right") << QStringLiteral("Remarks") << 2;
        QTest::newRow("empty, centred") << QString() << 4;
        QTest::newRow("justified") << QStringLiteral("Block") << 0;
        QTest::newRow("wrapped, left")
            << QStringLiteral("Window frame, office 1.07 - thermal bridge at the lower corner") << 1;
    }

    void textCells()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        Page page;
        auto *cell = new TextUnitItem(20, 3, 4);
        // The cell has to stand on a page's line before it is generated;
        // textCellOffPageAddsNothing() shows the refusal otherwise.
        page.line->appendCell(cell);
        cell->setText(text);
        if (alignment) {
            cell->setTextAlignment(alignment);
        } else {
            // Justification is set on the document itself, past setTextAlignment(). The option is
            // read, changed and set back so that its other settings are kept.
            QTextOption option = cell->textItem()->document()->defaultTextOption();
            option.setAlignment(Qt::AlignJustify);
            cell->textItem()->document()->setDefaultTextOption(option);
        }
        QCOMPARE(cell->textAlignment(), alignment);

        QVERIFY(cell->contentGenerator()->generateContent(m_writer.get(), cell));
        const ReportWriter::Cell &added = m_writer->onlyCell();
        QCOMPARE(contentOf<ReportWriter::TextContent>(added).text, text);
        // The editor's 120-unit (12 mm) text: 34 points, not a size of its own.
        QCOMPARE(qRound(added.format->font.pointSizeF()), 34);
        QCOMPARE(added.format->alignment, alignment);
        QCOMPARE(added.format->size, cell->entityGeometry().size() / 100);
        // One grid unit is 0.26 cm wide and 0.58 cm high, so a grid of 20 by 3 would come to 5.2
        // by 1.74 cm.
        QCOMPARE(added.format->gridSize, QSizeF(cell->gridSize().width() * 0.26, cell->gridSize().height() * 0.58));
        // The lines as the editor breaks and spaces them, 0.4 mm in from
        // the cell's edges.
        const auto &content = contentOf<ReportWriter::TextContent>(added);
        QCOMPARE(content.lines, cell->lines());
        // Blanks are left out of the comparison because a space at a line break may be dropped.
        // What it proves is that wrapping neither loses nor repeats other characters.
        QCOMPARE(content.lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
        QCOMPARE(content.linePitch, cell->linePitch() / 100);
        QVERIFY(content.linePitch > 1.3 && content.linePitch < 1.5);
        QCOMPARE(content.margin, 0.04);
        QCOMPARE(content.indent, 0.0);
        const QTextDocument *document = cell->textItem()->document();
        // Counts the lines in the document's own layout, as a check independent of the cell's
        // lines(). An empty text still has a block, yet its content must list no lines; its height
        // is nevertheless that of one line. At a pitch of 1.4 cm, one line gives (1.4 + 0.08) *
        // 100 = 148 units.
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        QCOMPARE(content.lines.size(), text.isEmpty() ? 0 : lines);
        // The text's height is its lines at that pitch and the margins.
        QVERIFY(qAbs(cell->entityGeometry().height() - (qMax(1, lines) * content.linePitch + 0.08) * 100) <= 1.0);
    }

    // The text cell is complete but stands on no report line, so the generator must return false
    // and leave the writer as it was.
    void textCellOffPageAddsNothing()
    {
        TextUnitItem cell(20, 3, 4);
        cell.setText(QStringLiteral("loose"));
        QVERIFY(!cell.contentGenerator()->generateContent(m_writer.get(), &cell));
        QCOMPARE(m_writer->cellCount(), 0);
    }

    // Goes through the writer's states in order: no page, a page without a line, then a line. Only
    // the last is accepted. It needs a writer of its own because init() has already opened a page
    // and a line on m_writer.
    void writerWithoutLineRefuses()
    {
        RecordingWriter empty(m_dir.filePath(QStringLiteral("empty.pdf")));
        TestTable table(1, 1);
        QVERIFY(!table.contentGenerator()->generateContent(&empty, &table));
        empty.newPage();
        QVERIFY(!table.contentGenerator()->generateContent(&empty, &table));
        empty.newLine(ReportWriter::LineFormat());
        QVERIFY(table.contentGenerator()->generateContent(&empty, &table));
    }

private:
    // A plain pointer, since its life is tied to initTestCase() and cleanupTestCase() and not to
    // this object.
    ReportTestEnvironment *m_env = nullptr;
    // Shared by the tests and removed with its files when the test object goes. Tests reuse the
    // name report.pdf in it, so a test must read its PDF before it returns.
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingWriter> m_writer;
};

// Supplies main() and the application object that fonts, pixmaps and the graphics scene need. The
// moc file is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestReportGenerators)
#include "tst_report_generators.moc"
