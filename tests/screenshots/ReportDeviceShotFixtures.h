#ifndef TESTS_SCREENSHOTS_REPORTDEVICESHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTDEVICESHOTFIXTURES_H

// The device and instrument tables of a report page, for shots that show
// them alone or with the other cells.
#include "ReportShotFixtures.h"

#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/DeviceInfoItemV2.h"
#include "app/report/model/InstrumentInfoItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <memory>
#include <string>

namespace deviceShot {

// An offline picture held in memory as if it had been parsed, with a
// fixed span for its colour bar.
class ShotOfflinePicture : public Ovrana::OfflinePicTakedMaterial
{
public:
    using OfflinePicTakedMaterial::OfflinePicTakedMaterial;
    bool isValid() const override { return true; }
    void maxTemperature(float &out) override { out = 62.4f; }
    void minTemperature(float &out) override { out = 18.9f; }
};

// The offline fixture picture with a shot-sized thermal image, its device
// texts, serial number and capture time.
inline std::unique_ptr<Ovrana::OfflinePicTakedMaterial> picture(const std::string &name = "IR_0142.jpg")
{
    Ovrana::OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    record.info.pictureType = 3;
    const QByteArray jpeg = heatJpeg(QSize(640, 480), 0.62, 0.4);
    record.pictureBytes.kind = Ovrana::TakedDataBlock::FileBytes;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    record.secondBlock = record.pictureBytes;
    record.deviceTexts[1] = "TX-640 Pro";
    record.deviceTexts[2] = "KV2023081500417";
    record.captureInfo.shootTime = 1692093600;
    auto shown = std::make_unique<ShotOfflinePicture>(std::move(record));
    shown->setFileName(name);
    return shown;
}

struct DeviceCells
{
    Ovrana::DeviceInfoItem *device = nullptr;
    Ovrana::InstrumentInfoItem *instrument = nullptr;
};

// A device table in row `line` and an instrument table in row `line` + 1
// of the page, both from the cell factory and linked to `radiometric`;
// the device table carries typed conditions and hides the load current.
inline DeviceCells addDeviceCells(Ovrana::ReportPageItemObj *page, Ovrana::RadiometricCellItem *radiometric, int line)
{
    DeviceCells cells;
    cells.device = static_cast<Ovrana::DeviceInfoItem *>(page->lineAt(line)->createCell(24));
    cells.instrument = static_cast<Ovrana::InstrumentInfoItem *>(page->lineAt(line + 1)->createCell(21));
    cells.device->setLinkedPic(radiometric);
    cells.instrument->setLinkedPic(radiometric);
    cells.device->setRowVisible(5, false);
    // By layout number: with item 5 hidden, items 6 to 13 sit one place back.
    const char *const values[] = {"Substation North, bay 4", "2023-08-15 10:00", "Transformer T2", nullptr,
                                  "630 A", "KV-0417", "Infrared camera", "0.95", "5.0 m", "48 %", "24 °C",
                                  "Sunny", "1.2 m/s"};
    int n = 0;
    for (const char *value : values) {
        if (value)
            cells.device->setItemValue(n, QString::fromUtf8(value));
        ++n;
    }
    return cells;
}

} // namespace deviceShot

#endif
