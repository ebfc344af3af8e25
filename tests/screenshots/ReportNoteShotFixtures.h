#ifndef TESTS_SCREENSHOTS_REPORTNOTESHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTNOTESHOTFIXTURES_H

// The note, text-remark and temperature-difference cells of a report page,
// linked to a radiometric cell that shows an offline-container picture
// carrying a text remark. A page of every cell kind can call
// addNoteShotCells with its own radiometric cell.
#include "LibraryShotPictures.h"

#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TempDiffTableItem.h"
#include "app/report/model/TextAnnotationItem.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QBuffer>
#include <QByteArray>

// The offline fixture with a thermal-looking picture, a text remark and its
// five difference levels; its data count as loaded.
class NoteShotPicture : public Ovrana::OfflinePicTakedMaterial
{
public:
    NoteShotPicture()
        : OfflinePicTakedMaterial(record())
    {
        setFileName("IR_0315.jpg");
        setPictureType(Ovrana::OfflinePicture);
    }
    bool isValid() const override { return true; }
    void maxTemperature(float &out) override { out = 78.6f; }
    void minTemperature(float &out) override { out = 19.2f; }

private:
    static Ovrana::OfflinePicTakedMaterialRecord record()
    {
        Ovrana::OfflinePicTakedMaterialRecord picture = offlineFixtures::pictureRecord();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        heatPicture(20).save(&buffer, "JPG", 90);
        picture.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
        picture.textRemark.kind = 7;
        picture.textRemark.text = "Breaker panel 3, phase B terminal runs 19 K above phases A and C. "
                                  "Loose or corroded lug suspected; re-torque at the next shutdown.";
        picture.textRemark.value = int(picture.textRemark.text.size());
        const float levels[] = {0, 3, 10, 20, 60};
        for (int i = 0; i < 5; ++i)
            picture.measureParameters.differenceLevels[i] = levels[i];
        picture.pseudoColorSettings.colourCode = 12;
        return picture;
    }
};

struct NoteShotCells
{
    Ovrana::TextAnnotationItem *remark = nullptr;
    Ovrana::TempDiffTableItem *difference = nullptr;
    Ovrana::NoteItem *note = nullptr;
};

// Puts a text remark and a note side by side into row `firstRow` and a
// difference table into the row below, the remark and the table linked to
// `radiometric`; each cell's panel gets the page.
inline NoteShotCells addNoteShotCells(Ovrana::ReportPageItemObj *page, Ovrana::RadiometricCellItem *radiometric,
                                      int firstRow)
{
    NoteShotCells cells;
    cells.remark = new Ovrana::TextAnnotationItem;
    page->insertCell(cells.remark, 0, firstRow);
    cells.remark->setLinkedPic(radiometric);
    cells.note = new Ovrana::NoteItem;
    page->insertCell(cells.note, 1, firstRow);
    cells.note->setNote(QStringLiteral("Inspected under 70 % load.\nAmbient 21 °C, no wind, panel doors open "
                                       "for 5 minutes before the shot."));
    cells.difference = new Ovrana::TempDiffTableItem;
    page->insertCell(cells.difference, 0, firstRow + 1);
    cells.difference->setLinkedPic(radiometric);
    for (Ovrana::ReportCellItem *cell :
         {static_cast<Ovrana::ReportCellItem *>(cells.remark), static_cast<Ovrana::ReportCellItem *>(cells.note),
          static_cast<Ovrana::ReportCellItem *>(cells.difference)}) {
        if (Ovrana::ConfigUI *ui = cell->configUI())
            ui->setPage(page);
    }
    return cells;
}

#endif
