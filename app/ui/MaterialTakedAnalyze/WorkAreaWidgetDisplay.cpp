/*
 * Carries the display choices of the analysis tab to the current radiometric picture and turns the
 * cursor position into a temperature text. Most slots take the same path:
 * currentRadiometricPicture finds the picture, the choice is stored in it or its rules, and the
 * canvas and then the panels are refreshed. Palette and display mode go through recolourPicture,
 * which colours the stored grey image again without measuring anything. It reads the palette
 * settings from the picture, so those must be stored first, while a new display mode is passed in
 * and stored only after success.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/algo/ColorizeRecord.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/PointTempRecord.h"
#include "app/control/algo/TempGrayRecord.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DisplayOption.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SelecColorDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SetDisplayDialog.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Ovrana {

namespace {

// Palettes that colour by a temperature band; both ends count, so 15 and 21 take a band while 14
// and 22 do not.
bool usesBand(int palette)
{
    return palette >= 15 && palette <= 21;
}

// A subset of the band palettes: 19 to 21 also have their bar saved as a file, while 15 to 18 only
// take the band.
bool makesOwnColourBar(int palette)
{
    return palette >= 19 && palette <= 21;
}

// Per mille to the nearest pixel, halves upwards.
int nearestPixel(std::int32_t perMille, int size)
{
    // Subtracting 0.5 counts from pixel centres and adding 0.5 rounds halves up, so the floor
    // picks the pixel that contains the position: 333 per mille of 640 is 213.12, giving 213.
    return int(std::floor(perMille / 1000.0 * size - 0.5 + 0.5));
}

} // namespace

// Each failure returns before the canvas or `paletteBar` is touched, so the old image stays on
// show. A given `displayMode` affects this colouring only; the caller stores it in the picture.
bool WorkAreaWidget::recolourPicture(IRTakedMaterial *picture, QImage *paletteBar, int displayMode)
{
    // The shared pointer is held for the whole call, so the algorithm lives until the colouring is
    // done.
    const std::shared_ptr<PicImgAnlyzAlgo> algo = picture ? picture->imageAlgo() : nullptr;
    if (!algo)
        return false;
    const TakedDataBlock grey = picture->getGrayImageBlock();
    // The copy below reads width times height bytes, so a shorter block must be refused: 640 by
    // 512 needs 327680. The product is taken in size_t to keep large sizes from overflowing int;
    // surplus bytes are ignored.
    if (grey.bytes.empty() || std::size_t(grey.width) * grey.height > grey.bytes.size())
        return false;
    ColorizeRecord colour;
    colour.width = grey.width;
    colour.height = grey.height;
    ThermalDisplayImage::fillColouring(colour, picture, picture->getPseudoColorSettings());
    // Must follow fillColouring, which would otherwise overwrite the override; the default of -1
    // keeps the picture's own mode.
    if (displayMode >= 0)
        colour.displayMode = displayMode;
    colour.grayImage.assign(grey.bytes.begin(), grey.bytes.begin() + std::size_t(grey.width) * grey.height);
    if (!algo->colorize(colour))
        return false;
    QImage image = ThermalDisplayImage::displayImage(colour);
    if (image.isNull())
        return false;
    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
        diagram->setImage(std::move(image));
    if (paletteBar)
        *paletteBar = colour.paletteBar;
    return true;
}

// The settings are stored before recolouring because recolourPicture reads them back from the
// picture. When colouring fails the new choice stays stored, but the bar file, the colour bar and
// the histogram are not updated.
void WorkAreaWidget::onPseudoColorChanged(PseudoColorMode pseudoColorMode)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    const int palette = pseudoColorMode.pseudoColor;
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    if (usesBand(palette)) {
        // Each band end is stored twice, as a temperature and as its grey value in this picture:
        // for a band of 30 to 40, highlightFirst is 40 and highlightSecond is 30, each followed by
        // its grey.
        settings.highlightOn = 1;
        settings.highlightFirst = pseudoColorMode.maxTemp;
        settings.value104 = ThermalDisplayImage::temperatureGrey(picture, pseudoColorMode.maxTemp);
        settings.highlightSecond = pseudoColorMode.minTemp;
        settings.value112 = ThermalDisplayImage::temperatureGrey(picture, pseudoColorMode.minTemp);
    } else {
        // Only the switch is cleared; the band ends of an earlier palette stay in the settings.
        settings.highlightOn = 0;
    }
    settings.colourCode = std::uint8_t(palette);
    picture->setPseudoColorSettings(settings);

    QImage bar;
    if (!recolourPicture(picture, &bar))
        return;
    if (makesOwnColourBar(palette)) {
        const QString folder = LocationsSetting::tempFolder();
        QDir().mkpath(folder);
        // Written whole or not at all: a half-written bar would be read
        // back as the palette of the next export.
        QByteArray png;
        QBuffer buffer(&png);
        // The order matters: the bar is encoded in memory first, and the file is written only when
        // that succeeded. A failure is merely logged, as the canvas already shows the new palette.
        if (bar.isNull() || !buffer.open(QIODevice::WriteOnly) || !bar.save(&buffer, "PNG")
            || !atomicfile::AtomicFileWriter::writeFile(folder + QStringLiteral("colorBar.png"), png))
            qWarning("colorBar.png could not be written.");
    }
    if (PseudoColorBarWidget *colourBar = ui.m_pWorkWidget->pseudoColorBar())
        colourBar->setPseudoColorMode(palette);
    emit signalUpdateFreqHist(takedId, selectedRuleId());
}

// The mode is handed over as an override because the picture still holds the old one. A negative
// `showMode` would count as no override and colour in the picture's own mode.
void WorkAreaWidget::onShowModeChanged(int showMode)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    // The picture takes the mode only once the canvas shows it; a mode that
    // cannot be shown is told, and the tool bar goes back to the one shown.
    if (!recolourPicture(picture, nullptr, showMode)) {
        showMessage(2, tr("TheDisplayModeCannotBeShownqTfRwXoe"), true);
        emit signalUpdate(takedId, selectedRuleId());
        return;
    }
    picture->setDisplayMode(showMode);
}

// The four value flags go both to each rule and to the picture's overlay, so the two agree
// afterwards. The centre flag goes to the overlay alone; a rule's showCentre is left as it was.
void WorkAreaWidget::onShowTempChanged(ShowTemp showTemp)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    for (const auto &entry : picture->rules()) {
        if (!entry.second)
            continue;
        // The settings are read, changed and put back whole, so the rule's other settings survive.
        RuleSettings settings = entry.second->getSettings();
        settings.showMax = showTemp.maximum != 0;
        settings.showMin = showTemp.minimum != 0;
        settings.showAverage = showTemp.average != 0;
        settings.showDifference = showTemp.difference != 0;
        entry.second->setSettings(settings);
    }
    OverlaySettings overlay;
    overlay.showMax = showTemp.maximum;
    overlay.showMin = showTemp.minimum;
    overlay.showAverage = showTemp.average;
    overlay.showDifference = showTemp.difference;
    overlay.fifth = showTemp.centre;
    picture->setOverlaySettings(overlay);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, 0);
}

void WorkAreaWidget::onTextShowPosChanged(TextShowPos textShowPos)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    picture->setOverlayPosition(textShowPos);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
}

// Changes the centre mark of rule 0 only; other rules keep theirs. Without a rule 0 the overlay is
// still refreshed.
void WorkAreaWidget::onShowHidePt(bool showCenPt)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    if (Rule *whole = picture->rule(0)) {
        RuleSettings settings = whole->getSettings();
        settings.showCentre = showCenPt ? 1 : 0;
        whole->setSettings(settings);
    }
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
}

// The dialog starts from the picture's present state, and the overlay and position are written
// only after it is accepted, so cancelling leaves both unchanged.
void WorkAreaWidget::onSetDisplay()
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    int position = picture->getOverlayPosition();
    SetDisplayDialog dialog;
    dialog.setDisplayMode(position);
    dialog.setRuleDisplay(picture->rules());
    dialog.setTempDiffRuleDisplay(picture->arithmeticRules());
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    const DisplayOption option = dialog.getDisplayOption();
    OverlaySettings overlay;
    overlay.showMax = option.maximum;
    overlay.showMin = option.minimum;
    overlay.showAverage = option.average;
    overlay.showDifference = option.difference;
    overlay.fifth = option.centre;
    picture->setOverlaySettings(overlay);
    picture->setOverlayPosition(dialog.getDisplayMode());
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, selectedRuleId());
}

// Both colours are held by the canvas widgets and not by a picture, so this works without a
// radiometric picture and applies to whichever one the canvas shows.
void WorkAreaWidget::onSelectColor()
{
    InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
    if (!diagram)
        return;
    SelecColorDialog dialog;
    dialog.setColor(diagram->ruleColor());
    dialog.setAlarmColor(ui.m_pWorkWidget->alarmColor());
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    diagram->setRuleColor(dialog.getColor());
    ui.m_pWorkWidget->setAlarmColor(dialog.getAlarmColor());
    ui.m_pWorkWidget->updateInfoOverlay(ui.m_pWorkWidget->currentTakedId());
}

// Refreshes the picture whose id the caller gives, which is not checked against the current one.
void WorkAreaWidget::onUpdateWorkWidget(int materialId)
{
    ui.m_pWorkWidget->updateInfoOverlay(materialId);
    emit signalUpdate(materialId, selectedRuleId());
}

// The arguments passed on are mere fillers: onTempUnitChanged ignores both of its parameters.
void WorkAreaWidget::onLengthUnitChanged(InternationalSetting::MetricSystemEnum, InternationalSetting::MetricSystemEnum)
{
    // Both units are only shown: the same refresh serves either change.
    onTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Celsius);
}

// Nothing is converted or stored here; the widgets are asked to draw their values again. With no
// current picture the canvas and the panels are reset instead.
void WorkAreaWidget::onTempUnitChanged(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum)
{
    if (!ui.m_pThumbnailWidget->currentItem()) {
        ui.m_pWorkWidget->reset();
        emit signalReset();
        return;
    }
    const int takedId = ui.m_pThumbnailWidget->currentTakedId();
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, selectedRuleId());
}

// An empty text means there is no reading at this point; "#" means a type 3 picture has a grey
// value there that could not be converted to a temperature.
QString WorkAreaWidget::pointTemperatureText(QPointF point, MeasureItem *)
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !ui.m_pThumbnailWidget->currentItem())
        return QString();
    const PictureEntry entry = pictures->materialTakedWithType(ui.m_pThumbnailWidget->currentTakedId());
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    if (!picture || (entry.pictureType != 2 && entry.pictureType != 3))
        return QString();
    PicTempStatisticAlgo *statistic = picture->tempStatisticAlgo();
    if (!statistic)
        return QString();

    QPoint pixel = point.toPoint();
    const FrameGeometry geometry = picture->getFrameGeometry();
    const int width = geometry.word(10);
    const int height = geometry.word(11);
    // The readout snaps onto an extreme or centre point within two pixels.
    for (const auto &rule : picture->rules()) {
        if (!rule.second)
            continue;
        RuleResult result;
        rule.second->getResult(result);
        // Rule results hold positions in per mille of the frame, so they are scaled to pixels
        // before they are compared with the cursor.
        const QPoint marks[3] = {QPoint(result.maxX, result.maxY), QPoint(result.minX, result.minY),
                                 QPoint(result.centreX, result.centreY)};
        for (const QPoint &mark : marks) {
            const int px = nearestPixel(std::int32_t(unsigned(mark.x())), width);
            const int py = nearestPixel(std::int32_t(unsigned(mark.y())), height);
            // The test uses the pixel as already moved, so a later mark can take over: from x 100
            // a mark at 102 snaps, and then one at 104 does too, if the rows are also close.
            if (std::abs(px - pixel.x()) < 3 && std::abs(py - pixel.y()) < 3)
                pixel = QPoint(px, py);
        }
    }

    // The value comes as numerator and denominator; a zero denominator counts as no reading and
    // protects both divisions below.
    std::pair<int, int> fraction{0, 0};
    if (!statistic->temperatureAt(fraction, pixel.x(), pixel.y()) || fraction.second == 0)
        return QString();
    float temperature = 0;
    if (entry.pictureType == 3) {
        PicTempAnlyzAlgo *convert = picture->tempConvertAlgo();
        if (!convert)
            return QStringLiteral("#");
        const MeasureParameters parameters = picture->getMeasureParameters();
        PointTempRecord record;
        // For type 3 the fraction is a grey value, cut to a whole number: 29327/2 gives 14663. The
        // picture's measurement parameters then turn it into a temperature.
        record.grayValue = std::uint16_t(fraction.first / fraction.second);
        record.p1 = parameters.ambientTemperature;
        record.p2 = parameters.reflectedTemperature;
        record.p3 = parameters.humidity;
        record.p4 = parameters.distance;
        record.p5 = parameters.emissivity;
        record.flag = parameters.conversionFlag;
        record.p6 = parameters.conversionValue;
        if (!convert->pointTemperature(record))
            return QStringLiteral("#");
        temperature = record.temperature;
    } else {
        // For type 2 the fraction is the temperature itself, divided as floats to keep the
        // decimals: 365/10 gives 36.5.
        temperature = float(fraction.first) / float(fraction.second);
    }
    float shown = temperature;
    // The range check works on the Celsius value, so it must come before the unit conversion. Its
    // condition code becomes the symbol in front of the number; 36.5 then reads as 97.7 in
    // Fahrenheit.
    const int condition = picture->clampToRange(shown, temperature);
    const int unit = InternationalSetting().tempUnit();
    return QString::fromStdString(conditionSymbol(condition))
           + localeDoubleText(convertTemperature(shown, InternationalSetting::Celsius, unit, false), 'f', 1)
           + temperatureUnitText(unit);
}

} // namespace Ovrana
