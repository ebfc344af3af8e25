/*
 * Binds a report cell to a TakedMaterial and serves that picture's temperatures, rules, texts and
 * images to the report. Reads of loaded data pass through ensurePictureLoaded, which answers at
 * once or queues a job on the picture; when that job is through, onPictureJobDone notifies the
 * observers, whose reads may then succeed. Output works in two stages: the data are gathered from
 * the cell first, and the returned jobs decode and draw later. The colour bar is a child item that
 * observes this same cell.
 */
#include "app/report/model/RadiometricCellItem.h"

#include "app/TServer.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedBlockImage.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "app/report/editor/RadioMetricConfigUI.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportRuleShapes.h"
#include "app/report/output/RadioPictureContentGenerator.h"
#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace Ovrana {

namespace {

constexpr int CameraPictureType = 2;
constexpr int OfflinePictureType = 3;
// Both ends belong to the range, which onPictureJobDone uses to find the page-list entry among the
// observers.
constexpr int FirstPageListEntryType = 65824;
constexpr int LastPageListEntryType = 65828;

bool isRadiometricType(int type)
{
    return type == CameraPictureType || type == OfflinePictureType;
}

} // namespace

// The base gets the width without the bar's columns and gridSize adds them back, so callers give
// and read the width of cell and bar together.
RadiometricCellItem::RadiometricCellItem(int width, int height, QGraphicsItem *parent)
    : ReportCellItem(width - ColorBarColumns, height, 4, new RadioPictureContentGenerator,
                     new RadioMetricItemEntity(this), parent)
{
    // The painter asks for the main state through this callback, so setMain has to change just the
    // flag and repaint.
    static_cast<RadioMetricItemEntity *>(shapeEntity())->setMainCellQuery([this] { return isMain(); });
    m_colorBar = new PseudoColorCellItem(height, this);
    setMaximumGridSize(61, 61);
    setMinimumGridSize(6, 6);
    setConfigUI(new RadioMetricConfigUI(this));
    m_colorBar->setLinkedPic(this);
    placeColorBar();
}

RadiometricCellItem::~RadiometricCellItem()
{
    // Queued jobs find the token gone.
    m_lifeGuard.release();
    // A page that still named this cell as its current one would be left with a dangling pointer.
    if (auto *page = qobject_cast<ReportPageItemObj *>(pageObj())) {
        if (page->currentRadiometricCell() == this)
            page->setCurrentRadiometricCell(nullptr);
    }
    // The bar goes while this cell's members still exist. Left to the QGraphicsItem destructor,
    // which deletes children, it would outlive the subject it observes. A deleted child leaves its
    // parent's list, so it is not deleted twice.
    delete m_colorBar;
    m_colorBar = nullptr;
}

QSize RadiometricCellItem::gridSize() const
{
    return ReportCellItem::gridSize() + QSize(ColorBarColumns, 0);
}

void RadiometricCellItem::setMain(bool main)
{
    // Changes the flag and the painting only; the page's own record of its main cell is not
    // touched here.
    if (main == m_isMain)
        return;
    m_isMain = main;
    QGraphicsItem::update();
}

// The order of the six values is the stream format, and load reads them in the same order, so both
// must change together. The picture itself is not part of the record.
void RadiometricCellItem::save(QDataStream &stream)
{
    stream << m_isMain << isColorBarVisible() << m_heatMapKind << maximumGridSize() << minimumGridSize()
           << entityGeometry();
}

void RadiometricCellItem::load(QDataStream &stream)
{
    bool main = false;
    bool barVisible = true;
    qint32 kind = 0;
    QSize maximum, minimum;
    QRectF rect;
    stream >> main >> barVisible >> kind >> maximum >> minimum >> rect;
    // Nothing is applied before the whole record has been read, so a short or damaged one leaves
    // the cell as it was.
    if (stream.status() != QDataStream::Ok)
        return;
    // Only a content page has a main cell.
    if (main) {
        if (auto *page = qobject_cast<ContentPageItemObj *>(pageObj()))
            page->setMainRadiometricCell(this);
    }
    setColorBarVisible(barVisible);
    m_heatMapKind = kind;
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    applyStoredRect(rect);
}

void RadiometricCellItem::onTempUnitChanged(int previous, int current)
{
    ReportCellItem::onTempUnitChanged(previous, current);
    // The bar formats from its kept values, so a new unit shows even while the picture is not
    // loaded.
    if (m_colorBar)
        m_colorBar->refreshTexts(current);
}

