// A content page with a radiometric cell showing a fixture picture and its
// colour bar, the cell's panel beside it, and the heat-picture chooser.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/report/editor/ChooseHotPicDialog.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/TextUnitItem.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPainter>

#include <memory>

namespace {

// The camera fixture with a larger picture and fixed span.
class ShotPicture : public Ovrana::HotPicTakedMaterial
{
public:
    // Builds the picture from the camera record, then replaces its image with a generated 640 x
    // 480 JPEG. The spot coordinates go straight to heatJpeg, so each instance can look different.
    ShotPicture(const std::string &name, double spotX, double spotY)
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName(name);
        Ovrana::TakedDataBlock block;
        block.kind = Ovrana::TakedDataBlock::FileBytes;
        const QByteArray jpeg = heatJpeg(QSize(640, 480), spotX, spotY);
        block.bytes.assign(jpeg.begin(), jpeg.end());
        setPictureBytes(block);
        // A read, change and write back of the whole struct keeps the remaining colour settings
        // that came from the record.
        Ovrana::PseudoColorSettings settings = getPseudoColorSettings();
        settings.colourCode = 12; // iron
        setPseudoColorSettings(settings);
    }
    bool isValid() const override { return true; }
    // Fixed readings keep the colour bar's span the same for every instance, whatever the spot
    // position passed to the constructor.
    void maxTemperature(float &out) override { out = 86.4f; }
    void minTemperature(float &out) override { out = 21.7f; }
};

// Returns the manager that already exists, or creates one and stores it in `owned`. When one is
// found `owned` stays empty, so the caller does not delete a manager it did not create. The caller
// must keep `owned` alive for as long as it uses the returned pointer.
Ovrana::MaterialTakedManager *ensureRegistry(std::unique_ptr<Ovrana::MaterialTakedManager> &owned)
{
    if (Ovrana::MaterialTakedManager *found = Ovrana::findMaterialTakedManager())
        return found;
    owned = std::make_unique<Ovrana::MaterialTakedManager>();
    return owned.get();
}

} // namespace

// Builds page, view and panel in an inner block and releases the server after that block, so no
// item or widget is left when app.release() runs.
static ScreenshotRegistration radiometricPageShot(
    "report_radiometric", [](int argc, char **argv, const QString &out) {
        Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
        if (!initShotServer(app))
            return 1;
        int result = 1;
        {
            // Lives on the stack and is declared before the scene, so it outlasts the cell that is
            // handed its address.
            ShotPicture picture("IR_0042.jpg", 0.62, 0.4);
            QGraphicsScene scene;
            scene.setBackgroundBrush(QColor("#1A1F26"));
            auto *page = new Ovrana::ContentPageItemObj;
            scene.addItem(page);
            page->resize(2100, 2970);
            auto *title = new Ovrana::TextUnitItem(64, 2, 4);
            title->setTextAlignment(4);
            title->setText(QStringLiteral("Transformer station 4, feeder cabinet"));
            page->insertCell(title, 0, 0);
            auto *cell = new Ovrana::RadiometricCellItem(48, 18);
            // The last argument is 1 because the title was inserted with 0 just before; the title
            // has to go in first for the cell to follow it.
            page->insertCell(cell, 0, 1);
            page->setMainRadiometricCell(cell);
            cell->setTakedMaterial(&picture);
            cell->setSelected(true);

            QWidget window;
            window.setObjectName(QStringLiteral("window"));
            window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
            auto *row = new QHBoxLayout(&window);
            auto *view = new QGraphicsView(&scene);
            // Shows the upper 1500 of the page's 2970 units. At 0.36 that is 756 x 540 pixels,
            // which fits the minimum size of 780 x 560 without scrolling.
            view->setSceneRect(0, 0, 2100, 1500);
            view->scale(0.36, 0.36);
            view->setRenderHint(QPainter::Antialiasing);
            view->setRenderHint(QPainter::SmoothPixmapTransform);
            view->setMinimumSize(780, 560);
            // The stretch of 1 gives spare width to the view, while the panel keeps its 320
            // pixels. View and panel need 1100 together, leaving 40 of the window's 1140 for
            // margins and spacing.
            row->addWidget(view, 1);
            auto *panel = new Ovrana::ConfigUiContentWidget;
            panel->setFixedWidth(320);
            panel->setConfigUI(cell->configUI());
            row->addWidget(panel);
            window.resize(1140, 600);
            window.show();
            QCoreApplication::processEvents();
            result = saveWidgetShot(&window, out) ? 0 : 1;
            // The panel drops the cell's UI and the cell drops the picture before the block ends,
            // while all of them are still alive.
            panel->setConfigUI(nullptr);
            cell->setTakedMaterial(nullptr);
        }
        app.release();
        return result;
    });

// Fills a collection with registered pictures and saves the chooser that lists it. The locals are
// declared in order of dependence: manager, collection, dialog. They are destroyed the other way
// round, so the dialog goes first.
static ScreenshotRegistration heatPictureDialogShot(
    "report_heat_picture_dialog", [](int argc, char **argv, const QString &out) {
        Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
        if (!initShotServer(app))
            return 1;
        int result = 1;
        {
            std::unique_ptr<Ovrana::MaterialTakedManager> owned;
            Ovrana::MaterialTakedManager *registry = ensureRegistry(owned);
            Ovrana::TakedCollection report(-7, "ReportCollection", 0, 0);
            const char *names[] = {"IR_0042.jpg", "IR_0043.jpg", "IR_0047.jpg", "IR_0051.jpg"};
            const double spots[][2] = {{0.62, 0.4}, {0.3, 0.5}, {0.5, 0.7}, {0.8, 0.2}};
            std::vector<int> ids;
            // Names and spots are parallel arrays: index 1 pairs IR_0043.jpg with the spot 0.3,
            // 0.5. A new entry needs a line in both arrays and a higher loop bound.
            for (int i = 0; i < 4; ++i) {
                int id = 0;
                // The id is passed in as 0 and read back after the call; a picture whose
                // registration fails contributes no id, so the list can be shorter than four.
                if (registry->registerMaterialTaked(id, new ShotPicture(names[i], spots[i][0], spots[i][1])))
                    ids.push_back(id);
            }
            report.retainAll(ids);
            Ovrana::ChooseHotPicDialog dialog;
            // The collection is set before show(), so the first paint already has the pictures to
            // draw.
            dialog.setCollection(&report);
            dialog.show();
            QCoreApplication::processEvents();
            result = saveWidgetShot(&dialog, out) ? 0 : 1;
        }
        app.release();
        return result;
    });
