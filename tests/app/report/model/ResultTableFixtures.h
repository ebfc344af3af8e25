#ifndef TESTS_APP_REPORT_MODEL_RESULTTABLEFIXTURES_H
#define TESTS_APP_REPORT_MODEL_RESULTTABLEFIXTURES_H

// A content page with a radiometric cell in row 0 whose picture carries
// rules with fixed results, and a rule-result table linked to it in row 1.
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/TempResTableItem.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QGraphicsScene>

namespace resultTables {

// Present data, rules as the fixture record gives them: 0 whole picture,
// 1 point "P1", 2 rectangle "R1".
class StubPicture : public Ovrana::HotPicTakedMaterial
{
public:
    StubPicture()
        : Ovrana::HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName("IR_0001.jpg");
    }
    bool isValid() const override { return true; }
};

inline void setRule(Ovrana::IRTakedMaterial &picture, int id, bool max, bool min, bool average, bool centre,
                    bool difference, float base = 30.0f)
{
    Ovrana::Rule *rule = picture.rule(id);
    Ovrana::RuleSettings settings = rule->getSettings();
    settings.showMax = max;
    settings.showMin = min;
    settings.showAverage = average;
    settings.showCentre = centre;
    settings.showDifference = difference;
    rule->setSettings(settings);
    Ovrana::RuleResult result;
    result.maxTemperature = base + 10;
    result.minTemperature = base - 10;
    result.averageTemperature = base;
    result.centreTemperature = base + 1;
    result.difference = 20;
    rule->setResult(result);
}

struct ResultPage
{
    ResultPage()
    {
        page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        radiometric = new Ovrana::RadiometricCellItem(32, 9);
        page->insertCell(radiometric, 0, 0);
        table = new Ovrana::TempResTableItem;
        page->insertCell(table, 0, 1);
    }
    void linkPicture()
    {
        radiometric->setTakedMaterial(&picture);
        table->setLinkedPic(radiometric);
    }
    // Every cell goes before the picture it reads.
    ~ResultPage()
    {
        scene.removeItem(page);
        delete page;
    }
    StubPicture picture;
    QGraphicsScene scene;
    Ovrana::ContentPageItemObj *page = nullptr;
    Ovrana::RadiometricCellItem *radiometric = nullptr;
    Ovrana::TempResTableItem *table = nullptr;
};

// Column 0 and column 1 of every row, joined by "=".
inline QStringList tableRows(const Ovrana::TableUnitItem &table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows << table.cellData(row, 0, 6).toString() + QLatin1Char('=') + table.cellData(row, 1, 6).toString();
    return rows;
}

} // namespace resultTables

#endif