void RadiometricCellItem::postToMain(std::function<void()> body)
{
    // Without a TServer instance the body goes through the general main-thread runner instead.
    if (TServer *server = TServer::instance())
        server->runOnMain(std::move(body));
    else
        runOnMainThread(std::move(body));
}

// ---- picture and identity ----

void RadiometricCellItem::setTakedMaterial(TakedMaterial *picture)
{
    // Setting the same picture again does nothing, not even a repaint. The cell stores the bare
    // pointer and does not delete the picture.
    if (picture == m_picture)
        return;
    m_picture = picture;
    m_hasPicture = picture != nullptr;
    // A wait begun for the previous picture must not count for this one, or ensurePictureLoaded
    // would queue no job for it.
    m_reloadRequested = false;
    if (m_isMain) {
        if (auto *page = qobject_cast<ContentPageItemObj *>(pageObj()))
            page->setMainPictureId(pictureTakedId());
    }
    if (auto *painter = static_cast<RadioMetricItemEntity *>(shapeEntity()))
        painter->clearPixmaps();
    // Off the scene the notification is put off: m_observersNotified becomes false, and itemChange
    // makes up for it when the cell enters a scene.
    if (scene()) {
        ISubject<RadiometricCellItem>::notify();
        QGraphicsItem::update();
    }
    m_observersNotified = scene() != nullptr;
}

// Returns 0 both for an empty cell and when there is no manager to ask.
int RadiometricCellItem::pictureTakedId() const
{
    if (!m_picture)
        return 0;
    MaterialTakedManager *manager = findMaterialTakedManager();
    return manager ? manager->takedIdOf(m_picture) : 0;
}

void RadiometricCellItem::pictureInfo(TakedMaterialInfo &out) const
{
    if (m_picture)
        out = m_picture->getInfo();
}

QString RadiometricCellItem::pictureName() const
{
    return m_picture ? QString::fromStdString(m_picture->fileName()) : QString();
}

QString RadiometricCellItem::pictureNameOrNull() const
{
    return m_picture ? pictureName() : QStringLiteral("NULL");
}

// An empty cell counts as valid here, whereas ensurePictureLoaded returns false for it.
bool RadiometricCellItem::isPictureValid() const
{
    return !m_picture || m_picture->isValid() || answersFromItsOwnData();
}

bool RadiometricCellItem::answersFromItsOwnData() const
{
    // Its file holds another picture now: the picture as it stands open is
    // all there is of it.
    return m_picture && m_picture->freshCopyRefused() && m_picture->answersWithoutFile();
}

bool RadiometricCellItem::shootTime(std::int64_t &out) const
{
    // Asks the picture directly without the loading check, so only a missing picture gives false.
    if (!m_picture)
        return false;
    out = m_picture->getCaptureInfo().shootTime;
    return true;
}

bool RadiometricCellItem::runOnPicture(std::function<void()> job)
{
    if (!m_picture || !job)
        return false;
    // True means that the job was handed to the picture, not that it has finished.
    m_picture->queueTask(std::move(job));
    return true;
}

// ---- reads ----

bool RadiometricCellItem::ensurePictureLoaded()
{
    // Does not wait for the picture. False can mean no picture, one still to be loaded, or one
    // whose read was refused; after a queued job the observers are notified and a later call can
    // succeed.
    if (!m_picture)
        return false;
    if (m_picture->isValid() || answersFromItsOwnData())
        return true;
    // A refused read is the answer until the file changes again.
    if (!m_reloadRequested && !m_picture->freshCopyRefused()) {
        // One queued job serves many reads. When the colour bar updates, it asks for palette,
        // maximum and minimum in turn; the first call sets this flag and the other two find it
        // set.
        m_reloadRequested = true;
        // The raw pointer alone could not tell whether the cell still exists. The guard is tested
        // on the GUI thread, where graphics items are destroyed, so the cell cannot vanish between
        // the test and the call.
        const LifeGuardObserver alive = m_lifeGuard.observer();
        RadiometricCellItem *self = this;
        // The job only marks that the picture's earlier jobs are done; the
        // body runs on the GUI thread and skips a cell that is gone.
        m_picture->queueTask([alive, self] {
            postToMain([alive, self] {
                if (alive.isAlive())
                    self->onPictureJobDone();
            });
        });
    }
    return false;
}

