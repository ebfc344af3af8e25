#ifndef TESTS_APP_REPORT_MODEL_MEASURECELLFIXTURES_H
#define TESTS_APP_REPORT_MODEL_MEASURECELLFIXTURES_H

// A content page with a radiometric cell in row 0 whose picture has fixed
// rule and picture-wide parameters, an expert table in row 1 and a global
// table in row 2, both linked to it.
#include "app/control/takedMaterial/MeasureParameters.h"
#include "app/report/model/ExpertMeasureItemV2.h"
#include "app/report/model/GlobalMeasureItemV2.h"
#include "tests/app/report/model/ResultTableFixtures.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace measureCells {

// Emissivity, reflected temperature and distance of one rule.
inline void setRuleParameters(Ovrana::IRTakedMaterial &picture, int id, float emissivity, float reflected,
                              float distance)
{
    Ovrana::Rule *rule = picture.rule(id);
    Ovrana::RuleSettings settings = rule->getSettings();
    settings.emissivity = emissivity;
    settings.reflectedTemperature = reflected;
    settings.distance = distance;
    rule->setSettings(settings);
}

inline void setPictureParameters(Ovrana::IRTakedMaterial &picture, float distance, float humidity,
                                 float emissivity, float reflected, float ambient)
{
    Ovrana::MeasureParameters parameters = picture.getMeasureParameters();
    parameters.distance = distance;
    parameters.humidity = humidity;
    parameters.emissivity = emissivity;
    parameters.reflectedTemperature = reflected;
    parameters.ambientTemperature = ambient;
    picture.setMeasureParameters(parameters);
}

// The fixture's values: rules P1 and R1 with 0.95 / 20 °C / 1 m and
// 0.5 / 30 °C / 2 m; the picture 5 m, 45 %, 0.95, 20 °C, 25 °C.
inline void setSampleParameters(Ovrana::IRTakedMaterial &picture)
{
    setRuleParameters(picture, 1, 0.95f, 20.0f, 1.0f);
    setRuleParameters(picture, 2, 0.5f, 30.0f, 2.0f);
    setPictureParameters(picture, 5.0f, 45.0f, 0.95f, 20.0f, 25.0f);
}

struct MeasurePage
{
    MeasurePage()
    {
        page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        radiometric = new Ovrana::RadiometricCellItem(32, 9);
        page->insertCell(radiometric, 0, 0);
        expert = new Ovrana::ExpertMeasureItemV2;
        page->insertCell(expert, 0, 1);
        global = new Ovrana::GlobalMeasureItemV2;
        page->insertCell(global, 0, 2);
        setSampleParameters(picture);
    }
    void linkPicture()
    {
        radiometric->setTakedMaterial(&picture);
        expert->setLinkedPic(radiometric);
        global->setLinkedPic(radiometric);
    }
    ~MeasurePage()
    {
        scene.removeItem(page);
        delete page;
    }
    resultTables::StubPicture picture;
    QGraphicsScene scene;
    Ovrana::ContentPageItemObj *page = nullptr;
    Ovrana::RadiometricCellItem *radiometric = nullptr;
    Ovrana::ExpertMeasureItemV2 *expert = nullptr;
    Ovrana::GlobalMeasureItemV2 *global = nullptr;
};

inline QByteArray savedCell(Ovrana::ReportCellItem &cell)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(0);
    cell.save(out);
    return bytes;
}

} // namespace measureCells

#endif
