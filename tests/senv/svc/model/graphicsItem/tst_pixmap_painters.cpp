// Pixmap painters: placeholder placement, the cached display copy with its
// fast and smooth copies, the colour bar, the preview painter and the
// radiometric painter's labels.
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Stands in for the item that supplies pictures. The three pixmaps are separate so that a result
// shows which method the painter asked, and a member left unset is a null pixmap, meaning no
// picture.
struct Provider : OutputPixmap
{
    QPixmap source;
    QPixmap preview;
    QPixmap exported;
    int sourceCalls = 0;
    QPixmap outputPixmap() override
    {
        // Counted even when the source is null, so the number shows requests and not successes.
        ++sourceCalls;
        return source;
    }
    QPixmap cachedOutputPixmap() override { return preview; }
    QPixmap outputPixmapOrPlaceholder() override { return exported; }
};

// A placeholder of one solid colour, so where it lands can be measured.
class SolidPlaceholderEntity : public PixmapWithCacheEntity
{
public:
    // The base gets no provider, so there is no picture to show and painting ends up at the
    // placeholder.
    SolidPlaceholderEntity(const QString &path)
        : PixmapWithCacheEntity(nullptr)
        , m_path(path)
    {
    }
    QString placeholderPath() const override { return m_path; }

private:
    QString m_path;
};

QImage render(ShapeEntity &entity, const QSize &size, const QColor &ground = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    entity.paint(&painter, nullptr, nullptr);
    return image;
}

// The smallest rectangle holding every pixel of that colour.
QRect extentOf(const QImage &image, const QColor &color)
{
    // A default QRect is null, and uniting it with a first pixel yields that pixel alone. If no
    // pixel matches, the result stays null, which callers use as "colour not painted".
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact: a pixel blended at an edge does not count towards the extent.
            if (image.pixelColor(x, y) == color)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// Neighbouring pixels differ, so fast and smooth scaling give different results.
QPixmap patterned(const QSize &size)
{
    // One pixel squares of two colours: fast scaling copies one or the other, smooth scaling mixes
    // them into shades the source does not hold.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x + y) % 2) ? qRgb(250, 20, 20) : qRgb(20, 20, 250));
    }
    return QPixmap::fromImage(image);
}

QPixmap filled(const QSize &size, const QColor &color)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