void RadiometricCellItem::onPictureJobDone()
{
    if (scene()) {
        ISubject<RadiometricCellItem>::notify();
        QGraphicsItem::update();
    } else {
        // Off the scene only the page-list entry wants to hear of it.
        for (IObserver<RadiometricCellItem> *observer : ISubject<RadiometricCellItem>::observers()) {
            // An observer need not be a graphics item, hence the cast. The first one in the type
            // range is told and ends the search.
            auto *item = dynamic_cast<QGraphicsItem *>(observer);
            if (item && item->type() >= FirstPageListEntryType && item->type() <= LastPageListEntryType) {
                observer->update(this);
                break;
            }
        }
    }
    // Cleared after the notification, because observers read through ensurePictureLoaded while
    // they are being told. With the flag already down, a picture that is still not loaded would
    // queue another job from inside this one.
    m_reloadRequested = false;
    // Off the scene at most one observer was told, so the full notification is still owed.
    m_observersNotified = scene() != nullptr;
}

IRTakedMaterial *RadiometricCellItem::radiometricPicture() const
{
    // Type code and class must both fit. Null covers an empty cell and a plain picture alike.
    if (!m_picture || !isRadiometricType(m_picture->pictureType()))
        return nullptr;
    return dynamic_cast<IRTakedMaterial *>(m_picture);
}

// The common gate of the thermal reads. It is also false for a loaded plain picture, so false does
// not always mean that waiting will help.
bool RadiometricCellItem::readyRadiometric(IRTakedMaterial *&picture)
{
    if (!ensurePictureLoaded())
        return false;
    picture = radiometricPicture();
    return picture != nullptr;
}

// On false, out keeps the caller's value, here as in minTemperature, so the result must be tested
// before the number is used.
bool RadiometricCellItem::maxTemperature(float &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    picture->maxTemperature(out);
    return true;
}

bool RadiometricCellItem::minTemperature(float &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    picture->minTemperature(out);
    return true;
}

bool RadiometricCellItem::rules(std::map<int, Rule *> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    // Copies the map but not the rules: the pointers remain the picture's own and may not outlast
    // a reload of its rules.
    out = picture->rules();
    return true;
}

bool RadiometricCellItem::lineRules(std::map<int, Rule *> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    // Insert does not replace an existing key, so an old rule left under id 5 would hide the new
    // rule 5.
    out.clear();
    for (const auto &entry : picture->rules()) {
        // Null rules and types other than 3 and 8 are left out; the ids remain the keys.
        if (entry.second && (entry.second->type() == 3 || entry.second->type() == 8))
            out.insert(entry);
    }
    return true;
}

bool RadiometricCellItem::ruleList(std::vector<Rule *> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    // Appends without clearing and passes null rules on, unlike lineRules, so callers should start
    // with an empty vector and test each pointer.
    for (const auto &entry : picture->rules())
        out.push_back(entry.second);
    return true;
}

bool RadiometricCellItem::arithmeticRules(std::map<int, ArithmeticRule *> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    // Must run before the map is copied, so that the copy follows the rules as they now stand.
    picture->computeArithmeticRules();
    out = picture->arithmeticRules();
    return true;
}

bool RadiometricCellItem::rulePixelTemperatures(int ruleId, std::vector<double> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    Rule *rule = picture->rule(ruleId);
    if (!rule)
        return false;
    // A camera picture has the pixel values in the rule's result. For an offline one the analysis
    // dock works them out from picture and rule and reports failure through ok, in which case out
    // is not written.
    if (picture->pictureType() == CameraPictureType) {
        RuleResult result;
        rule->getResult(result);
        out = result.pixels;
        return true;
    }
    bool ok = false;
    std::vector<double> temperatures = AnalysisResultDock::rulePixelTemperatures(picture, rule, ok);
    if (!ok)
        return false;
    out = std::move(temperatures);
    return true;
}

bool RadiometricCellItem::measureParameters(MeasureParameters &out)
{
    if (!ensurePictureLoaded())
        return false;
    // A loaded plain picture gives true with out unchanged, so the caller must preset it.
    if (IRTakedMaterial *picture = radiometricPicture())
        out = picture->getMeasureParameters();
    return true;
}

bool RadiometricCellItem::measureParameterValues(QList<double> &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    const MeasureParameters parameters = picture->getMeasureParameters();
    // Adds the difference levels alone, behind whatever the list already holds.
    for (float level : parameters.differenceLevels)
        out.append(double(level));
    return true;
}

