#ifndef TESTS_APP_REPORT_MODEL_NOTECELLFIXTURES_H
#define TESTS_APP_REPORT_MODEL_NOTECELLFIXTURES_H

// Pictures and a content page for the note, text-remark and difference
// table cells: the offline-container fixture picture (it carries the text
// remark "note"), and a camera picture whose remark and difference levels a
// test sets.
#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QByteArray>
#include <QDataStream>
#include <QGraphicsScene>
#include <QIODevice>

namespace noteCells {

class StubPicture : public Ovrana::HotPicTakedMaterial
{
public:
    StubPicture()
        : Ovrana::HotPicTakedMaterial(irFixtures::cameraRecord())
    {
        setFileName("IR_0002.jpg");
    }
    bool isValid() const override { return valid; }

    void setRemark(const std::string &text, int kind = 7)
    {
        Ovrana::TextRemarkRecord remark;
        remark.kind = kind;
        remark.text = text;
        remark.value = int(text.size());
        setTextRemark(remark);
    }
    void setLevels(float lower, float first, float second, float third, float upper)
    {
        Ovrana::MeasureParameters parameters = getMeasureParameters();
        const float levels[] = {lower, first, second, third, upper};
        for (int i = 0; i < 5; ++i)
            parameters.differenceLevels[i] = levels[i];
        setMeasureParameters(parameters);
    }

    bool valid = true;
};

// The offline-container fixture picture (text remark "note", kind 7) held
// in memory, its data present.
class OfflineRemarkPicture : public Ovrana::OfflinePicTakedMaterial
{
public:
    OfflineRemarkPicture()
        : Ovrana::OfflinePicTakedMaterial(offlineFixtures::pictureRecord())
    {
        setPictureType(Ovrana::OfflinePicture);
        setFileName("offline.jpg");
    }
    bool isValid() const override { return true; }
};

// What a picture selector hands over when its entry names a cell of another
// kind: the cell does not answer as radiometric, so the links must turn it
// away. (Casting a real note cell to the radiometric type would be undefined
// behaviour in the test itself.)
class CellOfAnotherKind : public Ovrana::RadiometricCellItem
{
public:
    CellOfAnotherKind()
        : Ovrana::RadiometricCellItem(32, 9)
    {
    }
    int type() const override { return Ovrana::ReportCellItem::Type; }
    bool isTypeOf(int type) const override { return Ovrana::ReportCellItem::isTypeOf(type); }
};

// A content page in a scene with a radiometric cell at row 0, index 0.
struct Page
{
    Page()
    {
        page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        radiometric = new Ovrana::RadiometricCellItem(32, 9);
        page->insertCell(radiometric, 0, 0);
    }
    ~Page()
    {
        scene.removeItem(page);
        delete page;
    }
    QGraphicsScene scene;
    Ovrana::ContentPageItemObj *page = nullptr;
    Ovrana::RadiometricCellItem *radiometric = nullptr;
};

template <typename Cell>
QByteArray payloadOf(Cell &cell)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(0);
    cell.save(stream);
    return bytes;
}

// Saves a page and loads the stream into another; the stream's status after.
inline QDataStream::Status copyPage(Ovrana::ReportPageItemObj &from, Ovrana::ReportPageItemObj &to)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        from.save(out);
    }
    QDataStream in(bytes);
    to.load(in);
    return in.status();
}

} // namespace noteCells

#endif
