// The radiometric cell with its colour bar, its notifications and queued
// job, its export image and payload, and the content page's readiness.
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "app/report/model/ReportRuleShapes.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QGraphicsScene>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// A camera picture whose data can be made to look evicted, with fixed
// maximum and minimum temperatures.
class StubPicture : public HotPicTakedMaterial
{
public:
    StubPicture()
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        // pictureNameOrNull() in notifications() is compared with this name, so both must change
        // together.
        setFileName("IR_0001.jpg");
    }
    // Data present or evicted, as the test says.
    bool isValid() const override { return valid; }
    // The fixed values make the colour bar's texts predictable: 12.3 °C is 12.3 * 1.8 + 32 = 54.14
    // °F, which colorBarCell() checks by its first characters, 54.1.
    void maxTemperature(float &out) override { out = maxValue; }
    void minTemperature(float &out) override { out = minValue; }
    // Tests that compare or measure rendered pixels call this before they hand the picture to a
    // cell.
    void measure() { irFixtures::measureForColouring(this); }

    // Flipping this changes only what isValid() answers. The record stays in place, so setting it
    // back to true is enough to play a finished reload.
    bool valid = true;
    float maxValue = 12.3f;
    float minValue = 1.5f;
};

// A camera picture whose raw data cannot be coloured.
class UncolourablePicture : public StubPicture
{
protected:
    // Without an algorithm no display mode can be coloured, not even the plain thermal one, which
    // leaves the cell nothing but its notice.
    std::shared_ptr<PicImgAnlyzAlgo> createImageAlgo() override { return nullptr; }
};

// Colours only the plain thermal image: every mode made from a photo fails,
// as for a picture whose photo is missing.
class ThermalOnlyAlgo : public PicImgAnlyzAlgo
{
public:
    // Shares ownership of the wrapped algorithm, so a caller may pass a temporary and drop its own
    // pointer.
    explicit ThermalOnlyAlgo(std::shared_ptr<PicImgAnlyzAlgo> algo)
        : m_algo(std::move(algo))
    {
    }
    bool process(IspRunRecord &record) override { return m_algo->process(record); }
    // The mode is tested first, so for a mode such as 1 the wrapped algorithm is not called and
    // the record stays as it was. Mode 0 gives whatever the wrapped algorithm returns.
    bool colorize(ColorizeRecord &record) override { return record.displayMode == 0 && m_algo->colorize(record); }

private:
    std::shared_ptr<PicImgAnlyzAlgo> m_algo;
};

// A camera picture that only its thermal image can show.
class PhotoModeFailingPicture : public StubPicture
{
protected:
    std::shared_ptr<PicImgAnlyzAlgo> createImageAlgo() override
    {
        // The call is qualified because an unqualified one would come back to this override and
        // recurse without end.
        return std::make_shared<ThermalOnlyAlgo>(StubPicture::createImageAlgo());
    }
};

// A plain JPEG of the fixture's size in one colour, as a block of picture bytes.
TakedDataBlock filledPictureBytes(const QColor &colour, std::uint8_t mark)
{
    // RGB32 has no alpha channel, which suits JPEG, and it is the format the tests convert to
    // before they compare pixels.
    QImage image(irFixtures::width, irFixtures::height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG stays lossy even at quality 100, so a test that needs the stored pixels decodes these
    // bytes again instead of comparing with the plain colour.
    image.save(&buffer, "JPEG", 100);
    TakedDataBlock block;
    block.kind = TakedDataBlock::FileBytes;
    block.width = std::uint16_t(image.width());
    block.height = std::uint16_t(image.height());
    // The tests pass 0 and 255 here, to cover stored images without and with the mark of a saved
    // rendering.
    block.formatBytes[0] = mark;
    // The bytes are copied into the block, which therefore stays usable after the local array is
    // gone.
    block.bytes.assign(jpeg.constData(), jpeg.constData() + jpeg.size());
    return block;
}

// Counts calls and ignores which subject made them. An observer that dies before its cell has to
// be detached first, or the cell would keep a dangling pointer; when the cell dies first, the
// destroyed count shows that it said so.
class CountingObserver : public IObserver<RadiometricCellItem>
{
public:
    void update(ISubject<RadiometricCellItem> *) override { ++updates; }
    void subjectDestroyed(ISubject<RadiometricCellItem> *) override { ++destroyed; }
    int updates = 0;
    int destroyed = 0;
};

// A content page in a scene holding one radiometric cell in row 0.
struct PageWithCell
{
    // The scene takes ownership of the page, and the page of the cell, so the raw pointers are for
    // access only and tests must not delete through them while the items are in place.
    PageWithCell()
    {
        page = new ContentPageItemObj;
        scene.addItem(page);
        cell = new RadiometricCellItem(32, 9);
        page->insertCell(cell, 0, 0);
    }
    // Destroying the scene destroys the page and cell with it. A picture given to the cell should
    // be declared before this fixture, so that it is still alive at that moment.
    QGraphicsScene scene;
    ContentPageItemObj *page = nullptr;
    RadiometricCellItem *cell = nullptr;
};

// Saves the cell with stream version 0. The loading stream has to be set to the same version,
// because Qt's encoding of some types depends on it.
QByteArray payloadOf(RadiometricCellItem &cell)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(0);
    cell.save(stream);
    return bytes;
}

} // namespace