bool RadiometricCellItem::paletteIndex(unsigned int &out)
{
    if (!ensurePictureLoaded())
        return false;
    // As with measureParameters, a plain picture gives true and leaves out alone; callers preset a
    // marker such as NoPalette to notice it.
    if (IRTakedMaterial *picture = radiometricPicture())
        out = picture->getPseudoColorSettings().colourCode;
    return true;
}

// The caller's array needs room for three strings, since C++ does not check the size of an array
// parameter.
bool RadiometricCellItem::deviceTexts(std::string out[3])
{
    if (!ensurePictureLoaded())
        return false;
    m_picture->getDeviceTexts(out);
    return true;
}

bool RadiometricCellItem::textRemark(QString &out)
{
    if (!ensurePictureLoaded())
        return false;
    const TextRemarkRecord remark = m_picture->getTextRemark();
    // Only kinds 0 and 7 are passed on as text. Another kind gives false although the picture is
    // loaded.
    if (remark.kind != 0 && remark.kind != 7)
        return false;
    out = QString::fromStdString(remark.text);
    return true;
}

bool RadiometricCellItem::picturePixmap(QPixmap &out)
{
    if (!ensurePictureLoaded())
        return false;
    // There is no type test here, so plain pictures are served too, whereas thermalImage and
    // visibleImage need a radiometric one.
    return pictureOfBlock(m_picture->getPictureBytes(), out);
}

bool RadiometricCellItem::thermalImage(QPixmap &out)
{
    TakedDataBlock block;
    return thermalBlock(block) && pictureOfBlock(block, out);
}

bool RadiometricCellItem::visibleImage(QPixmap &out)
{
    TakedDataBlock block;
    return visibleBlock(block) && pictureOfBlock(block, out);
}

bool RadiometricCellItem::thermalBlock(TakedDataBlock &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    out = picture->getColorImageBlock();
    return true;
}

bool RadiometricCellItem::visibleBlock(TakedDataBlock &out)
{
    IRTakedMaterial *picture = nullptr;
    if (!readyRadiometric(picture))
        return false;
    out = picture->getVisibleJpegBlock();
    // Sets the kind on the copied block, so that the decoder treats the JPEG as the bytes of an
    // encoded file.
    out.kind = TakedDataBlock::FileBytes;
    return true;
}

// Uses no cell, so a job can call it after the cell is gone. Data that cannot be decoded leave out
// unchanged.
bool RadiometricCellItem::pictureOfBlock(const TakedDataBlock &block, QPixmap &out)
{
    const QImage image = TakedBlockImage::read(block);
    if (image.isNull())
        return false;
    out = QPixmap::fromImage(image);
    return true;
}

// ---- output pixmaps ----

QPixmap RadiometricCellItem::outputPixmap()
{
    // Makes the job and runs it on the spot, so immediate and deferred output share one path.
    return outputPixmapJob()();
}

std::function<QPixmap()> RadiometricCellItem::outputPixmapJob()
{
    // Even without a loaded picture the caller gets a callable job, one that returns a null
    // pixmap.
    if (!ensurePictureLoaded())
        return [] { return QPixmap(); };
    // The stored JPEG of a saved picture carries the canvas's rules, labels
    // and temperature table in the unit of the day it was saved: a
    // radiometric picture is shown from its thermal data as the analysis
    // window colours it, with the report's own rules over it.
    IRTakedMaterial *picture = radiometricPicture();
    if (!picture) {
        // A plain picture: as its file shows it.
        auto block = std::make_shared<TakedDataBlock>(m_picture->getPictureBytes());
        // Copies of the job share the one block through the pointer, and it lives until the last
        // copy is gone.
        return [block] {
            QPixmap pixmap;
            pictureOfBlock(*block, pixmap);
            return pixmap;
        };
    }
    // A display mode that cannot be made (a photo that is not there) falls
    // back to the plain thermal image; the stored JPEG states values of
    // its own and is never a stand-in.
    QImage thermal = ThermalDisplayImage::build(picture);
    if (thermal.isNull() && picture->getDisplayMode() != 0)
        thermal = ThermalDisplayImage::build(picture, 0);
    // A picture that is loaded but cannot be built yields a visible notice, which keeps it apart
    // from the null pixmap of one not loaded.
    if (thermal.isNull()) {
        const QString notice = QObject::tr("ThePictureCouldNotBeDrawnhKqWzMuv");
        return [notice] { return QPixmap::fromImage(undrawnPicture(notice)); };
    }
    // The job draws copies: the picture's own rules may be reloaded meanwhile.
    std::shared_ptr<std::map<int, Rule *>> copies(new std::map<int, Rule *>, [](std::map<int, Rule *> *map) {
        // The map would free only its pointers, so this deleter frees the copied rules as well
        // once the last copy of the job is gone.
        for (auto &entry : *map)
            delete entry.second;
        delete map;
    });
    for (const auto &entry : picture->rules())
        (*copies)[entry.first] = entry.second ? new Rule(*entry.second) : nullptr;
    return [thermal, copies] {
        // Painting detaches this copy from the captured image, so a second run of the job starts
        // again without rules on it.
        QImage image = thermal;
        drawRuleShapes(image, *copies);
        return QPixmap::fromImage(image);
    };
}

