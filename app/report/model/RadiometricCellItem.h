#ifndef APP_REPORT_MODEL_RADIOMETRICCELLITEM_H
#define APP_REPORT_MODEL_RADIOMETRICCELLITEM_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportCellItem.h"
#include "senv/svc/cache/LifeGuard.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ovrana {

class ArithmeticRule;
class IRTakedMaterial;
class PseudoColorCellItem;
class Rule;
class TakedMaterial;
struct MeasureParameters;
struct TakedDataBlock;
struct TakedMaterialInfo;

// The cell of one opened radiometric picture, followed by the cells linked
// to it. Of its grid width the picture takes all but the 3 columns of its
// colour bar. Reads never wait: while the picture's data are missing they
// answer false and one queued job brings the observers back.
class RadiometricCellItem : public ReportCellItem, public ISubject<RadiometricCellItem>, public OutputPixmap
{
public:
    enum { Type = ReportItemType::Radiometric };
    static constexpr int Code = ReportItemCode::Radiometric;
    static constexpr int ColorBarColumns = 3;
    static constexpr int NoPalette = 22;

    RadiometricCellItem(int width, int height, QGraphicsItem *parent = nullptr);
    ~RadiometricCellItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    QSize gridSize() const override;
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    void onTempUnitChanged(int previous, int current) override;

    // OutputPixmap: the picture coloured from its thermal data with the
    // report's rules over it (a plain picture: its stored JPEG), the second
    // block, the export image.
    QPixmap outputPixmap() override;
    QPixmap cachedOutputPixmap() override;
    QPixmap outputPixmapOrPlaceholder() override;
    // The cell and its colour bar as the editor paints them, with the
    // picture at its own resolution; the placeholder without a picture.
    QImage exportImage(const QPixmap &picture);
    // The jobs behind outputPixmap and exportImage: what they need is taken
    // now, on the GUI thread; the decode and the painting run on any thread.
    std::function<QPixmap()> outputPixmapJob();
    std::function<QImage(const QPixmap &)> exportFrameJob();
    // What stands for a radiometric picture that cannot be coloured at all:
    // the notice on the cell's ground.
    static QImage undrawnPicture(const QString &notice);
    // exportImage of outputPixmap, the placeholder without a picture: what
    // the export writes for the cell.
    std::function<QImage()> exportImageJob();

    // Set and cleared only by the content page's choice of its main cell.
    bool isMain() const { return m_isMain; }
    void setMain(bool main);
    bool mainCell() const { return m_isMain; }

    qint32 heatMapKind() const { return m_heatMapKind; }
    void setHeatMapKind(qint32 kind) { m_heatMapKind = kind; }

    // ---- picture and identity ----
    void setTakedMaterial(TakedMaterial *picture);
    TakedMaterial *takedMaterial() const { return m_picture; }
    bool hasPicture() const { return m_hasPicture; }
    int pictureTakedId() const;
    void pictureInfo(TakedMaterialInfo &out) const;
    QString pictureName() const;
    QString pictureNameOrNull() const;
    bool isPictureValid() const;
    bool shootTime(std::int64_t &out) const;
    // Hands the job to the picture's serial queue; false without a picture.
    bool runOnPicture(std::function<void()> job);

    // ---- reads for linked cells; false while the data are missing ----
    bool ensurePictureLoaded();
    bool maxTemperature(float &out);
    bool minTemperature(float &out);
    bool rules(std::map<int, Rule *> &out);
    bool lineRules(std::map<int, Rule *> &out);
    bool ruleList(std::vector<Rule *> &out);
    bool arithmeticRules(std::map<int, ArithmeticRule *> &out);
    bool rulePixelTemperatures(int ruleId, std::vector<double> &out);
    bool measureParameters(MeasureParameters &out);
    bool measureParameterValues(QList<double> &out);
    bool paletteIndex(unsigned int &out);
    bool deviceTexts(std::string out[3]);
    bool textRemark(QString &out);
    bool picturePixmap(QPixmap &out);
    bool thermalImage(QPixmap &out);
    bool visibleImage(QPixmap &out);
    // The blocks behind thermalImage and visibleImage, copied on the GUI
    // thread; pictureOfBlock touches no cell and runs on any thread.
    bool thermalBlock(TakedDataBlock &out);
    bool visibleBlock(TakedDataBlock &out);
    // The block's picture read by the format it states; false when it
    // states none or is too short for it.
    static bool pictureOfBlock(const TakedDataBlock &block, QPixmap &out);

    // ---- display ----
    PseudoColorCellItem *colorBarItem() const { return m_colorBar; }
    bool isColorBarVisible() const;
    void setColorBarVisible(bool visible);
    int indexInPage() const;
    void setSerialNumber(int number);
    void setSerialShown(bool shown);
    bool isSerialShown() const;
    int serialNumber() const;

    // The observers were told since the cell last entered a scene.
    bool observersNotified() const { return m_observersNotified; }
    // Tells every observer and repaints; sets observersNotified in a scene.
    void notifyObservers();
    bool reloadRequested() const { return m_reloadRequested; }

    // Bodies of picture-queue jobs go to the GUI thread's queue, never run inline.
    static void postToMain(std::function<void()> body);
    // The colour bar's texts: a Celsius value in the display unit, one decimal.
    static QString temperatureText(double celsius, int unit);
    // The palette strip of a palette number; null for 19 to 21 and above 22.
    static QPixmap paletteImage(unsigned int index);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    IRTakedMaterial *radiometricPicture() const;
    // The picture's file was refused, and the picture can still be
    // measured and drawn from what it holds.
    bool answersFromItsOwnData() const;
    bool readyRadiometric(IRTakedMaterial *&picture);
    void placeColorBar();
    void onPictureJobDone();

    bool m_isMain = false;
    bool m_hasPicture = false;
    TakedMaterial *m_picture = nullptr;
    PseudoColorCellItem *m_colorBar = nullptr;
    qint32 m_heatMapKind = 0;
    bool m_observersNotified = false;
    bool m_reloadRequested = false;
    LifeGuard m_lifeGuard;
};

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::RadiometricCellItem *)

#endif
