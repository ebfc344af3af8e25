// A content page with a radiometric cell and its rule-result table, the
// table's panel beside it, and the cover page with its cover table and panel.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/CoverPageTableItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TempResTableItem.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>

namespace {

// The camera fixture with measured rules.
class RulePicture : public Ovrana::HotPicTakedMaterial
{
public:
    // Gives rules 0, 1 and 2 fixed results through measure(), so the table has both a full set of
    // values and reduced ones to show.
    RulePicture()
        : HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName("IR_0108.jpg");
        measure(0, 80.5f, -5.3f, 21.4f, 20.0f, true);
        // High, low and average are equal here, so the difference comes out as 0.
        measure(1, 80.5f, 80.5f, 80.5f, 0, false);
        measure(2, 24.8f, 19.6f, 21.1f, 0, false);
    }
    bool isValid() const override { return true; }
    void maxTemperature(float &out) override { out = 80.5f; }
    void minTemperature(float &out) override { out = -5.3f; }

private:
    // Stores one rule's display flags and its result. Maximum and average are switched on for
    // every rule, while `whole` decides minimum, centre and difference. The result is filled in
    // completely either way, so a value can be present although its flag is off. The rule with
    // this id must already exist in the picture, because the pointer is used unchecked.
    void measure(int id, float high, float low, float average, float centre, bool whole)
    {
        Ovrana::Rule *target = rule(id);
        // Starting from the rule's own settings leaves the fields not named here as they were.
        Ovrana::RuleSettings settings = target->getSettings();
        settings.showMax = 1;
        settings.showMin = whole;
        settings.showAverage = 1;
        settings.showCentre = whole;
        settings.showDifference = whole;
        target->setSettings(settings);
        Ovrana::RuleResult result;
        result.maxTemperature = high;
        result.minTemperature = low;
        result.averageTemperature = average;
        result.centreTemperature = centre;
        // Derived rather than passed in, so it cannot disagree with the two extremes: rule 0 gives
        // 80.5 - (-5.3) = 85.8, rule 2 gives 24.8 - 19.6 = 5.2.
        result.difference = high - low;
        target->setResult(result);
    }
};

} // namespace

// Links a result table to a radiometric cell on the same page and saves it next to its panel; the
// picture is declared first because the cell refers to it.
static ScreenshotRegistration ruleTableShot("report_rule_table", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        RulePicture picture;
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        auto *cell = new Ovrana::RadiometricCellItem(48, 14);
        page->insertCell(cell, 0, 0);
        cell->setTakedMaterial(&picture);
        auto *table = new Ovrana::TempResTableItem;
        page->insertCell(table, 0, 1);
        // The link is what ties the table to the rules of the picture, so the cell already has its
        // picture at this point.
        table->setLinkedPic(cell);
        table->setSelected(true);
        // The panel is told its page before it is shown; a table without a panel is tolerated.
        if (Ovrana::ConfigUI *ui = table->configUI())
            ui->setPage(page);

        // 2100 x 1900 units at 0.34 give 714 x 646 pixels, just inside the 740 x 660 minimum.
        auto *view = pageView(&scene, QRectF(0, 0, 2100, 1900), 0.34);
        view->setMinimumSize(740, 660);
        result = saveBesidePanel(view, table, QSize(1120, 700), out) ? 0 : 1;
        // removeItem() hands ownership back to the caller, so the page must be deleted here. Doing
        // so inside the block removes the cell while the picture is still alive.
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});

// Uses the rows a new cover page brings with it and does not insert a table of its own.
static ScreenshotRegistration coverTableShot("report_cover_table", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::CoverPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        // The cast is unchecked and relies on the third line of a new cover starting with its
        // table. If the cover's default lines are reordered, this index has to follow.
        auto *table = static_cast<Ovrana::CoverPageTableItem *>(page->lineAt(2)->cells().first());
        table->setCellData(0, 1, QStringLiteral("Harbour district substation"), 0);
        table->setSelected(true);

        // The whole page is shown: at 0.24 it measures 504 x about 713 pixels, within 540 x 740.
        auto *view = pageView(&scene, QRectF(0, 0, 2100, 2970), 0.24);
        view->setMinimumSize(540, 740);
        result = saveBesidePanel(view, table, QSize(920, 780), out) ? 0 : 1;
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