QImage RadiometricCellItem::undrawnPicture(const QString &notice)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 230));
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(36);
    painter.setFont(font);
    painter.setPen(QColor(80, 80, 80));
    // The margins of 40 pixels leave 560 by 400 of the 640 by 480 image for the wrapped text.
    painter.drawText(image.rect().adjusted(40, 40, -40, -40), Qt::AlignCenter | Qt::TextWordWrap, notice);
    painter.end();
    return image;
}

// Decodes the picture's second block as it stands, without building the thermal image or drawing
// rules as outputPixmap does.
QPixmap RadiometricCellItem::cachedOutputPixmap()
{
    QPixmap pixmap;
    if (ensurePictureLoaded())
        pictureOfBlock(m_picture->getSecondBlock(), pixmap);
    return pixmap;
}

QPixmap RadiometricCellItem::outputPixmapOrPlaceholder()
{
    const QPixmap picture = outputPixmap();
    // A null picture stays null here; the placeholder is drawn when exportImage or exportImageJob
    // meets one.
    if (picture.isNull())
        return QPixmap();
    return QPixmap::fromImage(exportImage(picture));
}

QImage RadiometricCellItem::exportImage(const QPixmap &picture)
{
    return exportFrameJob()(picture);
}

std::function<QImage()> RadiometricCellItem::exportImageJob()
{
    // Both parts are prepared at the time of the call, while the cell can be read. The returned
    // job then makes the picture and passes it to the frame.
    const std::function<QPixmap()> picture = outputPixmapJob();
    const std::function<QImage(const QPixmap &)> frame = exportFrameJob();
    return [picture, frame] { return frame(picture()); };
}

