// The picture cells (older and newer kind) and the logo cell: what each
// picture kind shows with and without a link, their payloads and page round
// trips, and the user logo file in a temporary home.
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/shapeEntity/LogoItemEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PictureItemEntity.h"
#include "senv/svc/settings/UserDataRecord.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// The two sizes differ so that the tests can tell from an output's size alone which source it came
// from. A third source, the thermal image, is checked to differ from both in pictureKinds.
const QSize FileSize(30, 20);
const QSize VisibleSize(40, 30);

// A camera picture that is always in memory and carries a visible photo.
class ShownPicture : public HotPicTakedMaterial
{
public:
    // record() is static because it runs before the base class is constructed, when no member of
    // this object may be used yet.
    ShownPicture()
        : HotPicTakedMaterial(record())
    {
        setFileName("IR_0002.jpg");
    }
    bool isValid() const override { return true; }

private:
    // Starts from the plain camera fixture and adds the two blocks it needs here. The visible
    // photo stays an encoded JPEG, while the display image is stored as raw pixels.
    static HotPicTakedMaterialRecord record()
    {
        HotPicTakedMaterialRecord r = irFixtures::cameraRecord();
        const QByteArray jpeg = fixtures::plainJpeg(VisibleSize.width(), VisibleSize.height());
        r.visibleJpeg.kind = TakedDataBlock::FileBytes;
        r.visibleJpeg.width = quint16(VisibleSize.width());
        r.visibleJpeg.height = quint16(VisibleSize.height());
        r.visibleJpeg.bytes.assign(jpeg.begin(), jpeg.end());
        // A mid-grey display image in YUV 4:2:2, as the matched photo is kept.
        r.colorImage.kind = TakedDataBlock::DecodedImage;
        r.colorImage.width = quint16(irFixtures::width);
        r.colorImage.height = quint16(irFixtures::height);
        r.colorImage.formatBytes[0] = TakedDataBlock::TwoBytesPerPixel;
        // YUV 4:2:2 averages two bytes a pixel, hence width * height * 2. With 0x80 in every byte
        // the brightness is half and both colour parts are neutral, so the byte order does not
        // matter.
        r.colorImage.bytes.assign(std::size_t(irFixtures::width * irFixtures::height * 2), char(0x80));
        return r;
    }
};

// Returns the path so that a caller can write and use the file in one expression. An empty string
// means the save failed.
QString writeImage(const QString &path, const QImage &image, const char *format)
{
    return image.save(path, format) ? path : QString();
}

// The format keeps alpha, so Qt::transparent gives a see-through image. Callers that write a BMP
// convert the result to RGB32 first.
QImage solid(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A content page in a scene; row 0 may hold a radiometric cell with a picture.
struct PicturePage
{
    // The scene takes the page, and the page takes the cells. The picture stays with the fixture,
    // since the radiometric cell gets only a bare pointer to it.
    explicit PicturePage(bool withRadiometric)
    {
        page = new ContentPageItemObj;
        scene.addItem(page);
        if (withRadiometric) {
            radiometric = new RadiometricCellItem(32, 9);
            page->insertCell(radiometric, 0, 0);
            picture.reset(new ShownPicture);
            radiometric->setTakedMaterial(picture.get());
        }
    }
    // A deleted graphics item leaves its scene, so the scene does not delete the page a second
    // time.
    ~PicturePage()
    {
        // The page holds the cells; they go before the picture they show.
        delete page;
    }
    // The returned cell belongs to the page and must not be deleted or kept beyond the fixture.
    template <class Cell> Cell *addCell(int row)
    {
        auto *cell = new Cell(32, 9);
        page->insertCell(cell, -1, row);
        return cell;
    }

    QGraphicsScene scene;
    ContentPageItemObj *page = nullptr;
    RadiometricCellItem *radiometric = nullptr;
    // Declared last, so it would be the first member destroyed. Without the explicit delete in the
    // destructor, the radiometric cell would outlive the picture it points to.
    std::unique_ptr<ShownPicture> picture;
};

// The stream keeps its default version here, and pageRoundTrip reads with a default stream too.
// Both ends have to change together.
QByteArray pageBytes(ReportPageItemObj &page)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    page.save(stream);
    return bytes;
}

