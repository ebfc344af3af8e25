#ifndef TESTS_SCREENSHOTS_REPORTMEASURESHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTMEASURESHOTFIXTURES_H

// Page-filling pieces of the measurement and summary shots, meant to be
// combined into larger report pages.
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ExpertMeasureItemV2.h"
#include "app/report/model/GlobalMeasureItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <memory>
#include <string>
#include <vector>

namespace measureShots {

// A cool scene with one warm spot, as a 320 x 240 JPEG.
inline QByteArray warmSpotJpeg(double spotX, double spotY)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(30, 8, 70));
    QPainter painter(&image);
    QRadialGradient spot(QPointF(spotX * 320, spotY * 240), 130);
    spot.setColorAt(0, QColor(255, 250, 210));
    spot.setColorAt(0.2, QColor(255, 190, 20));
    spot.setColorAt(0.5, QColor(215, 50, 40));
    spot.setColorAt(1, QColor(30, 8, 70));
    painter.fillRect(image.rect(), spot);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// An offline picture held in memory: its data count as present, as after a
// finished parse.
class ShotOfflinePicture : public Ovrana::OfflinePicTakedMaterial
{
public:
    using OfflinePicTakedMaterial::OfflinePicTakedMaterial;
    bool isValid() const override { return true; }
};

// The offline-container fixture (rules P1 and Cr1, picture-wide parameters
// 3.048 m, 40 %, 0.9, 24 and 23 degC) under its own name, time and image.
inline std::unique_ptr<ShotOfflinePicture> offlinePicture(const std::string &name,
                                                                       qint64 shootTime, double spotX,
                                                                       double spotY)
{
    Ovrana::OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    const QByteArray jpeg = warmSpotJpeg(spotX, spotY);
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    record.captureInfo.shootTime = shootTime;
    record.rules[2]->setSettings([&] {
        Ovrana::RuleSettings settings = record.rules[2]->getSettings();
        settings.emissivity = 0.95f;
        settings.reflectedTemperature = 21.5f;
        settings.distance = 2.0f;
        return settings;
    }());
    auto picture = std::make_unique<ShotOfflinePicture>(std::move(record));
    Ovrana::TakedMaterialInfo info = picture->getInfo();
    info.fileName = name;
    info.pictureType = 3;
    picture->setInfo(info);
    return picture;
}

struct MeasureCells
{
    Ovrana::ExpertMeasureItemV2 *expert = nullptr;
    Ovrana::GlobalMeasureItemV2 *global = nullptr;
};

// An expert and a global table side by side in `row`, both following `cell`.
inline MeasureCells addMeasureCells(Ovrana::ReportPageItemObj *page, Ovrana::RadiometricCellItem *cell, int row)
{
    MeasureCells cells;
    cells.expert = new Ovrana::ExpertMeasureItemV2;
    cells.global = new Ovrana::GlobalMeasureItemV2;
    page->insertCell(cells.expert, 0, row);
    page->insertCell(cells.global, 1, row);
    for (Ovrana::TableUnitItem *table : {static_cast<Ovrana::TableUnitItem *>(cells.expert),
                                         static_cast<Ovrana::TableUnitItem *>(cells.global)}) {
        if (Ovrana::ConfigUI *ui = table->configUI())
            ui->setPage(page);
        table->setLinkedPic(cell);
    }
    return cells;
}

// The summary of the given cells with a remark in the first two rows.
inline void fillSummary(Ovrana::SummaryPageItemObj *page, const std::vector<Ovrana::RadiometricCellItem *> &cells)
{
    page->setSummaryPictures(cells);
    Ovrana::SummaryItem *table = page->summaryItem();
    if (!table)
        return;
    table->setCellData(1, Ovrana::SummaryItem::RemarkColumn, QStringLiteral("Clamp L2 warm, retighten"), 0);
    table->setCellData(2, Ovrana::SummaryItem::RemarkColumn, QStringLiteral("Normal"), 0);
}

} // namespace measureShots

#endif