std::function<QImage(const QPixmap &)> RadiometricCellItem::exportFrameJob()
{
    const QSizeF cell = entityGeometry().size();
    // The bar's width counts even while the bar is hidden, so the export keeps its proportions and
    // the bar's place stays white.
    const QSizeF bar = m_colorBar ? m_colorBar->entityGeometry().size() : QSizeF();
    const QString placeholder = static_cast<PixmapWithCacheEntity *>(shapeEntity())->placeholderPath();
    std::function<void(QPainter *)> paintBar;
    QPointF barOrigin;
    if (isColorBarVisible()) {
        PseudoColorEntity *entity = m_colorBar->colorEntity();
        paintBar = entity->paintJob();
        barOrigin = entity->boundingRect().topLeft();
    }
    return [cell, bar, placeholder, paintBar, barOrigin](const QPixmap &picture) {
        const QSizeF whole(cell.width() + bar.width(), cell.height());
        // An empty cell size allows no scale, so the picture is returned without a frame.
        if (cell.isEmpty())
            return picture.toImage();
        const QRectF area(QPointF(0, 0), cell);
        // Without a picture, the placeholder at its own size, as the painter shows it.
        const qreal scale = picture.isNull() ? 1.0 : PixmapWithCacheEntity::exportScale(picture.size(), cell, whole);

        // A cell of 300 by 200 with a bar 50 wide at scale 2 gives 700 by 400 pixels. The lower
        // bound of 1 matters because a QImage with a zero side is null and cannot be painted on.
        QImage image(qMax(1, qRound(whole.width() * scale)), qMax(1, qRound(whole.height() * scale)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on the coordinates are cell units, whatever the pixel size of the image.
        painter.scale(scale, scale);
        painter.fillRect(area, QColor(230, 230, 230));
        if (picture.isNull())
            PixmapWithCacheEntity::drawPlaceholder(&painter, area, placeholder);
        else
            painter.drawPixmap(PixmapWithCacheEntity::fittedRect(area, picture.size()), picture, QRectF(picture.rect()));
        if (paintBar) {
            // Moves the origin to the right edge of the cell, then takes away the bar's own
            // offset. With a cell 300 wide and a bar origin of (10, 5), the bar's point (10, 5)
            // lands on (300, 0).
            painter.translate(cell.width(), 0);
            painter.translate(-barOrigin);
            paintBar(&painter);
        }
        painter.end();
        return image;
    };
}

// ---- display ----

bool RadiometricCellItem::isColorBarVisible() const
{
    // Asks for visibility relative to this cell. isVisible would also be false while the cell
    // itself is hidden, and save would then store the bar as switched off.
    return m_colorBar && m_colorBar->isVisibleTo(this);
}

void RadiometricCellItem::setColorBarVisible(bool visible)
{
    if (m_colorBar)
        m_colorBar->setVisible(visible);
}

int RadiometricCellItem::indexInPage() const
{
    auto *page = qobject_cast<ReportPageItemObj *>(pageObj());
    // Gives -1 for a cell without a page, the same value indexOf returns for one that is not in
    // the page's list.
    if (!page)
        return -1;
    return page->radiometricCells().indexOf(const_cast<RadiometricCellItem *>(this));
}

void RadiometricCellItem::setSerialNumber(int number)
{
    // Number and display flag live in the painter, not in the cell; the cast relies on the entity
    // made in the constructor.
    static_cast<RadioMetricItemEntity *>(shapeEntity())->setSerialNumber(number);
}

void RadiometricCellItem::setSerialShown(bool shown)
{
    static_cast<RadioMetricItemEntity *>(shapeEntity())->setSerialShown(shown);
    QGraphicsItem::update();
}

bool RadiometricCellItem::isSerialShown() const
{
    return static_cast<RadioMetricItemEntity *>(shapeEntity())->serialShown();
}

int RadiometricCellItem::serialNumber() const
{
    return static_cast<RadioMetricItemEntity *>(shapeEntity())->serialNumber();
}

void RadiometricCellItem::notifyObservers()
{
    ISubject<RadiometricCellItem>::notify();
    QGraphicsItem::update();
    // Off the scene the flag is left alone, so a notification still owed is sent on entering one.
    if (scene())
        m_observersNotified = true;
}

QString RadiometricCellItem::temperatureText(double celsius, int unit)
{
    return localeDoubleText(convertTemperature(celsius, InternationalSetting::Celsius, unit, false), 'f', 1) +
           temperatureUnitText(unit);
}

QPixmap RadiometricCellItem::paletteImage(unsigned int index)
{
    // Index 12 loads its own image, 16 that of index 0, and 20 gives a null pixmap.
    if ((index >= 19 && index <= 21) || index > 22)
        return QPixmap();
    initCanvasResources();
    // 15 to 18 and 22 fall back to the first palette.
    return QPixmap(PseudoColorBarWidget::paletteImagePath(index <= 14 ? int(index) : 0));
}

// ---- scene ----

void RadiometricCellItem::placeColorBar()
{
    if (!m_colorBar || !shapeEntity())
        return;
    // The bar sits flush with the painter's right edge and takes its height: a rectangle of 300 by
    // 200 at (0, 0) puts the bar's top left corner at (300, 0).
    const QRectF painterRect = shapeEntity()->boundingRect();
    const QRectF barRect(QPointF(0, 0), QSizeF(ColorBarColumns * GridWidth, painterRect.height()));
    m_colorBar->setItemRect(barRect.translated(painterRect.topRight()), true);
}

QVariant RadiometricCellItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged) {
        placeColorBar();
    } else if (change == ItemSceneHasChanged) {
        if (scene()) {
            // Sends what setTakedMaterial or onPictureJobDone left owing off the scene; a flag
            // already set prevents a second round.
            if (!m_observersNotified) {
                ISubject<RadiometricCellItem>::notify();
                m_observersNotified = true;
            }
        } else {
            // Resetting the flag makes the next entry into a scene notify again.
            m_observersNotified = false;
            if (m_picture)
                m_picture->cancelRunningTask();
        }
    }
    return ReportCellItem::itemChange(change, value);
}

void RadiometricCellItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isDragDistanceReached(event)) {
        ReportCellItem::mouseMoveEvent(event);
        return;
    }
    // The drag picture shows the cell without its colour bar.
    const bool barVisible = isColorBarVisible();
    // The base call has to stand between hiding and restoring. The earlier state is put back
    // rather than true, so a bar that was switched off stays off.
    setColorBarVisible(false);
    ReportCellItem::mouseMoveEvent(event);
    setColorBarVisible(barVisible);
}

} // namespace Ovrana
