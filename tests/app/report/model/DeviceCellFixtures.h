#ifndef TESTS_APP_REPORT_MODEL_DEVICECELLFIXTURES_H
#define TESTS_APP_REPORT_MODEL_DEVICECELLFIXTURES_H

// A content page with two radiometric cells in row 0, each showing an
// offline-container picture in memory, a device cell (code 24) in row 1 and
// an instrument cell (code 21) in row 2, both linked to the first picture.
// Needs the application object (runTakedTestWithServer).
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/DeviceInfoItemV2.h"
#include "app/report/model/InstrumentInfoItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QGraphicsScene>
#include <QStringList>

#include <string>

namespace deviceCells {

// The offline fixture with its device texts and capture time replaced.
class Picture : public Ovrana::OfflinePicTakedMaterial
{
public:
    Picture(const std::string &name, const std::string &model, const std::string &serial, qint64 shootTime)
        : OfflinePicTakedMaterial(record(model, serial, shootTime))
    {
        setFileName(name);
    }
    // In memory as if parsed: no algorithms are needed to read its texts.
    bool isValid() const override { return true; }

private:
    static Ovrana::OfflinePicTakedMaterialRecord record(const std::string &model, const std::string &serial,
                                                        qint64 shootTime)
    {
        Ovrana::OfflinePicTakedMaterialRecord picture = offlineFixtures::pictureRecord();
        picture.info.pictureType = 3;
        picture.deviceTexts[1] = model;
        picture.deviceTexts[2] = serial;
        picture.captureInfo.shootTime = shootTime;
        return picture;
    }
};

struct DevicePage
{
    DevicePage()
    {
        page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        first = new Ovrana::RadiometricCellItem(28, 9);
        second = new Ovrana::RadiometricCellItem(28, 9);
        page->insertCell(first, 0, 0);
        page->insertCell(second, 1, 0);
        device = static_cast<Ovrana::DeviceInfoItem *>(page->lineAt(1)->createCell(24));
        instrument = static_cast<Ovrana::InstrumentInfoItem *>(page->lineAt(2)->createCell(21));
    }
    void linkPictures()
    {
        first->setTakedMaterial(&firstPicture);
        second->setTakedMaterial(&secondPicture);
        device->setLinkedPic(first);
        instrument->setLinkedPic(first);
    }
    // Every cell goes before the pictures it reads.
    ~DevicePage()
    {
        scene.removeItem(page);
        delete page;
    }
    Picture firstPicture{"IR_0001.jpg", "Model Y", "SER-77", 1680674828};
    Picture secondPicture{"IR_0002.jpg", "TX-640", "0012345678901", 1700000000};
    QGraphicsScene scene;
    Ovrana::ContentPageItemObj *page = nullptr;
    Ovrana::RadiometricCellItem *first = nullptr;
    Ovrana::RadiometricCellItem *second = nullptr;
    Ovrana::DeviceInfoItem *device = nullptr;
    Ovrana::InstrumentInfoItem *instrument = nullptr;
};

// Every grid cell's full text, row by row, columns joined by "|".
inline QStringList tableTexts(const Ovrana::TableUnitItem &table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.cellData(row, column, Ovrana::TableUnitItem::FullTextRole).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace deviceCells

#endif
