// The report's page list: cover, two content pages showing their pictures
// (the first selected) and the summary.
#include "ReportPageListShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/report/editor/EntryView.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QBuffer>
#include <QPainter>
#include <QRadialGradient>
#include <QTranslator>

namespace {

// A dark panel with one glowing spot, as a thermal picture of a hot joint.
class GlowPicture : public Ovrana::HotPicTakedMaterial
{
public:
    // Draws the picture, encodes it as a JPEG in memory and hands those bytes to the base class,
    // so no picture file is needed on disk. The spot is given in image pixels, within 320 by 240.
    GlowPicture(const std::string &name, const QPointF &spot, const QColor &glow)
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName(name);
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(QColor(24, 16, 72));
        {
            // The painter has its own scope so that it has finished with the image before the
            // image is encoded.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // With a radius of 150 pixels, the glow colour peaks 22.5 pixels from the spot (0.15)
            // and the purple at 90 (0.6). The last stop equals the panel's fill colour, and pixels
            // beyond the radius keep it, so the spot fades out without an edge.
            QRadialGradient gradient(spot, 150);
            gradient.setColorAt(0, QColor(255, 250, 210));
            gradient.setColorAt(0.15, glow);
            gradient.setColorAt(0.6, QColor(110, 20, 120));
            gradient.setColorAt(1, QColor(24, 16, 72));
            painter.fillRect(image.rect(), gradient);
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        Ovrana::TakedDataBlock block;
        // The block carries an encoded file rather than raw pixels, hence the size is given
        // separately.
        block.kind = Ovrana::TakedDataBlock::FileBytes;
        block.width = image.width();
        block.height = image.height();
        block.bytes.assign(jpeg.begin(), jpeg.end());
        setPictureBytes(block);
    }
    // Counts as valid whatever the base class would make of the drawn picture.
    bool isValid() const override { return true; }
};

} // namespace

// Shows the page list alone, with one content page for each of two drawn pictures. The pictures
// are declared before the view, and the entries are cleared while both still exist.
static ScreenshotRegistration pageListShot("report_page_list", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    QTranslator english;
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
    int result = 1;
    {
        GlowPicture breaker("IR_0042.jpg", QPointF(200, 90), QColor(250, 170, 20));
        GlowPicture cable("Cable tray B.jpg", QPointF(90, 160), QColor(240, 90, 30));
        Ovrana::EntryView view;
        const QList<Ovrana::ContentPageEntryItem *> entries =
            fillShotPageList(view.container(), {shotContentPage(&breaker), shotContentPage(&cable)});
        view.resize(130, 520);
        view.show();
        // The thumbnails must be settled before the grab, since they are what this shot shows.
        settleShotThumbnails(entries);
        result = saveWidgetShot(&view, out) ? 0 : 1;
        view.container()->clearEntries();
    }
    app.release();
    return result;
});
