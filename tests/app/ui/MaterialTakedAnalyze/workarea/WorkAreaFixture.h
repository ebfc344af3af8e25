#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_WORKAREA_WORKAREAFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_WORKAREA_WORKAREAFIXTURE_H

#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"

#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

// A work area over a picture manager and a working collection under the
// application object. The collection opens each path as the kind its name
// says: "plain" a plain JPEG, "off" an offline picture, "norule" a camera
// picture without its whole-picture rule, anything else a camera picture;
// files that exist are opened as the program opens them, and `custom`, when
// set, answers first.
namespace workAreaFixture {

inline QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

struct Managers
{
    std::unique_ptr<Ovrana::MaterialTakedManager> pictures = std::make_unique<Ovrana::MaterialTakedManager>();
    std::unique_ptr<Ovrana::CollectionManager> collections;
    std::function<Ovrana::TakedMaterial *(const std::string &)> custom;

    Managers()
    {
        using namespace Ovrana;
        TakedPictureMakers makers;
        const TakedPictureMakers defaults = defaultTakedPictureMakers();
        makers.parse = defaults.parse;
        makers.createOfType = defaults.createOfType;
        makers.createForPath = [this, defaults](const std::string &path) -> TakedMaterial * {
            if (custom)
                if (TakedMaterial *made = custom(path))
                    return made;
            if (QFile::exists(QString::fromStdString(path)))
                return defaults.createForPath(path);
            if (path.find("plain") != std::string::npos) {
                auto *plain = new GenericTakedMaterial(path, -1);
                plain->setPictureType(4);
                TakedDataBlock block;
                block.kind = TakedDataBlock::FileBytes;
                const QByteArray jpeg = jpegOf(40, 30);
                block.bytes.assign(jpeg.constBegin(), jpeg.constEnd());
                plain->setPictureBytes(block);
                return plain;
            }
            TakedMaterial *picture = nullptr;
            if (path.find("off") != std::string::npos) {
                picture = new OfflinePicTakedMaterial(canvasFixture::offlineRecord());
            } else {
                HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
                if (path.find("norule") != std::string::npos) {
                    for (auto &entry : record.rules)
                        delete entry.second;
                    record.rules.clear();
                }
                picture = irFixtures::cameraPicture(std::move(record));
            }
            return named(picture, path);
        };
        pictures->setPictureMakers(makers);
        collections = std::make_unique<CollectionManager>();
        collections->createTakedCollections(0);
    }

    static Ovrana::TakedMaterial *named(Ovrana::TakedMaterial *picture, const std::string &path)
    {
        Ovrana::TakedMaterialInfo info = picture->getInfo();
        info.fileName = path.substr(path.rfind('/') + 1);
        info.fullPath = path;
        picture->setInfo(info);
        return picture;
    }

    Ovrana::TakedCollection *work() const { return collections->getWorkCollection(); }

    int open(const std::string &path)
    {
        int takedId = -1;
        work()->addTakedMaterial(takedId, path);
        return takedId;
    }

    Ovrana::IRTakedMaterial *picture(int takedId) const
    {
        return dynamic_cast<Ovrana::IRTakedMaterial *>(pictures->materialTaked(takedId));
    }
};

// A work area set up without a main window, with a strip card for every id
// as the collection's parse signals would give it.
struct Area
{
    Ovrana::WorkAreaWidget widget;

    Area()
    {
        widget.init(nullptr);
        widget.show();
    }

    void addCards(Ovrana::TakedCollection *work, const QList<int> &ids)
    {
        for (int id : ids)
            emit work->signalMaterialParseFinish(Ovrana::muint32(id), false);
        emit work->signalMaterialsBatchParseEnd(Ovrana::muint32(ids.size()));
    }
};

// Statistics as the measurement library gives them: temperatures x 100
// over 100; the value at a position comes from `at`.
class FixedStatistic : public Ovrana::PicTempStatisticAlgo
{
public:
    bool fail = false;
    int calls = 0;
    std::function<float(int, int)> at = [](int, int) { return 20.0f; };

    bool measureRule(Ovrana::RuleMeasureRecord &record) override
    {
        ++calls;
        record.resultId = record.ruleId;
        record.maxNumerator = 3500;
        record.maxDenominator = 100;
        record.minNumerator = 2000;
        record.minDenominator = 100;
        record.averageNumerator = 2750;
        record.averageDenominator = 100;
        record.differenceNumerator = 1500;
        record.differenceDenominator = 100;
        return !fail;
    }
    bool measureRules(std::vector<Ovrana::RuleMeasureRecord> &records) override
    {
        for (Ovrana::RuleMeasureRecord &record : records)
            measureRule(record);
        return !fail;
    }
    bool temperatureAt(std::pair<int, int> &out, int x, int y) override
    {
        if (fail)
            return false;
        out = {int(std::lround(at(x, y) * 100)), 100};
        return true;
    }
    void cacheInput() override {}
};

} // namespace workAreaFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_WORKAREA_WORKAREAFIXTURE_H