class TestReportRadiometric : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Set before the first settings object is made, so that the unit written next lands in the
        // temporary folder and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
        // Unit texts as users read them ("12.3°C" is six characters).
        const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
        // Checked at once, because with a missing translation the later text comparisons would
        // fail for a reason that is hard to see.
        QVERIFY2(m_translator.load(qm), qPrintable(qm));
        QCoreApplication::installTranslator(&m_translator);
        // The image processor's parameters lie beside the program.
        IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/"));
    }

    // Without a picture each query has to return false, not crash, and leave its output alone.
    void cellWithoutPicture()
    {
        RadiometricCellItem cell(32, 9);
        QCOMPARE(cell.pictureNameOrNull(), QStringLiteral("NULL"));
        QVERIFY(cell.pictureName().isEmpty());
        // A cell with no picture counts as valid: no data is missing, so there is nothing to
        // reload. Invalid is kept for a picture whose data is gone.
        QVERIFY(cell.isPictureValid());
        QCOMPARE(cell.pictureTakedId(), 0);
        float value = 0;
        std::map<int, Rule *> rules;
        std::vector<Rule *> list;
        std::vector<double> pixels;
        QList<double> levels;
        unsigned int palette = 99;
        QString remark;
        QPixmap pixmap;
        std::int64_t time = 0;
        QVERIFY(!cell.maxTemperature(value));
        QVERIFY(!cell.minTemperature(value));
        QVERIFY(!cell.rules(rules));
        QVERIFY(!cell.lineRules(rules));
        QVERIFY(!cell.ruleList(list));
        QVERIFY(!cell.rulePixelTemperatures(0, pixels));
        QVERIFY(!cell.measureParameterValues(levels));
        QVERIFY(!cell.paletteIndex(palette));
        // The starting value 99 proves that a failed query does not write to its output; a start
        // of 0 could not be told from a written 0.
        QCOMPARE(palette, 99u);
        QVERIFY(!cell.textRemark(remark));
        QVERIFY(!cell.picturePixmap(pixmap));
        QVERIFY(!cell.thermalImage(pixmap));
        QVERIFY(!cell.shootTime(time));
        QVERIFY(!cell.runOnPicture([] {}));
        QVERIFY(cell.outputPixmapOrPlaceholder().isNull());

        // 29 columns of picture and 3 of colour bar.
        QCOMPARE(cell.gridSize(), QSize(32, 9));
        // The geometry covers the picture alone, 32 - 3 = 29 columns, while gridSize() above
        // counts the bar as well.
        QCOMPARE(cell.entityGeometry().width(), 29.0 * ReportCellItem::GridWidth);
        QCOMPARE(cell.maximumGridSize(), QSize(61, 61));
        QCOMPARE(cell.minimumGridSize(), QSize(6, 6));
        QCOMPARE(cell.type(), 65795);
        QCOMPARE(cell.itemTypeCode(), 3);
    }

    void colorBarCell()
    {
        // Declared before the fixture and so destroyed after it, because the cell refers to the
        // picture until it is destroyed itself.
        StubPicture picture2;
        PageWithCell fixture;
        RadiometricCellItem *cell = fixture.cell;
        PseudoColorCellItem *bar = cell->colorBarItem();
        QVERIFY(bar);
        QCOMPARE(bar->parentItem(), static_cast<QGraphicsItem *>(cell));
        QCOMPARE(bar->type(), 65796);
        // isTypeOf() also accepts the codes of more general kinds, so one bar answers to 65796,
        // 65794 and 65792.
        QVERIFY(bar->isTypeOf(65794));
        QVERIFY(bar->isTypeOf(65792));
        QCOMPARE(bar->linkedPic(), cell);
        QVERIFY(!(bar->flags() & QGraphicsItem::ItemIsSelectable));
        QVERIFY(!(bar->flags() & QGraphicsItem::ItemIsMovable));
        // With no accepted buttons, Qt passes a mouse press on the bar to the item beneath it, so
        // the bar does not take part in selecting or dragging.
        QCOMPARE(bar->acceptedMouseButtons(), Qt::NoButton);
        // At the right edge of the picture, three columns wide.
        const QRectF picture = cell->shapeEntity()->boundingRect();
        // The bar is a child of the cell, so its position is in the cell's coordinates and follows
        // the cell without further work.
        QCOMPARE(bar->pos(), picture.topRight());
        // Three columns of 26 units make 78.
        QCOMPARE(bar->shapeEntity()->boundingRect().size(), QSizeF(78, picture.height()));
        // The page does not list it as a cell of its own.
        QCOMPARE(fixture.page->cellsOfType(-1).size(), 1);

        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        bar->save(out);
        // The bar writes nothing of its own. Whether it is shown travels in the cell's payload
        // instead, as payload() checks.
        QVERIFY(bytes.isEmpty());

        cell->setColorBarVisible(false);
        QVERIFY(!bar->isVisible());
        QVERIFY(!cell->isColorBarVisible());
        cell->setColorBarVisible(true);
        QVERIFY(cell->isColorBarVisible());

        // Values from the picture, texts in the display unit.
        cell->setTakedMaterial(&picture2);
        QCOMPARE(bar->colorEntity()->topText(), RadiometricCellItem::temperatureText(12.3f, 0));
        QCOMPARE(bar->colorEntity()->bottomText(), RadiometricCellItem::temperatureText(1.5f, 0));
        QVERIFY(!bar->colorEntity()->pixmap().isNull()); // palette 3 of the fixture
        // Goes from unit 0 to unit 2, Celsius to Fahrenheit, so 12.3 becomes 54.14. The texts must
        // follow without the picture being set again.
        cell->onTempUnitChanged(0, 2);
        QVERIFY(bar->colorEntity()->topText().startsWith(QStringLiteral("54.1")));
        cell->onTempUnitChanged(2, 0);
        cell->setTakedMaterial(nullptr);
        // Taking the picture away must clear both texts and colours, or the bar would go on
        // showing the scale of a picture that is no longer there.
        QVERIFY(bar->colorEntity()->topText().isEmpty());
        QVERIFY(bar->colorEntity()->pixmap().isNull());

        // Destroyed with its cell.
        const auto bars = [&fixture] {
            // Counts by item type over the whole scene, because the page's own list leaves the bar
            // out and could not show one left behind.
            int n = 0;
            for (QGraphicsItem *item : fixture.scene.items())
                n += item->type() == PseudoColorCellItem::Type;
            return n;
        };
        QCOMPARE(bars(), 1);
        // The cell and bar pointers dangle from here on, so only the scene is asked afterwards.
        fixture.page->deleteCell(cell);
        QCOMPARE(bars(), 0);
    }

    // An empty image name means that the index has no palette image. Indices 0, 16 and 22 share
    // one image, while 20 and 23 have none.
    void paletteImages_data()
    {
        QTest::addColumn<unsigned int>("index");
        QTest::addColumn<QString>("image");
        QTest::newRow("0") << 0u << QStringLiteral("bairen");
        QTest::newRow("14") << 14u << QStringLiteral("yu");
        QTest::newRow("16") << 16u << QStringLiteral("bairen");
        QTest::newRow("22") << 22u << QStringLiteral("bairen");
        QTest::newRow("20") << 20u << QString();
        QTest::newRow("23") << 23u << QString();
    }

    void paletteImages()
    {
        QFETCH(unsigned int, index);
        QFETCH(QString, image);
        const QPixmap pixmap = RadiometricCellItem::paletteImage(index);
        if (image.isEmpty()) {
            QVERIFY(pixmap.isNull());
            return;
        }
        const QPixmap expected(QStringLiteral(":/Editor/ColorMode/Images/ColorCode/") + image + QStringLiteral(".png"));
        // Without this check a wrong resource path would give two null pixmaps, which compare as
        // equal images, and the test would pass for nothing.
        QVERIFY(!expected.isNull());
        // Compared as images because QPixmap has no equality operator.
        QCOMPARE(pixmap.toImage(), expected.toImage());
    }

    void notifications()
    {
        StubPicture picture;
        PageWithCell fixture;
        CountingObserver observer;
        fixture.cell->ISubject<RadiometricCellItem>::attach(&observer);
        fixture.cell->setTakedMaterial(&picture);
        QCOMPARE(observer.updates, 1);
        fixture.cell->setTakedMaterial(&picture);
        // Setting the picture the cell already has is no change, so the count stays at 1.
        QCOMPARE(observer.updates, 1);
        QCOMPARE(fixture.cell->pictureNameOrNull(), QStringLiteral("IR_0001.jpg"));
        fixture.cell->ISubject<RadiometricCellItem>::detach(&observer);

        // Off the scene nobody hears of it until the cell enters one.
        RadiometricCellItem loose(32, 9);
        CountingObserver late;
        loose.ISubject<RadiometricCellItem>::attach(&late);
        loose.setTakedMaterial(&picture);
        QCOMPARE(late.updates, 0);
        // The cell remembers that its observers still have to be told, and entering a scene
        // settles that debt once.
        QVERIFY(!loose.observersNotified());
        QGraphicsScene scene;
        scene.addItem(&loose);
        QCOMPARE(late.updates, 1);
        QVERIFY(loose.observersNotified());
        // The scene is destroyed before the cell, being declared later, and would delete any item
        // still in it. This cell is on the stack, so it must be taken out first.
        scene.removeItem(&loose);
        loose.ISubject<RadiometricCellItem>::detach(&late);
    }

    // Several failed queries share a single reload job, and its completion tells each observer
    // once.
    void missingDataQueuesOneJob()
    {
        StubPicture picture;
        PageWithCell fixture;
        fixture.cell->setTakedMaterial(&picture);
        // Attached after the picture was set, so both counts start at 0 and show only what the
        // reload causes.
        CountingObserver first, second;
        fixture.cell->ISubject<RadiometricCellItem>::attach(&first);
        fixture.cell->ISubject<RadiometricCellItem>::attach(&second);
        picture.valid = false;
        QVERIFY(!fixture.cell->isPictureValid());
        std::map<int, Rule *> rules;
        QVERIFY(!fixture.cell->rules(rules));
        float value = 0;
        QVERIFY(!fixture.cell->maxTemperature(value));
        // Three queries have failed by now, yet one job is queued: the first one sets the reload
        // request, and the others find it set.
        QCOMPARE(picture.queuedJobCount(), 1);
        QVERIFY(fixture.cell->reloadRequested());

        // The data has to look present before the job runs, so that the queries after it succeed.
        picture.valid = true;
        picture.runQueuedJobs();
        // The body runs from the GUI thread's queue, never inline.
        QCOMPARE(first.updates, 0);
        // Turns the event loop until the posted notification arrives, or fails after the timeout.
        QTRY_COMPARE(first.updates, 1);
        QCOMPARE(second.updates, 1);
        // Clearing the request lets a later loss of data queue a new job.
        QVERIFY(!fixture.cell->reloadRequested());
        QVERIFY(fixture.cell->rules(rules));
        QCOMPARE(int(rules.size()), 3);
        // One more pass through the event loop would bring out a second notification, if one had
        // been posted.
        QCoreApplication::processEvents();
        QCOMPARE(first.updates, 1);
        fixture.cell->ISubject<RadiometricCellItem>::detach(&first);
        fixture.cell->ISubject<RadiometricCellItem>::detach(&second);
    }

    // A job can outlive the cell that asked for it. Running it then must neither touch the deleted
    // cell nor call its observers.
    void deletedCellSkipsItsJob()
    {
        StubPicture picture;
        CountingObserver observer;
        auto *cell = new RadiometricCellItem(32, 9);
        cell->setTakedMaterial(&picture);
        cell->ISubject<RadiometricCellItem>::attach(&observer);
        picture.valid = false;
        QPixmap pixmap;
        QVERIFY(!cell->picturePixmap(pixmap));
        QCOMPARE(picture.queuedJobCount(), 1);
        delete cell;
        // The observer needs no detach here: the cell reported its own end, and nothing refers to
        // the observer afterwards.
        QCOMPARE(observer.destroyed, 1);
        picture.valid = true;
        picture.runQueuedJobs();
        QCoreApplication::processEvents();
        // The second pass delivers whatever the first one may have posted.
        QCoreApplication::processEvents();
        QCOMPARE(observer.updates, 0);
    }

    void exportImage_data()
    {
        QTest::addColumn<bool>("barShown");
        QTest::addColumn<int>("extraWidth");
        // The bar needs room beside the picture.
        QTest::newRow("colour bar shown") << true << 92;
        QTest::newRow("colour bar hidden") << false << 0;
    }

    void exportImage()
    {
        QFETCH(bool, barShown);
        QFETCH(int, extraWidth);
        StubPicture picture;
        picture.measure();
        PageWithCell fixture;
        fixture.cell->setTakedMaterial(&picture);
        fixture.cell->setColorBarVisible(barShown);
        // The picture alone, at its own resolution and without the bar, whether or not the bar is
        // shown.
        const QPixmap source = fixture.cell->outputPixmap();
        QCOMPARE(source.size(), QSize(irFixtures::width, irFixtures::height));
        const QPixmap image = fixture.cell->outputPixmapOrPlaceholder();
        // The cell as painted, never below the picture's own resolution.
        QVERIFY(image.width() >= irFixtures::width + extraWidth);
        QVERIFY(image.height() >= irFixtures::height);
    }

    // What the file's stored image holds (a camera's picture, or the canvas
    // rendering a save left, with or without its mark) never reaches the
    // report picture, which is made from the thermal data.
    void storedImageIsNotShown()
    {
        StubPicture picture;
        PageWithCell fixture;
        picture.measure();
        fixture.cell->setTakedMaterial(&picture);
        // Both sides are brought to one pixel format, so that the comparison depends on colours
        // and not on how a pixmap is stored.
        const QImage shown = fixture.cell->outputPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(irFixtures::width, irFixtures::height));
        for (const QColor &colour : {QColor(Qt::white), QColor(Qt::green)}) {
            // Two colours with two marks give four stored images, and after each the cell is asked
            // again and must return the same pixels as before.
            for (std::uint8_t mark : {std::uint8_t(0), std::uint8_t(255)}) {
                picture.setPictureBytes(filledPictureBytes(colour, mark));
                const QImage again = fixture.cell->outputPixmap().toImage().convertToFormat(QImage::Format_RGB32);
                QCOMPARE(again, shown);
            }
        }
    }

    // A picture whose display mode cannot be coloured shows its plain
    // thermal image with the report's rules; one that cannot be coloured at
    // all shows the notice. Neither shows the stored image, whose values
    // are those of the day it was rendered.
    void uncolourablePictureFallsBack_data()
    {
        QTest::addColumn<bool>("thermalColours");
        QTest::newRow("only the thermal image colours") << true;
        QTest::newRow("nothing colours") << false;
    }

    void uncolourablePictureFallsBack()
    {
        QFETCH(bool, thermalColours);
        // The picture outlives the page that holds it.
        std::unique_ptr<StubPicture> picture;
        if (thermalColours)
            picture.reset(new PhotoModeFailingPicture);
        else
            picture.reset(new UncolourablePicture);
        PageWithCell fixture;
        picture->measure();
        // Shown in fusion.
        picture->setDisplayMode(1);
        const TakedDataBlock stored = filledPictureBytes(Qt::green, 255);
        picture->setPictureBytes(stored);
        // Confirms that the normal route really fails, since otherwise the fallback would not be
        // tested at all.
        QVERIFY(ThermalDisplayImage::build(picture.get()).isNull());
        fixture.cell->setTakedMaterial(picture.get());
        const QImage shown = fixture.cell->outputPixmap().toImage().convertToFormat(QImage::Format_RGB32);

        QImage expected;
        if (thermalColours) {
            // Mode 0 is passed explicitly and the picture's own mode stays 1, which is how the
            // expected fallback image is obtained.
            expected = ThermalDisplayImage::build(picture.get(), 0);
            QVERIFY(!expected.isNull());
            // Draws into the image in place, so the expected picture carries the rules as the
            // report does.
            drawRuleShapes(expected, picture->rules());
        } else {
            expected = RadiometricCellItem::undrawnPicture(QObject::tr("ThePictureCouldNotBeDrawnhKqWzMuv"));
            // Makes sure the notice is really translated. With an untranslated key both images
            // would show the same raw key and still be equal.
            QCOMPARE(QObject::tr("ThePictureCouldNotBeDrawnhKqWzMuv"), QStringLiteral("The picture could not be drawn"));
        }
        QCOMPARE(shown, expected.convertToFormat(QImage::Format_RGB32));
        QPixmap file;
        // Decoding the stored bytes includes the JPEG losses, so the check below is against
        // exactly what showing the stored image would give.
        QVERIFY(file.loadFromData(reinterpret_cast<const uchar *>(stored.bytes.data()), uint(stored.bytes.size()), "JPG"));
        QVERIFY(shown != file.toImage().convertToFormat(QImage::Format_RGB32));
        // The export takes the same picture.
        QVERIFY(!fixture.cell->outputPixmapOrPlaceholder().isNull());
    }

    void payload()
    {
        PageWithCell fixture;
        RadiometricCellItem *cell = fixture.cell;
        cell->setHeatMapKind(1);
        cell->setColorBarVisible(false);
        fixture.page->setMainRadiometricCell(cell);
        const QByteArray bytes = payloadOf(*cell);

        QByteArray expected;
        {
            QDataStream stream(&expected, QIODevice::WriteOnly);
            stream.setVersion(0);
            // This order is the file format: main flag, bar shown, heat-map kind, largest size,
            // smallest size, geometry. Reordering or inserting a field would make saved reports
            // unreadable.
            stream << true << false << qint32(1) << QSize(61, 61) << QSize(6, 6) << cell->entityGeometry();
        }
        QCOMPARE(bytes, expected);
        // Two flags of 1 byte, a 4-byte kind, two sizes of 8 and a rectangle of four 8-byte
        // doubles make 54 bytes.
        QCOMPARE(bytes.size(), 1 + 1 + 4 + 8 + 8 + 32);

        PageWithCell other;
        QDataStream in(bytes);
        in.setVersion(0);
        other.cell->load(in);
        QVERIFY(other.cell->isMain());
        // Loading the flag also registers the cell with its page, so both sides agree on which
        // cell is the main one.
        QCOMPARE(other.page->mainRadiometricCell(), other.cell);
        QCOMPARE(other.cell->heatMapKind(), 1);
        QVERIFY(!other.cell->isColorBarVisible());
        // Saving the loaded cell again gives identical bytes, so no field is lost or changed on
        // the way.
        QCOMPARE(payloadOf(*other.cell), bytes);
    }

    void damagedPayloadAppliesNothing()
    {
        PageWithCell fixture;
        QByteArray bytes = payloadOf(*fixture.cell);
        // The kind starts at offset 2, after the two flags, and is stored with its highest byte
        // first, so this byte alone turns 0 into 16777216.
        bytes[2] = 1; // heat-map kind 0x01000000
        // Cuts into the last double of the geometry, leaving 51 of 54 bytes. The fields before it
        // are still readable.
        bytes.chop(3);
        RadiometricCellItem *cell = fixture.cell;
        const QRectF before = cell->entityGeometry();
        QDataStream in(bytes);
        in.setVersion(0);
        cell->load(in);
        // The kind was complete in the data and is still not taken over. Loading must therefore
        // read everything before it applies anything.
        QCOMPARE(cell->heatMapKind(), 0);
        QCOMPARE(cell->entityGeometry(), before);
        QVERIFY(cell->isColorBarVisible());
    }

    void mainFlagOnlyOnContentPages()
    {
        PageWithCell fixture;
        fixture.page->setMainRadiometricCell(fixture.cell);
        const QByteArray bytes = payloadOf(*fixture.cell);
        QGraphicsScene scene;
        auto *cover = new CoverPageItemObj(nullptr);
        scene.addItem(cover);
        auto *cell = new RadiometricCellItem(32, 9);
        QVERIFY(cover->insertCell(cell, 0, 0));
        QDataStream in(bytes);
        in.setVersion(0);
        cell->load(in);
        // The payload says main, but a cover page has no main cell, so the flag is dropped while
        // loading.
        QVERIFY(!cell->isMain());
        QCOMPARE(cell->heatMapKind(), 0);
        QCOMPARE(cell->maximumGridSize(), QSize(61, 61));
    }

    void serialNumberAndIndex()
    {
        PageWithCell fixture;
        auto *second = new RadiometricCellItem(32, 9);
        QVERIFY(fixture.page->insertCell(second, 0, 1));
        QCOMPARE(fixture.cell->indexInPage(), 0);
        QCOMPARE(second->indexInPage(), 1);
        RadiometricCellItem loose(32, 9);
        // A cell that is on no page has no index and answers -1.
        QCOMPARE(loose.indexInPage(), -1);
        second->setSerialNumber(2);
        second->setSerialShown(true);
        QVERIFY(second->isSerialShown());
        QCOMPARE(second->serialNumber(), 2);
    }

    void contentPageReadiness()
    {
        StubPicture picture;
        PageWithCell fixture;
        ContentPageItemObj *page = fixture.page;
        int calls = 0;
        // No main cell: ready, and nothing to refresh.
        QVERIFY(page->isReady());
        // False means that no refresh was started, and the callback is not called.
        QVERIFY(!page->refresh([&calls] { ++calls; }));

        page->setMainRadiometricCell(fixture.cell);
        QCOMPARE(page->mainRadiometricCell(), fixture.cell);
        // A main cell without picture cannot refresh.
        QVERIFY(!page->refresh([&calls] { ++calls; }));

        fixture.cell->setTakedMaterial(&picture);
        CountingObserver observer;
        fixture.cell->ISubject<RadiometricCellItem>::attach(&observer);
        picture.valid = false;
        // Asking is only a question: it queues no reload, as the job count of 1 after the later
        // refresh shows.
        QVERIFY(!page->isReady());
        picture.valid = true;
        // ignoreMessage() also fails the test when the message does not come, so this checks that
        // the page logs it as well as keeping the output quiet.
        QTest::ignoreMessage(QtDebugMsg, "HOLD");
        QVERIFY(page->isReady());
        QCOMPARE(observer.updates, 0);

        QVERIFY(page->refresh([&calls] { ++calls; }));
        QCOMPARE(picture.queuedJobCount(), 1);
        QTest::ignoreMessage(QtDebugMsg, "HOLD");
        picture.runQueuedJobs();
        QTRY_COMPARE(calls, 1);
        // The observers heard of this picture before, so on the scene the completion calls only
        // the callback.
        QCOMPARE(observer.updates, 0);

        // Off the scene the observers were not told: the completion tells them.
        fixture.scene.removeItem(page);
        QVERIFY(!fixture.cell->observersNotified());
        // Adds 10 instead of 1 to tell the callbacks apart: 1 + 10 = 11 shows that the new one
        // replaced the first and ran once.
        QVERIFY(page->refresh([&calls] { calls += 10; }));
        picture.runQueuedJobs();
        QTRY_COMPARE(calls, 11);
        QCOMPARE(observer.updates, 1);
        // The callback stays stored.
        page->onMainCellRefreshed();
        // Calling the completion directly runs the stored callback again, 11 + 10 = 21, so it has
        // to stand being called more than once.
        QCOMPARE(calls, 21);
        fixture.scene.addItem(page);
        // Two more than at the last check. They come from the direct completion and the return to
        // the scene together; the test does not tell them apart.
        QCOMPARE(observer.updates, 3);
        fixture.cell->ISubject<RadiometricCellItem>::detach(&observer);
        QCOMPARE(page->mainPictureId(), 0); // no picture registry here
    }

    void mainChoiceNotifiesPage()
    {
        PageWithCell fixture;
        auto *second = new RadiometricCellItem(32, 9);
        QVERIFY(fixture.page->insertCell(second, 0, 1));
        fixture.page->setMainRadiometricCell(fixture.cell);
        fixture.page->setMainRadiometricCell(second);
        // A page has one main cell at a time, so choosing another clears the flag of the one
        // before.
        QVERIFY(!fixture.cell->isMain());
        QVERIFY(second->isMain());
        fixture.page->setMainPictureId(7);
        fixture.page->setMainRadiometricCell(nullptr);
        // Passing null resets the page's picture id, here from 7 to 0, but leaves the flag of the
        // last chosen cell as it was.
        QVERIFY(second->isMain());
        QCOMPARE(fixture.page->mainPictureId(), 0);
    }

private:
    // The folder is removed with the test object, so it outlasts all the tests that read settings
    // from it.
    QTemporaryDir m_config;
    // A member because installing a translator does not transfer ownership: it has to live as long
    // as texts are looked up.
    QTranslator m_translator;
};

// The thermal colouring keeps its arrays in the application's cache.
int main(int argc, char *argv[])
{
    TestReportRadiometric test;
    return runTakedTestWithServer(argc, argv, &test);
}
#include "tst_report_radiometric.moc"
