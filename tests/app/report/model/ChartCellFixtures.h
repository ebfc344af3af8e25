/*
 * Builds the picture and the page that curve and histogram cells are tested on, with pixel values
 * known in advance. A ChartPicture first assembles its camera record, with or without rules and
 * lines, and then gives the rules in it their pixels; each rule's extremes are derived from those
 * pixels. A ChartPage owns one such picture and places the cells, which stay unlinked until
 * linkPicture hands a picture to the radiometric cell and points both charts at that cell. A
 * picture passed in from outside has to outlive the page's cells.
 */
#ifndef TESTS_APP_REPORT_MODEL_CHARTCELLFIXTURES_H
#define TESTS_APP_REPORT_MODEL_CHARTCELLFIXTURES_H

// A camera picture whose rules carry measured pixels, among them a line and
// a polyline, and a content page with a radiometric cell in row 0 and a
// curve and a histogram cell in row 1.
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CurveChartItem.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QByteArray>
#include <QGraphicsScene>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace chartCells {

// Ids 0 to 2 come with the camera record; 3 and 4 exist only in a picture built with both rules
// and lines.
enum RuleIds { WholeRule = 0, PointRule = 1, RectangleRule = 2, LineRule = 3, PolylineRule = 4 };

// A warm stretch along the line: 20 degC rising to 60 and back.
inline std::vector<double> lineProfile()
{
    std::vector<double> values;
    // Half a sine wave over 60 samples: i = 0 gives 20, i = 29 and 30 give about 59.99, and i = 59
    // is back at 20 within rounding.
    for (int i = 0; i < 60; ++i)
        values.push_back(20.0 + 40.0 * std::sin(3.14159265358979 * i / 59.0));
    return values;
}

inline std::vector<double> polylineProfile()
{
    return {25.0, 26.5, 28.0, 31.0, 29.5, 27.0};
}

inline std::vector<double> rectanglePixels()
{
    return {18.0, 19.0, 20.0, 21.0, 22.0, 23.0, 24.0, 25.0};
}

// The camera fixture; `withLines` adds the line "L1" (3) and the polyline
// "PL1" (4); `withRules` false leaves no rule at all. `displayJpeg`, when
// given, is the picture a radiometric cell shows.
class ChartPicture : public Ovrana::HotPicTakedMaterial
{
public:
    explicit ChartPicture(bool withLines = true, bool withRules = true, const QByteArray &displayJpeg = {})
        : HotPicTakedMaterial(record(withLines, withRules, displayJpeg))
    {
        setFileName("IR_0118.jpg");
        if (!withRules)
            return;
        setPixels(WholeRule, {20.0, 80.5, -5.25, 20.0});
        setPixels(PointRule, {80.5});
        setPixels(RectangleRule, rectanglePixels());
        if (withLines) {
            setPixels(LineRule, lineProfile());
            setPixels(PolylineRule, polylineProfile());
        }
    }
    bool isValid() const override { return true; }
    // The picture-wide extremes are constants, independent of the rules, so a picture built
    // without rules still answers 80.5 and -5.3.
    void maxTemperature(float &out) override { out = 80.5f; }
    void minTemperature(float &out) override { out = -5.3f; }

    // Gives a rule a fresh result whose maximum and minimum are taken from the pixels, so the
    // three agree; an id without a rule is ignored. The list must not be empty, because the
    // iterators to its extremes are dereferenced.
    void setPixels(int id, const std::vector<double> &pixels)
    {
        Ovrana::Rule *target = rule(id);
        if (!target)
            return;
        Ovrana::RuleResult result;
        result.maxTemperature = float(*std::max_element(pixels.begin(), pixels.end()));
        result.minTemperature = float(*std::min_element(pixels.begin(), pixels.end()));
        result.pixels = pixels;
        target->setResult(result);
    }

private:
    static Ovrana::HotPicTakedMaterialRecord record(bool withLines, bool withRules, const QByteArray &displayJpeg)
    {
        Ovrana::HotPicTakedMaterialRecord r = irFixtures::cameraRecord();
        if (!displayJpeg.isEmpty()) {
            // The JPEG is decoded just to learn its size; the block keeps the encoded bytes. Bytes
            // that do not decode give a null image and so a block of 0 x 0.
            const QImage shown = QImage::fromData(displayJpeg, "JPG");
            r.secondBlock.kind = Ovrana::TakedDataBlock::FileBytes;
            r.secondBlock.width = std::uint16_t(shown.width());
            r.secondBlock.height = std::uint16_t(shown.height());
            r.secondBlock.bytes.assign(displayJpeg.begin(), displayJpeg.end());
            r.pictureBytes = r.secondBlock;
        }
        if (!withRules) {
            // The map holds raw pointers, so clearing it alone would leak the rules. This path
            // returns early: without rules, no lines are added either.
            for (auto &entry : r.rules)
                delete entry.second;
            r.rules.clear();
            return r;
        }
        if (withLines) {
            r.rules[LineRule] = new Ovrana::Rule(LineRule, Ovrana::Rule::Line,
                                                 irFixtures::shape("L1", {{100, 200}, {900, 300}}));
            r.rules[PolylineRule] = new Ovrana::Rule(
                PolylineRule, Ovrana::Rule::Polyline, irFixtures::shape("PL1", {{100, 500}, {500, 800}, {900, 500}}));
        }
        return r;
    }
};

struct ChartPage
{
    ChartPage()
    {
        page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        radiometric = new Ovrana::RadiometricCellItem(32, 9);
        page->insertCell(radiometric, 0, 0);
        curve = new Ovrana::CurveChartItem(32, 10);
        page->insertCell(curve, 0, 1);
        histogram = new Ovrana::HistogramChartItem(32, 10);
        page->insertCell(histogram, 1, 1);
        // The casts give both list entries one pointer type, which a braced list in a range-for
        // needs. A cell without a configuration UI is skipped.
        for (Ovrana::ReportCellItem *cell : {static_cast<Ovrana::ReportCellItem *>(curve),
                                             static_cast<Ovrana::ReportCellItem *>(histogram)}) {
            if (Ovrana::ConfigUI *ui = cell->configUI())
                ui->setPage(page);
        }
    }
    void linkPicture(Ovrana::TakedMaterial *shown)
    {
        radiometric->setTakedMaterial(shown);
        curve->setLinkedPic(radiometric);
        histogram->setLinkedPic(radiometric);
    }
    void linkPicture() { linkPicture(&picture); }
    // Every cell goes before the picture it reads.
    ~ChartPage()
    {
        // Runs before any member is destroyed, so scene and picture still exist while the page and
        // its cells go.
        scene.removeItem(page);
        delete page;
    }
    ChartPicture picture;
    QGraphicsScene scene;
    Ovrana::ContentPageItemObj *page = nullptr;
    Ovrana::RadiometricCellItem *radiometric = nullptr;
    Ovrana::CurveChartItem *curve = nullptr;
    Ovrana::HistogramChartItem *histogram = nullptr;
};

} // namespace chartCells

#endif
