// A cover page with its logo beside a content page holding a radiometric
// cell and a picture cell, and the picture cell's panel.
#include "ReportPictureShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QRadialGradient>
#include <QTemporaryDir>

namespace {

// A hot terminal on a cool cabinet in iron colours.
class PictureShotHeat : public Ovrana::HotPicTakedMaterial
{
public:
    // Starts from the shared camera record and swaps its picture for one painted here and
    // JPEG-encoded in memory, so the shot needs no radiometric file on disk.
    PictureShotHeat()
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName("IR_0107.jpg");
        // A new QImage holds undefined pixels; the gradient fill further down covers the full
        // rectangle, so nothing uninitialised reaches the JPEG.
        QImage image(640, 480, QImage::Format_RGB32);
        QPainter painter(&image);
        QRadialGradient heat(QPointF(400, 210), 330);
        heat.setColorAt(0, QColor(255, 250, 220));
        heat.setColorAt(0.08, QColor(255, 210, 40));
        heat.setColorAt(0.25, QColor(235, 90, 30));
        heat.setColorAt(0.55, QColor(130, 10, 130));
        heat.setColorAt(1, QColor(20, 0, 60));
        painter.fillRect(image.rect(), heat);
        // The painter must let go of the image before it is encoded, so that all drawing is
        // finished when save() reads the pixels.
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        Ovrana::TakedDataBlock block;
        block.kind = Ovrana::TakedDataBlock::FileBytes;
        block.bytes.assign(jpeg.begin(), jpeg.end());
        setPictureBytes(block);
        // Reads the current settings, changes one field and writes the whole struct back, so the
        // other colour settings of the camera record survive.
        Ovrana::PseudoColorSettings settings = getPseudoColorSettings();
        settings.colourCode = 12;
        setPseudoColorSettings(settings);
    }
    bool isValid() const override { return true; }
    // The extremes are constants and are not measured from the painted gradient; changing the
    // colours above does not move these readings.
    void maxTemperature(float &out) override { out = 93.8f; }
    void minTemperature(float &out) override { out = 18.2f; }
};

// Fits a whole page into a fixed view: 2100 x 2970 scene units at 0.2 become 420 x 594 pixels,
// inside the 440 x 610 widget. Change the scale and the fixed size together, because with the
// scroll bars off an overflow would simply be cut away. The view has no parent yet and does not
// own the scene; the caller puts it in a layout.
QGraphicsView *pageView(QGraphicsScene *scene)
{
    auto *view = new QGraphicsView(scene);
    view->setSceneRect(0, 0, 2100, 2970);
    view->scale(0.2, 0.2);
    view->setRenderHint(QPainter::Antialiasing);
    view->setRenderHint(QPainter::SmoothPixmapTransform);
    view->setFixedSize(440, 610);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

} // namespace

// Registers the shot during static initialisation; the lambda runs later and returns 0 when the
// window was saved, otherwise 1.
static ScreenshotRegistration picturePagesShot("report_pictures", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    // Stays at failure until the save succeeds. The block below ends before app.release(), so
    // scenes, widgets and pictures are destroyed while the server still exists.
    int result = 1;
    {
        QTemporaryDir files;
        const QString photo = writeShotPhoto(files.filePath(QStringLiteral("cabinet.jpg")));
        // Declared ahead of the scenes because the radiometric cell is given its plain address;
        // locals die in reverse order, so the picture outlasts the page.
        PictureShotHeat heat;

        QGraphicsScene coverScene;
        coverScene.setBackgroundBrush(QColor("#1A1F26"));
        auto *cover = new Ovrana::CoverPageItemObj;
        coverScene.addItem(cover);
        cover->resize(2100, 2970);
        fillPictureShotCover(cover, QStringLiteral("Inspection report"),
                             writeShotLogo(files.filePath(QStringLiteral("logo.png"))));

        QGraphicsScene contentScene;
        contentScene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        contentScene.addItem(page);
        page->resize(2100, 2970);
        auto *radiometric = new Ovrana::RadiometricCellItem(48, 18);
        page->insertCell(radiometric, 0, 0);
        page->setMainRadiometricCell(radiometric);
        radiometric->setTakedMaterial(&heat);
        // The result may be null. The selection and the panel contents are then skipped, but the
        // window is still saved.
        Ovrana::PictureUnitItemV2 *picture = addShotPictureCell(page, 1, photo, radiometric, QSize(40, 14));
        if (picture)
            picture->setSelected(true);

        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        auto *row = new QHBoxLayout(&window);
        // The layout makes the window the parent of both views. The window is declared after the
        // scenes, so the views go first and never point at a dead scene.
        row->addWidget(pageView(&coverScene));
        row->addWidget(pageView(&contentScene));
        auto *panel = new Ovrana::ConfigUiContentWidget;
        panel->setFixedWidth(320);
        if (picture)
            panel->setConfigUI(picture->configUI());
        row->addWidget(panel);
        window.resize(1260, 640);
        window.show();
        // Delivers the pending show, layout and paint events so that the widgets have their final
        // geometry when the window is saved.
        QCoreApplication::processEvents();
        result = saveWidgetShot(&window, out) ? 0 : 1;
        // Empties the panel and unhooks the stack picture while the cell, the panel and the
        // picture all still exist, rather than leaving it to destruction order.
        panel->setConfigUI(nullptr);
        radiometric->setTakedMaterial(nullptr);
    }
    app.release();
    return result;
});