// Saves one cell without its page. The version is set to 0 by hand, and the expected bytes in
// pathOnlyInNewerKind are built with the same number, as the version decides how Qt types are laid
// out.
QByteArray payloadOf(ReportCellItem &cell)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(0);
    cell.save(stream);
    return bytes;
}

// Paints the shape directly, without going through the cell's own paint(). The translation puts
// the top left of the bounds at pixel (0, 0), and the black fill makes a pixel that was never
// painted differ from the white and grey grounds the tests expect.
QImage paintCell(ReportCellItem &cell)
{
    const QRectF bounds = cell.shapeEntity()->boundingRect();
    QImage image(bounds.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(-bounds.topLeft());
    cell.shapeEntity()->paint(&painter, nullptr, nullptr);
    return image;
}

} // namespace

// The slots share the temporary folder, one picture file and the user logo file on disk. Each slot
// writes the other files it needs, so slots do not depend on each other's order.
class TestReportPictureCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        m_file = writeImage(m_files.filePath(QStringLiteral("photo.bmp")),
                            solid(FileSize, Qt::green).convertToFormat(QImage::Format_RGB32), "BMP");
        QVERIFY(!m_file.isEmpty());
    }

    // Qt Test calls this before each test function and again before each data row, so a logo left
    // by one row cannot reach the next. The result is ignored because the file is often absent.
    void init() { QFile::remove(LogoItem::logoFile()); }

    // ---- picture kinds ----

    void pictureKinds_data()
    {
        // The rule behind the rows: on a page with a radiometric cell, a picture cell gives output
        // only when linked, even for an ordinary file. On a page without one, the file is given
        // whatever the kind.
        QTest::addColumn<bool>("withRadiometric");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shows");

        QTest::newRow("automatic, linked") << true << true << 0 << "thermal";
        QTest::newRow("automatic, unlinked") << true << false << 0 << "none";
        QTest::newRow("ordinary, linked") << true << true << 1 << "file";
        QTest::newRow("ordinary, unlinked") << true << false << 1 << "none";
        QTest::newRow("display image, linked") << true << true << 2 << "thermal";
        QTest::newRow("display image, unlinked") << true << false << 2 << "none";
        QTest::newRow("visible photo, linked") << true << true << 3 << "visible";
        QTest::newRow("visible photo, unlinked") << true << false << 3 << "none";
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("kind %d, page without radiometric cells", kind) << false << false << kind << "file";
    }

    void pictureKinds()
    {
        QFETCH(bool, withRadiometric);
        QFETCH(bool, linked);
        QFETCH(int, kind);
        QFETCH(QString, shows);

        PicturePage fixture(withRadiometric);
        auto *cell = fixture.addCell<PictureUnitItemV2>(1);
        // The order matters. The file is loaded while the kind is the ordinary one, then the link
        // is set, and only then the kind under test, so each row begins with a picture that the
        // switch must keep, replace or drop.
        cell->setPictureKind(PictureUnitItem::OrdinaryFile);
        cell->setPicturePath(m_file);
        QVERIFY(cell->hasPicture());
        if (linked)
            cell->setLinkedPic(fixture.radiometric);
        cell->setPictureKind(kind);

        // A default QSize is (-1, -1) and not valid. The word "none" matches no branch below and
        // so leaves it that way, which stands for no output.
        QSize expected;
        if (shows == QLatin1String("file")) {
            expected = FileSize;
        } else if (shows == QLatin1String("visible")) {
            expected = VisibleSize;
        } else if (shows == QLatin1String("thermal")) {
            QPixmap thermal;
            QVERIFY(fixture.radiometric->thermalImage(thermal));
            expected = thermal.size();
            // If the thermal image had the size of another source, the size comparison below would
            // pass for the wrong picture.
            QVERIFY(expected != FileSize && expected != VisibleSize);
        }
        const QPixmap output = cell->outputPixmap();
        QCOMPARE(output.isNull(), !expected.isValid());
        if (expected.isValid())
            QCOMPARE(output.size(), expected);
        // Exported, the picture keeps its proportions inside the cell's.
        const QPixmap exported = cell->outputPixmapOrPlaceholder();
        QCOMPARE(exported.isNull(), output.isNull());
        if (!output.isNull()) {
            const QSizeF area = cell->entityGeometry().size();
            // The 30 x 20 file has a ratio of 1.5, yet its export must have the ratio of the cell,
            // within 0.02 for rounding to whole pixels. As neither side may shrink, the picture
            // can only gain room around it, not lose any of itself.
            QVERIFY(qAbs(exported.width() / double(exported.height()) - area.width() / area.height()) < 0.02);
            QVERIFY(exported.width() >= output.width() && exported.height() >= output.height());
        }
        // A null pixmap has size (0, 0), so this also covers the rows without output.
        QCOMPARE(cell->cachedOutputPixmap().size(), output.size());
        // The painter holds a picture exactly when a linked kind found one,
        // or the file stays shown.
        if (linked)
            QCOMPARE(cell->hasPicture(), !output.isNull());
        // The path survives even in the unlinked row, where the output is null. What the cell
        // stores and what it gives out are separate.
        if (kind == PictureUnitItem::OrdinaryFile)
            QCOMPARE(cell->picturePath(), m_file);
    }

    // Switching to a linked kind without a link leaves the shown file in place, although
    // pictureKinds finds no output for the same state. This is why that test compares hasPicture()
    // with the output only for linked cells.
    void unlinkedDisplayKindChangesNothing()
    {
        PicturePage fixture(true);
        auto *cell = fixture.addCell<PictureUnitItemV2>(1);
        cell->setPictureKind(PictureUnitItem::OrdinaryFile);
        cell->setPicturePath(m_file);
        cell->setPictureKind(PictureUnitItem::ThermalImage);
        // The plain number is deliberate: the kind is written to saved pages as an integer, so the
        // value of the enumerator must not move.
        QCOMPARE(cell->pictureKind(), 2);
        QVERIFY(cell->hasPicture());
        QCOMPARE(cell->picturePath(), m_file);
    }

    void badPictureFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray(500, '\x7f');
        // A PNG header that claims 60000 x 60000 pixels and ends there.
        QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        // Taken at its word, the header asks for 3.6 billion pixels. The row expects the same
        // plain refusal as the garbage file.
        huge += QByteArray::fromHex("0000ea600000ea600806000000");
        QTest::newRow("huge claimed size") << huge;
    }

    void badPictureFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_files.filePath(QStringLiteral("bad.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk. Before that the cell could read a file that is still
        // empty.
        file.close();

        PicturePage fixture(false);
        auto *cell = fixture.addCell<PictureUnitItemV2>(1);
        // A good picture goes in first, so the checks show that a failed load clears the old
        // picture and its path instead of keeping them.
        cell->setPicturePath(m_file);
        cell->setPicturePath(path);
        QVERIFY(!cell->hasPicture());
        QVERIFY(cell->picturePath().isEmpty());
        QVERIFY(cell->outputPixmap().isNull());
        // The painter falls back to the grey ground and the placeholder.
        const QImage shown = paintCell(*cell);
        QCOMPARE(shown.pixelColor(2, 2), QColor(230, 230, 230));
        // The cell reports no output while its shape still hands out a pixmap, the placeholder.
        // Only the cell's answer tells whether there is a real picture.
        QVERIFY(cell->pictureEntity()->outputPixmap().width() > 0);
    }

    void linkedPictureFollowsItsCell()
    {
        PicturePage fixture(true);
        auto *cell = fixture.addCell<PictureUnitItem>(1);
        // Setting the link only marks the cell as needing a refresh. No picture is fetched yet,
        // and the kind is left at its default.
        cell->setLinkedPic(fixture.radiometric);
        QVERIFY(cell->refreshPending());
        QVERIFY(!cell->hasPicture());
        // The picture is taken at the next paint.
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        cell->paint(&painter, nullptr, nullptr);
        QVERIFY(!cell->refreshPending());
        QVERIFY(cell->hasPicture());

        // A change in the linked cell takes the same path as a new link: it raises the flag and
        // leaves the work to the next paint.
        cell->update(fixture.radiometric);
        QVERIFY(cell->refreshPending());

        // The radiometric cell is deleted while the picture cell still links to it. The link, the
        // picture and the path must all go, or the next paint would use a dead pointer.
        delete fixture.radiometric;
        fixture.radiometric = nullptr;
        QVERIFY(!cell->linkedPic());
        QVERIFY(!cell->hasPicture());
        QVERIFY(cell->picturePath().isEmpty());
    }

    void paintGround_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("empty") << false << QColor(230, 230, 230);
        QTest::newRow("with picture") << true << QColor(Qt::white);
    }

    void paintGround()
    {
        QFETCH(bool, withPicture);
        QFETCH(QColor, ground);
        // A picture that is transparent but for its middle shows the ground.
        QImage ring = solid(QSize(20, 20), Qt::transparent);
        ring.setPixelColor(10, 10, Qt::red);
        const QString path = writeImage(m_files.filePath(QStringLiteral("ring.png")), ring, "PNG");
        PicturePage fixture(false);
        auto *cell = fixture.addCell<PictureUnitItemV2>(1);
        if (withPicture)
            cell->setPicturePath(path);
        QCOMPARE(cell->pictureEntity()->cellHasPicture(), withPicture);
        QCOMPARE(paintCell(*cell).pixelColor(3, 3), ground);
    }

    // ---- payloads and page round trips ----

    void pathOnlyInNewerKind_data()
    {
        // Only one of the eight rows writes the path: the newer cell with the ordinary kind. The
        // older layout has no field for it, so writing one would shift everything that follows in
        // the stream.
        QTest::addColumn<bool>("newer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pathWritten");
        for (int kind = 0; kind < 4; ++kind) {
            QTest::addRow("older, kind %d", kind) << false << kind << false;
            QTest::addRow("newer, kind %d", kind) << true << kind << (kind == 1);
        }
    }

    void pathOnlyInNewerKind()
    {
        QFETCH(bool, newer);
        QFETCH(int, kind);
        QFETCH(bool, pathWritten);
        PicturePage fixture(true);
        // The two branches have different pointer types. The expression compiles because the newer
        // cell derives from the older one, which becomes the common type.
        PictureUnitItem *cell = newer ? fixture.addCell<PictureUnitItemV2>(1) : fixture.addCell<PictureUnitItem>(1);
        cell->setLinkedPic(fixture.radiometric);
        cell->setPictureKind(PictureUnitItem::OrdinaryFile);
        cell->setPicturePath(m_file);
        cell->setPictureKind(kind);
        if (kind == PictureUnitItem::OrdinaryFile)
            QCOMPARE(cell->picturePath(), m_file);

        QByteArray expected;
        {
            // The payload is spelled out field by field so that a change of order or width is
            // caught: two grid limits, the geometry, the kind, then the place of the linked cell.
            // That place is 0 and 0, since the fixture puts the radiometric cell first in row 0.
            QDataStream out(&expected, QIODevice::WriteOnly);
            out.setVersion(0);
            out << cell->maximumGridSize() << cell->minimumGridSize() << cell->entityGeometry() << qint32(kind)
                << qint32(0) << qint32(0);
            if (pathWritten)
                out << m_file;
        }
        QCOMPARE(payloadOf(*cell), expected);
    }

    void pageRoundTrip_data()
    {
        // A kind of -1 marks the logo row, which skips the picture steps. The codes are those
        // given to createCell().
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("showsFile");
        QTest::newRow("older, ordinary picture") << 8 << 1 << false;
        QTest::newRow("newer, ordinary picture") << 25 << 1 << true;
        QTest::newRow("older, visible photo") << 8 << 3 << false;
        QTest::newRow("newer, display image") << 25 << 2 << false;
        QTest::newRow("logo") << 9 << -1 << false;
    }

    void pageRoundTrip()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        QFETCH(bool, showsFile);

        PicturePage source(true);
        ReportCellItem *made = source.page->lineAt(2)->createCell(code);
        QVERIFY(made);
        QCOMPARE(made->itemTypeCode(), code);
        QCOMPARE(made->savedItemTypeCode(), code);
        // These values differ from the defaults, such as the 64 x 64 maximum seen in
        // brokenLinkKeepsTheRowInStep. A loader that skipped the fields would therefore be
        // noticed.
        made->setMaximumGridSize(50, 40);
        made->setMinimumGridSize(2, 2);
        made->setItemRect(QRectF(made->entityGeometry().topLeft(), QSizeF(400, 150)));
        if (kind >= 0) {
            // The cast holds because a kind of 0 or more comes only with codes 8 and 25, and both
            // make a PictureUnitItem.
            auto *picture = static_cast<PictureUnitItem *>(made);
            picture->setLinkedPic(source.radiometric);
            picture->setPictureKind(PictureUnitItem::OrdinaryFile);
            picture->setPicturePath(m_file);
            picture->setPictureKind(kind);
        }
        const QByteArray bytes = pageBytes(*source.page);

        PicturePage target(false);
        // Whatever the new page starts with is removed, so the counts below come from the loaded
        // bytes alone.
        target.page->clearCells();
        {
            QDataStream in(bytes);
            target.page->load(in);
            QCOMPARE(in.status(), QDataStream::Ok);
        }
        QCOMPARE(target.page->radiometricCells().size(), 1);
        ReportLineItemObj *row = target.page->lineAt(2);
        QCOMPARE(row->cells().size(), 1);
        ReportCellItem *loaded = row->cells().first();
        QCOMPARE(loaded->itemTypeCode(), code);
        QCOMPARE(loaded->maximumGridSize(), QSize(50, 40));
        QCOMPARE(loaded->minimumGridSize(), QSize(2, 2));
        QCOMPARE(loaded->entityGeometry().size(), QSizeF(400, 150));
        if (kind >= 0) {
            auto *picture = static_cast<PictureUnitItem *>(loaded);
            QCOMPARE(picture->pictureKind(), kind);
            // The link must point to the radiometric cell of the target page. It is stored as a
            // position, so it can be found again in another page.
            QCOMPARE(picture->linkedPic(), static_cast<RadiometricCellItem *>(target.page->radiometricCells().first()));
            // Only the newer cell with the ordinary kind gets its file back. The older one returns
            // with its kind but without a path.
            QCOMPARE(picture->picturePath(), showsFile ? m_file : QString());
        }
        // Saved again, the page gives the same bytes.
        QCOMPARE(pageBytes(*target.page), bytes);
    }

    void brokenLinkKeepsTheRowInStep()
    {
        PicturePage source(false);
        // This cell is here so that the row's structure describes two cells. Its payload is
        // written by hand below, because a saved cell could not hold a link to a cell that does
        // not exist.
        source.addCell<PictureUnitItemV2>(2);
        auto *second = new TextUnitItem(10, 3, 4);
        second->setText(QStringLiteral("after"));
        source.page->insertCell(second, -1, 2);
        // The stored link names row 0, index 0, where the target has nothing.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            source.page->lineAt(2)->writeStructure(out);
            out << qint32(0x80000001);
            out << QSize(20, 20) << QSize(2, 2) << QRectF(0, 0, 300, 100) << qint32(1) << qint32(0) << qint32(0)
                << m_file;
            second->save(out);
            out << qint32(0x80000000);
        }
        PicturePage target(false);
        QDataStream in(bytes);
        in.setVersion(0);
        ReportLineItemObj *row = target.page->lineAt(2);
        row->readStructure(in);
        // The expected warning has to be announced before the call that prints it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, "pReportCellItem is nullptr");
        row->readCells(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // All the bytes of the broken cell must be consumed, even though its values are dropped.
        // If reading stopped at the bad link, the text cell would start in the middle of the old
        // payload.
        QVERIFY(in.atEnd());
        QCOMPARE(row->cells().size(), 2);
        auto *picture = static_cast<PictureUnitItem *>(row->cells().at(0));
        QVERIFY(!picture->linkedPic());
        // The cell stays in the row with its defaults. The stored kind 1, the 20 x 20 maximum and
        // the path are all discarded, not partly applied.
        QCOMPARE(picture->pictureKind(), 0);
        QVERIFY(picture->picturePath().isEmpty());
        QCOMPARE(picture->gridSize(), QSize(32, 9));
        QCOMPARE(picture->maximumGridSize(), QSize(64, 64));
        QCOMPARE(static_cast<TextUnitItem *>(row->cells().at(1))->text(), QStringLiteral("after"));
    }

    void cellWithoutPageWritesNothing()
    {
        // A link is stored as a position on the page, so a cell outside any page can neither write
        // nor resolve one.
        PictureUnitItemV2 cell(32, 9);
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        QVERIFY(payloadOf(cell).isEmpty());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << QSize(10, 10) << QSize(1, 1) << QRectF(0, 0, 50, 50) << qint32(1) << qint32(-1) << qint32(-1);
        }
        QDataStream in(bytes);
        // Each announcement covers one message, so the load needs its own after the save above.
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        cell.load(in);
        // Nothing is read at all, not even the sizes that come before the link. The version of the
        // hand-made stream therefore does not matter.
        QCOMPARE(in.device()->pos(), qint64(0));
        QCOMPARE(cell.maximumGridSize(), QSize(64, 64));
    }

    void factory_data()
    {
        // In each row the type is 65792 plus the code: 8 gives 65800, 9 gives 65801 and 25 gives
        // 65817. The base 65792 itself is also in every list of accepted types.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<QList<int>>("typeOf");
        QTest::newRow("older picture") << 8 << 65800 << QSize(32, 9) << QList<int>{65800, 65794, 65792, 65728, 65731};
        QTest::newRow("logo") << 9 << 65801 << QSize(25, 2) << QList<int>{65801, 65792, 65730};
        QTest::newRow("newer picture") << 25 << 65817 << QSize(32, 9)
                                       << QList<int>{65817, 65800, 65794, 65792, 65729};
    }

    void factory()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QSize, grid);
        QFETCH(QList<int>, typeOf);
        ContentPageItemObj page;
        ReportCellItem *cell = page.lineAt(0)->createCell(code);
        QVERIFY(cell);
        QCOMPARE(cell->type(), type);
        QCOMPARE(cell->gridSize(), grid);
        QCOMPARE(cell->itemTypeCode(), code);
        for (int t : typeOf)
            QVERIFY2(cell->isTypeOf(t), qPrintable(QString::number(t)));
        QCOMPARE(cell->isTypeOf(65795), false);
        // Both picture cells answer to 65794 and the logo does not, so code may use that number to
        // tell them apart.
        QCOMPARE(cell->isTypeOf(65794), code != 9);
        // The pixmap interface is reached by a cross cast at run time, which works only while each
        // of these cells really inherits it.
        QCOMPARE(dynamic_cast<OutputPixmap *>(cell) != nullptr, true);
        QVERIFY(cell->configUI());
        QCOMPARE(cell->configUI()->page(), static_cast<ReportPageItemObj *>(&page));
    }

    // ---- logo ----

    void logoLookup()
    {
        // init() has removed the user logo, so the lookup has to fall back to the built-in
        // resource.
        LogoItem builtIn(25, 2);
        QCOMPARE(builtIn.logoPath(), QStringLiteral(":/Editor/Images/NorvaleLogo.png"));
        QVERIFY(!builtIn.logoPixmap().isNull());
        QVERIFY(builtIn.logoFileExists());
        // The cell fills a found logo white: the word right of the round
        // mark must stand out from that fill.
        {
            QImage onWhite(builtIn.logoPixmap().size(), QImage::Format_RGB32);
            // Transparent parts of the logo become white here, as they would in the cell, and so
            // do not count as dark.
            onWhite.fill(Qt::white);
            QPainter painter(&onWhite);
            painter.drawPixmap(0, 0, builtIn.logoPixmap());
            painter.end();
            int dark = 0;
            int total = 0;
            // A step of 4 both ways samples about one pixel in sixteen. Starting at a quarter of
            // the width leaves out the round mark, which could otherwise pass the check on its
            // own.
            for (int y = 0; y < onWhite.height(); y += 4) {
                for (int x = onWhite.width() / 4; x < onWhite.width(); x += 4) {
                    ++total;
                    if (qGray(onWhite.pixel(x, y)) < 128)
                        ++dark;
                }
            }
            QVERIFY2(dark > total / 10, qPrintable(QStringLiteral("%1 of %2 dark").arg(dark).arg(total)));
        }
        // Saving an image does not create folders, and the home is fresh. The save below works
        // only because the logo folder is already there.
        QVERIFY(QFileInfo(LogoItem::logoFolder()).isDir());
        QCOMPARE(LogoItem::logoFile(),
                 QDir::homePath() + QStringLiteral("/Public/") + QCoreApplication::applicationName() +
                     QStringLiteral("/Logo/Logo.png"));

        QVERIFY(solid(QSize(8, 4), Qt::blue).save(LogoItem::logoFile(), "PNG"));
        // A new cell is needed, because the first one settled on the built-in logo when it was
        // made.
        LogoItem user(25, 2);
        QCOMPARE(user.logoPath(), LogoItem::logoFile());
        QCOMPARE(user.logoPixmap().size(), QSize(8, 4));
        // The logo is exported at its own size, unlike the picture cells, whose export is brought
        // to the ratio of the cell.
        QCOMPARE(user.outputPixmapOrPlaceholder().size(), QSize(8, 4));
        QVERIFY(user.cachedOutputPixmap().isNull());
    }

    void logoSharedByEveryCell()
    {
        LogoItem first(25, 2);
        LogoItem second(25, 2);
        // One decoded logo for every page's cell, the built-in one included
        // (it is larger than the pixmap cache keeps); the export draws the
        // same image everywhere, so the PDF holds it once.
        QCOMPARE(first.outputPixmap().cacheKey(), second.outputPixmap().cacheKey());
        QCOMPARE(first.outputPixmap().toImage().cacheKey(), second.outputPixmap().toImage().cacheKey());

        const QString bmp = writeImage(m_files.filePath(QStringLiteral("shared.bmp")),
                                       solid(QSize(20, 10), Qt::red).convertToFormat(QImage::Format_RGB32), "BMP");
        first.setLogoFile(bmp);
        QCOMPARE(first.outputPixmap().size(), QSize(20, 10));
        // The second cell keeps the path it found when it was made, so installing a logo through
        // another cell does not change it.
        QVERIFY(second.outputPixmap().size() != QSize(20, 10));
        // The logo file written again with another picture is read again.
        QVERIFY(solid(QSize(8, 4), Qt::blue).save(LogoItem::logoFile(), "PNG"));
        // The path is the same as before and only the content changed, from 20 x 10 to 8 x 4. The
        // shared image must therefore not be looked up by path alone.
        QCOMPARE(first.outputPixmap().size(), QSize(8, 4));
        QCOMPARE(first.outputPixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    }

    void logoFromBmp()
    {
        const QString bmp = writeImage(m_files.filePath(QStringLiteral("logo.bmp")),
                                       solid(QSize(20, 10), Qt::red).convertToFormat(QImage::Format_RGB32), "BMP");
        LogoItem cell(25, 2);
        cell.setLogoFile(bmp);
        QCOMPARE(cell.logoPath(), LogoItem::logoFile());
        QImageReader reader(LogoItem::logoFile());
        // The reader recognises the format by the content, so a BMP that was only copied under the
        // new name would not pass.
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(20, 10));
        QCOMPARE(cell.logoPixmap().size(), QSize(20, 10));
        // The settings remember the file the user chose, while the cell points to the installed
        // copy. The two paths are meant to differ.
        QCOMPARE(UserDataRecord().logoPath(), bmp);
        // No temporary file is left beside it.
        QCOMPARE(QDir(LogoItem::logoFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Logo.png")});

        // The same path again changes nothing, even though the installing
        // step would otherwise remove the file first.
        cell.setLogoFile(LogoItem::logoFile());
        QVERIFY(QFile::exists(LogoItem::logoFile()));

        // A cell still showing the built-in logo may be given the user logo
        // file itself: it is read before the old one goes.
        QFile::rename(LogoItem::logoFile(), m_files.filePath(QStringLiteral("kept.png")));
        // The cell is made while the logo file is away, so it holds the built-in path. The
        // shortcut for an unchanged path then does not apply, and source and destination are the
        // same file.
        LogoItem other(25, 2);
        QFile::rename(m_files.filePath(QStringLiteral("kept.png")), LogoItem::logoFile());
        other.setLogoFile(LogoItem::logoFile());
        QCOMPARE(QImageReader(LogoItem::logoFile()).size(), QSize(20, 10));

        cell.resetLogo();
        QVERIFY(!QFile::exists(LogoItem::logoFile()));
        // A reset empties the path of this cell and does not go back to the built-in logo. Only a
        // cell made afterwards looks it up again.
        QVERIFY(cell.logoPath().isEmpty());
        QVERIFY(cell.logoPixmap().isNull());
        QVERIFY(!cell.logoFileExists());
        QVERIFY(UserDataRecord().logoPath().isEmpty());
        LogoItem later(25, 2);
        QCOMPARE(later.logoPath(), QStringLiteral(":/Editor/Images/NorvaleLogo.png"));
    }

    void badLogoFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes mean that no file is written, so the first two rows test an empty path and a
        // path to nothing.
        QTest::newRow("empty path") << QString() << QByteArray();
        QTest::newRow("missing file") << QStringLiteral("missing.png") << QByteArray();
        QTest::newRow("garbage") << QStringLiteral("garbage.png") << QByteArray(300, 'x');
    }

    void badLogoFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // A working logo is in place first, so the test shows what a failed change does to it.
        QVERIFY(solid(QSize(8, 4), Qt::blue).save(LogoItem::logoFile(), "PNG"));
        QString path;
        if (!name.isEmpty()) {
            path = m_files.filePath(name);
            if (!bytes.isEmpty()) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
        }
        LogoItem cell(25, 2);
        cell.setLogoFile(path);
        QVERIFY(!QFile::exists(LogoItem::logoFile()));
        // After a failed change the old logo is gone, but the path still names the place of the
        // logo file. This differs from resetLogo(), which leaves the path empty.
        QCOMPARE(cell.logoPath(), LogoItem::logoFile());
        QVERIFY(!cell.logoFileExists());
        QVERIFY(cell.logoPixmap().isNull());
        // The grey ground and the placeholder show.
        QCOMPARE(paintCell(cell).pixelColor(1, 1), QColor(230, 230, 230));
    }

    void logoPaintGround_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("user logo file") << true << QColor(Qt::white);
        QTest::newRow("file gone") << false << QColor(230, 230, 230);
    }

    void logoPaintGround()
    {
        QFETCH(bool, fileExists);
        QFETCH(QColor, ground);
        QImage ring = solid(QSize(20, 10), Qt::transparent);
        ring.setPixelColor(10, 5, Qt::red);
        const QString path = writeImage(m_files.filePath(QStringLiteral("ring.png")), ring, "PNG");
        LogoItem cell(25, 2);
        cell.setLogoFile(path);
        // The file goes only after the cell has accepted it. The painter must therefore look at
        // the disk again and not rely on what was true when the logo was set.
        if (!fileExists)
            QFile::remove(LogoItem::logoFile());
        QCOMPARE(cell.logoEntity()->logoFileExists(), fileExists);
        QCOMPARE(paintCell(cell).pixelColor(2, 2), ground);
    }

    void coverPageHoldsTheLogo()
    {
        CoverPageItemObj cover;
        const QList<ReportCellItem *> first = cover.lineAt(0)->cells();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first()->type(), 65801);
        QCOMPARE(first.first()->gridSize(), QSize(25, 2));
        // Layouts are normally carried out later by the event loop. Without this call the
        // geometries below would still be the old ones.
        cover.layout()->activate();
        // Centred on the page, like the title below it.
        const QRectF logo = cover.lineAt(0)->mapRectToScene(first.first()->entityGeometry());
        QCOMPARE(logo.center().x(), 1050.0);
        const QRectF title = cover.lineAt(1)->mapRectToScene(cover.cellAt(1, 0)->entityGeometry());
        QCOMPARE(title.center().x(), 1050.0);
        auto *layout = static_cast<QGraphicsLinearLayout *>(cover.lineAt(0)->layout());
        QCOMPARE(layout->alignment(first.first()), Qt::AlignCenter);

        // Exported as an image of the cell's size, centred.
        QTemporaryDir dir;
        ReportWriter writer(dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY(cover.exportTo(&writer));
        // The check reads the writer's own page model, not a finished PDF. The reference points
        // into the writer and is valid only as long as it lives.
        const QList<ReportWriter::Line> &lines = writer.documentPages().begin()->second;
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[1].cells.size(), 1);
        const ReportWriter::Cell &image = lines[1].cells[0];
        // The type is checked first because the next line casts to ImageContent without any check
        // at run time.
        QCOMPARE(image.content->type, 2);
        QVERIFY(!static_cast<const ReportWriter::ImageContent &>(*image.content).url.isEmpty());
        QCOMPARE(image.format->alignment, int(Qt::AlignCenter));
        QCOMPARE(image.format->size, first.first()->entityGeometry().size() / 100);
    }

private:
    // Files here last for the whole run. The name ring.png is used by two tests with different
    // sizes, which works because each writes it again before use.
    QTemporaryDir m_files;
    QString m_file;
};

int main(int argc, char *argv[])
{
    // The logo folder lies in the public data folder under a fresh home.
    QTemporaryDir home;
    // This has to come before anything looks up a path. init() deletes the user logo file, so
    // without a temporary home a test run would remove the logo of whoever starts it.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    TestReportPictureCells test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_picture_cells.moc"