QImage imageOf(const QPixmap &pixmap)
{
    // QImage calls images of different formats unequal, so both sides of a comparison are brought
    // to the same one first.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Smooth copies arrive later through the event loop, so the cases wait for them with QTRY_COMPARE
// where they matter. The painters keep raw pointers to their providers, so a provider is declared
// before the painter that uses it and is destroyed after it.
class TestPixmapPainters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The cache is reached through a static function and shared by the painters; without it no
        // case about cached copies means anything, so the run stops here.
        QVERIFY(PixmapWithCacheEntity::reportCache());
        QVERIFY(m_dir.isValid());
        // Placeholders are named by path, so the solid one has to be a real file. The temporary
        // directory is a member and lasts as long as the test object.
        QImage solid(64, 64, QImage::Format_ARGB32);
        solid.fill(Qt::red);
        m_solidPath = m_dir.filePath(QStringLiteral("solid.png"));
        QVERIFY(solid.save(m_solidPath));
    }

    void placeholdersAreSixtyFourSquare()
    {
        PixmapWithCacheEntity picture(nullptr);
        RadioMetricItemEntity thermal(nullptr);
        QCOMPARE(QPixmap(picture.placeholderPath()).size(), QSize(64, 64));
        QCOMPARE(QPixmap(thermal.placeholderPath()).size(), QSize(64, 64));
        QVERIFY(picture.placeholderPath() != thermal.placeholderPath());
        // Export without a provider hands on the placeholder.
        QCOMPARE(picture.outputPixmap().size(), QSize(64, 64));
    }

    void placeholderPlacement_data()
    {
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QRect>("drawn");
        // Centred at its own size: (200 - 64) / 2 = 68 and (100 - 64) / 2 = 18.
        QTest::newRow("room to spare") << QSize(200, 100) << QRect(68, 18, 64, 64);
        // The height of 40 is less than 64, so the square shrinks to 40 x 40 and is centred
        // across: (50 - 40) / 2 = 5.
        QTest::newRow("too low") << QSize(50, 40) << QRect(5, 0, 40, 40);
        QTest::newRow("exact") << QSize(64, 64) << QRect(0, 0, 64, 64);
        // Half pixels are rounded down: (65 - 64) / 2 gives 0 and (67 - 64) / 2 gives 1.
        QTest::newRow("odd room") << QSize(65, 67) << QRect(0, 1, 64, 64);
    }

    void placeholderPlacement()
    {
        QFETCH(QSize, bounds);
        QFETCH(QRect, drawn);
        SolidPlaceholderEntity entity(m_solidPath);
        entity.setRect(QRectF(QPointF(0, 0), bounds));
        const QImage image = render(entity, bounds);
        QCOMPARE(extentOf(image, Qt::red), drawn);
        // Painting the placeholder must not store it as the display copy, or it would stand in for
        // a picture supplied later.
        QVERIFY(!entity.hasCachedPixmap());
    }

    void nothingWithoutPictureOrPlaceholder()
    {
        // The file does not exist, so the placeholder loads as a null pixmap and there is nothing
        // left to draw.
        SolidPlaceholderEntity entity(QStringLiteral("/no/such/placeholder.png"));
        entity.setRect(QRectF(0, 0, 40, 40));
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // A pen colour unlike the default, so that a painter state not restored would show.
        painter.setPen(Qt::green);
        entity.paint(&painter, nullptr, nullptr);
        // The painter's state comes back as it was.
        QCOMPARE(painter.pen().color(), QColor(Qt::green));
        painter.end();
        QCOMPARE(extentOf(image, Qt::transparent), QRect(0, 0, 40, 40));
    }

    void resizeShowsFastCopyThenSmooth()
    {
        Provider provider;
        // Odd sides scaled to 200 x 150 give a ratio that is not whole, so the two ways of scaling
        // sample differently.
        provider.source = patterned(QSize(401, 301));
        PixmapWithCacheEntity entity(&provider);
        entity.setRect(QRectF(0, 0, 200, 150));
        const QImage fast = imageOf(provider.source.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const QImage smooth =
            imageOf(provider.source.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Guards the test itself: if both copies were equal, the checks below could not tell which
        // one was shown.
        QVERIFY(fast != smooth);

        // The first paint has to show something at once, so it takes the fast copy without waiting
        // for the smooth one.
        QCOMPARE(render(entity, QSize(200, 150)).convertToFormat(QImage::Format_RGB32), fast);
        QVERIFY(entity.hasCachedPixmap());
        const int id = entity.cacheId();
        QVERIFY(id != 0);
        // The smooth copy replaces the fast one under the same id.
        QTRY_COMPARE(imageOf(entity.cachedPixmap()), smooth);
        // Replacing the content must keep the id, since the painter finds its copy by it.
        QCOMPARE(entity.cacheId(), id);
        QCOMPARE(render(entity, QSize(200, 150)).convertToFormat(QImage::Format_RGB32), smooth);
    }

    void everyPainterGetsItsSmoothCopy()
    {
        // Requests of many painters in one turn of the loop must not swallow
        // one another.
        const int count = 4;
        // Declared before the painters and so destroyed after them, which keeps their provider
        // pointers valid.
        Provider providers[count];
        std::unique_ptr<PixmapWithCacheEntity> entities[count];
        for (int i = 0; i < count; ++i) {
            // The widths run from 301 to 304 while the target size is the same for all, so the
            // size alone cannot tell one painter's result from another's.
            providers[i].source = patterned(QSize(301 + i, 203));
            entities[i].reset(new PixmapWithCacheEntity(&providers[i]));
            entities[i]->setRect(QRectF(0, 0, 120, 80));
            // The returned image is not needed; painting is what asks for the smooth copy. The
            // event loop does not run between these paints, so four requests are pending together.
            render(*entities[i], QSize(120, 80));
        }
        for (int i = 0; i < count; ++i) {
            const QImage smooth =
                imageOf(providers[i].source.scaled(120, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            QTRY_COMPARE(imageOf(entities[i]->cachedPixmap()), smooth);
        }
    }

    void staleSmoothCopiesAreDropped()
    {
        Provider provider;
        provider.source = patterned(QSize(100, 100));
        PixmapWithCacheEntity entity(&provider);
        entity.setRect(QRectF(0, 0, 50, 50));
        const QPixmap current = filled(QSize(50, 50), Qt::blue);
        entity.setPixmap(current);

        const QPixmap other = filled(QSize(30, 30), Qt::green);
        // The bounds are 50 x 50, so a copy made for 30 x 30 belongs to an earlier size and is
        // ignored. The slot is called directly, which makes the late arrival repeatable.
        entity.scaleHelper()->onScaledPixmapFinished(other, QSize(30, 30));
        // The size fits here, but a null pixmap means the scaling gave nothing; taking it would
        // blank a good copy.
        entity.scaleHelper()->onScaledPixmapFinished(QPixmap(), QSize(50, 50));
        QCOMPARE(imageOf(entity.cachedPixmap()), imageOf(current));

        const QPixmap fitting = filled(QSize(50, 50), Qt::green);
        // Picture and size both fit the bounds, so this one replaces the current copy.
        entity.scaleHelper()->onScaledPixmapFinished(fitting, QSize(50, 50));
        QCOMPARE(imageOf(entity.cachedPixmap()), imageOf(fitting));
    }

    void destroyedPainterIsSkipped()
    {
        Provider provider;
        provider.source = patterned(QSize(90, 90));
        // Created with new because deleting it while its request is still pending is the step
        // under test.
        auto *entity = new PixmapWithCacheEntity(&provider);
        entity->setRect(QRectF(0, 0, 40, 40));
        render(*entity, QSize(40, 40));
        const int id = entity->cacheId();
        QVERIFY(PixmapWithCacheEntity::reportCache()->contains(id));
        // Taken after the paint, so any later call can come just from the queued request.
        const int calls = provider.sourceCalls;
        delete entity;
        // The destructor has to take its entry out of the shared cache, or the copy would stay
        // there with no owner.
        QVERIFY(!PixmapWithCacheEntity::reportCache()->contains(id));
        // The queued request finds the painter gone and asks nobody.
        QTest::qWait(0);
        // A second pass picks up events that were posted while the first one ran.
        QCoreApplication::processEvents();
        QCOMPARE(provider.sourceCalls, calls);
    }

    void releasedCopyStartsAgainFromTheProvider()
    {
        Provider provider;
        provider.source = patterned(QSize(60, 40));
        PixmapWithCacheEntity entity(&provider);
        entity.setRect(QRectF(0, 0, 60, 40));
        // Yellow differs from the provider's pattern, so the last check can tell a kept copy from
        // a newly made one.
        const QPixmap shown = filled(QSize(60, 40), Qt::yellow);
        QVERIFY(entity.setPixmap(shown) != 0);
        QVERIFY(entity.releaseCachedPixmap());
        QVERIFY(!entity.hasCachedPixmap());
        // Releasing when nothing is held counts as success, so callers need not check first.
        QVERIFY(entity.releaseCachedPixmap());
        // An update replaces an existing copy and does not create one: after the release it
        // reports false.
        QVERIFY(!entity.updateCachedPixmap(shown));
        // Asking for the copy builds it again from the provider. The source is 60 x 40 like the
        // bounds, so no scaling changes its pixels.
        QCOMPARE(imageOf(entity.cachedPixmap()), imageOf(provider.source));
    }

    void exportFallsBackToThePlaceholder()
    {
        Provider provider;
        PixmapWithCacheEntity entity(&provider);
        QCOMPARE(entity.outputPixmap().size(), QSize(64, 64));
        // Once the provider has a picture it is handed on at its own size, 7 x 5; no bounds are
        // set on this painter.
        provider.exported = patterned(QSize(7, 5));
        QCOMPARE(entity.outputPixmap().size(), QSize(7, 5));
        QCOMPARE(entity.exportPixmap().size(), QSize(7, 5));

        UseOutputPixmapEntity preview(nullptr);
        // The preview painter differs from the one above: without a provider it returns a null
        // pixmap and no placeholder.
        QVERIFY(preview.outputPixmap().isNull());
        QVERIFY(preview.sourcePixmap().isNull());
        UseOutputPixmapEntity withProvider(&provider);
        QCOMPARE(withProvider.outputPixmap().size(), QSize(7, 5));
    }

    void previewDrawnUnscaled()
    {
        Provider provider;
        const QPixmap preview = filled(QSize(30, 20), Qt::red);
        provider.preview = preview;
        UseOutputPixmapEntity entity(&provider);
        entity.setRect(QRectF(10, 10, 100, 100));
        // The 30 x 20 preview keeps its size in the 100 x 100 bounds and starts at their top left
        // corner, (10, 10), neither stretched nor centred.
        QCOMPARE(extentOf(render(entity, QSize(120, 120)), Qt::red), QRect(10, 10, 30, 20));

        // Without a preview: a light grey ground and the placeholder.
        provider.preview = QPixmap();
        const QImage image = render(entity, QSize(120, 120));
        QCOMPARE(image.pixelColor(12, 12), QColor(230, 230, 230));
        QRect marks;
        // The scan covers 12 to 107, two pixels inside the bounds of 10 to 110, so their edges
        // cannot count as marks.
        for (int y = 12; y < 108; ++y) {
            for (int x = 12; x < 108; ++x) {
                if (image.pixelColor(x, y) != QColor(230, 230, 230))
                    marks |= QRect(x, y, 1, 1);
            }
        }
        // The placeholder, centred: (100 - 64) / 2 in from the bounds.
        QVERIFY(!marks.isNull());
        // The bounds start at 10, so the placeholder starts at 10 + 18 = 28. Containment is tested
        // and not equality, which allows for placeholder pixels that do not stand out at its rim.
        QVERIFY(QRect(28, 28, 64, 64).contains(marks));
    }

    void colourBar_data()
    {
        QTest::addColumn<QSize>("bounds");
        QTest::addColumn<QRect>("bar");
        // 24 pixels stay free above and below: 400 - 2 * 24 = 352. The bar ends at 27 + 20 = 47,
        // which leaves 13 pixels to its right.
        QTest::newRow("60 x 400") << QSize(60, 400) << QRect(27, 24, 20, 352);
        // The same margins in an odd width: 100 - 48 = 52 high, and 61 - 48 leaves 13 on the right
        // again.
        QTest::newRow("61 x 100") << QSize(61, 100) << QRect(28, 24, 20, 52);
    }

    void colourBar()
    {
        QFETCH(QSize, bounds);
        QFETCH(QRect, bar);
        PseudoColorEntity entity;
        entity.setRect(QRectF(QPointF(0, 0), bounds));
        // A palette of one solid colour makes the extent of green equal to the bar, however the
        // 256 rows are scaled.
        const QPixmap palette = filled(QSize(1, 256), Qt::green);
        entity.setPixmap(palette);
        entity.setTexts(QStringLiteral("40.0"), QStringLiteral("20.0"));
        QCOMPARE(entity.barRect(), bar);
        const QImage image = render(entity, bounds);
        QCOMPARE(extentOf(image, Qt::green), bar);
        // Column 1 is far left of the bar, so the ground has to cover the whole bounds and not
        // just the area behind the bar.
        QCOMPARE(image.pixelColor(1, bounds.height() / 2), QColor(31, 36, 44));

        entity.clear();
        // clear drops the texts along with the palette, so no old temperatures stay beside a
        // missing bar.
        QVERIFY(entity.pixmap().isNull() && entity.topText().isEmpty() && entity.bottomText().isEmpty());
        // Without a palette: the ground and no bar.
        QVERIFY(extentOf(render(entity, bounds), Qt::green).isNull());
    }

    void colourBarTextsStayOnTheBar_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        // The long rows hold seven or eight characters, with sign and unit, which would overrun a
        // narrow bar at the usual font size.
        QTest::newRow("hot, Celsius") << QStringLiteral("1116.2°C") << QStringLiteral("23.4°C");
        QTest::newRow("cold, Fahrenheit") << QStringLiteral("-40.5°F") << QStringLiteral("-148.2°F");
        QTest::newRow("short") << QStringLiteral("40.0") << QStringLiteral("20.0");
    }

    void colourBarTextsStayOnTheBar()
    {
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        // A colour bar as wide as the report's (3 grid columns of 26).
        const QSize bounds(78, 300);
        PseudoColorEntity entity;
        entity.setRect(QRectF(QPointF(0, 0), bounds));
        entity.setPixmap(filled(QSize(1, 256), Qt::green));
        entity.setTexts(top, bottom);
        // Drawn on a wider ground: no text stands out over the bar's sides.
        const int side = 60;
        // 60 pixels of black are added on both sides, so a text that is too wide lands on them and
        // can be counted instead of being cut off by the image.
        QImage image(bounds.width() + 2 * side, bounds.height(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.translate(side, 0);
            entity.paint(&painter, nullptr, nullptr);
        }
        // Counts pixels with a grey value above 100. The ground (31, 36, 44) comes to 35 and stays
        // below, while pure green comes to 127 and does count, but the bar lies inside the sides
        // that are checked for zero.
        auto lightIn = [&](int left, int right, int fromY, int toY) {
            int light = 0;
            for (int y = fromY; y < toY; ++y) {
                for (int x = left; x < right; ++x)
                    light += qGray(image.pixel(x, y)) > 100;
            }
            return light;
        };
        const int textHeight = PseudoColorEntity::TextHeight;
        QCOMPARE(lightIn(0, side, 0, bounds.height()), 0);
        QCOMPARE(lightIn(side + bounds.width(), image.width(), 0, bounds.height()), 0);
        // The two outer checks would also pass if no text were drawn, so light pixels are required
        // in the top and bottom bands.
        QVERIFY(lightIn(side, side + bounds.width(), 0, textHeight) > 0);
        QVERIFY(lightIn(side, side + bounds.width(), bounds.height() - textHeight, bounds.height()) > 0);
        // A short text keeps the usual 16 points.
        const QFont font = PseudoColorEntity::labelFont(top, bottom, bounds.width(), &image);
        // Of the three rows this holds just for "40.0"; the longer texts may get a smaller font.
        if (top.size() <= 4)
            QCOMPARE(font.pointSizeF(), 16.0);
        // Measured on the same image the font was chosen for, because text widths depend on the
        // resolution of the device.
        const QFontMetricsF metrics(font, &image);
        QVERIFY(metrics.horizontalAdvance(top) <= bounds.width());
        QVERIFY(metrics.horizontalAdvance(bottom) <= bounds.width());
    }

    void pixmapEntityRescalesOnNewSource()
    {
        PixmapEntity entity;
        entity.setRect(QRectF(0, 0, 20, 10));
        const QPixmap red = filled(QSize(4, 4), Qt::red);
        entity.setPixmap(red);
        // The 4 x 4 source is stretched over the full 20 x 10 bounds, without regard to its
        // aspect.
        QCOMPARE(extentOf(render(entity, QSize(20, 10)), Qt::red), QRect(0, 0, 20, 10));
        const QPixmap blue = filled(QSize(4, 4), Qt::blue);
        entity.setPixmap(blue);
        // The bounds have not changed, so a size check alone would keep showing red; the scaled
        // copy has to go as soon as the source is replaced, and the next paint makes a new one.
        QVERIFY(entity.scaledPixmap().isNull());
        QCOMPARE(extentOf(render(entity, QSize(20, 10)), Qt::blue), QRect(0, 0, 20, 10));
    }

    void mainBadgeOnlyWhenSelectedAndFitting()
    {
        auto *entity = new RadioMetricItemEntity(nullptr);
        GraphicsItem item(entity);
        // Without this flag QGraphicsItem ignores setSelected(true), and the badge could not
        // appear.
        item.setFlag(QGraphicsItem::ItemIsSelectable);
        entity->setRect(QRectF(0, 0, 600, 400));
        bool main = true;
        // The variable is captured by reference, so changing main later alters the answer without
        // setting a new query.
        entity->setMainCellQuery([&main] { return main; });
        const QRect badge = RadioMetricItemEntity::mainBadgeRect(QRectF(0, 0, 600, 400), QStringLiteral("Main"));
        QVERIFY(!badge.isEmpty());
        // QRect::right() is left + width - 1, so 1 is added to get the true edge: 600 - 8 = 592.
        QCOMPARE(badge.right() + 1, 600 - 8);
        QCOMPARE(badge.top(), 12);
        // A cell 10 pixels wide has no room for the badge, which is reported as an empty
        // rectangle.
        QVERIFY(RadioMetricItemEntity::mainBadgeRect(QRectF(0, 0, 10, 400), QStringLiteral("Main")).isEmpty());

        // One pixel in from the corner: inside the badge, but near its edge and so away from the
        // text.
        const QPoint inBadge(badge.left() + 1, badge.top() + 1);
        // The cell is the main one but not selected, so the ground shows through.
        QCOMPARE(render(*entity, QSize(600, 400)).pixelColor(inBadge), QColor(230, 230, 230));
        item.setSelected(true);
        QVERIFY(item.isSelected());
        QVERIFY(render(*entity, QSize(600, 400)).pixelColor(inBadge) != QColor(230, 230, 230));
        main = false;
        // The item is still selected; the query alone now turns the badge off, at the next paint.
        QCOMPARE(render(*entity, QSize(600, 400)).pixelColor(inBadge), QColor(230, 230, 230));
    }

    void serialNumberInWhite()
    {
        RadioMetricItemEntity entity(nullptr);
        entity.setRect(QRectF(0, 0, 300, 300));
        entity.setSerialNumber(3);
        // Setting a number is not enough to show it; pure white must be absent until
        // setSerialShown is called.
        QVERIFY(extentOf(render(entity, QSize(300, 300)), Qt::white).isNull());
        entity.setSerialShown(true);
        const QRect digit = extentOf(render(entity, QSize(300, 300)), Qt::white);
        QVERIFY(!digit.isNull());
        // Antialiased edge pixels are not pure white and fall outside the extent, and a digit is
        // rarely symmetric, so the centre gets a tolerance of 20 pixels.
        QVERIFY(qAbs(digit.center().x() - 150) < 20);
        QVERIFY(digit.height() > 40);
    }

private:
    QTemporaryDir m_dir;
    QString m_solidPath;
};

int main(int argc, char *argv[])
{
    // The test object is built before the helper runs, with no application object created here
    // yet. Its members must therefore not need one; a QPixmap member would.
    TestPixmapPainters test;
    // The helper is given the command line and the test, and its result becomes the exit code, so
    // failed cases reach the caller.
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_pixmap_painters.moc"
