/*
 * Reads the opened picture through the work collection and the picture manager and writes its
 * values into the dock's labels, with a word for unknown where a value is unset. A refresh first
 * resets the dock, then stores the picture's id in m_takedId, which the two remark buttons later
 * use to find the same picture. The text remark travels both ways: it is read into the editor, and
 * the finished edit is put back on the picture as well as into m_remarkText, which the dock
 * displays.
 */
#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/dock/RemarkFieldTextEdit.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/DateTimeText.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QPixmap>

#include <cmath>
#include <string>

// Filling the dock from the opened picture, and the two remark pop-ups.
namespace Ovrana {

namespace {

// One zero side is enough to make the whole size unknown; 640 and 480 give 640*480.
QString sizeText(std::int32_t width, std::int32_t height, const QString &unknown)
{
    if (width == 0 || height == 0)
        return unknown;
    return QStringLiteral("%1*%2").arg(localeUIntText(uint(width)), localeUIntText(uint(height)));
}

} // namespace

void PictureInfoDock::onUpdateWidget(int iMateriaIndex, int iRuleId)
{
    // The reset comes before the checks, so a missing collection or an id outside it leaves the
    // dock reset instead of showing the previous picture.
    Q_UNUSED(iRuleId)
    onResetWidget();
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!work || !pictures || !work->containsTakedId(iMateriaIndex))
        return;
    // Stored before the picture is fetched, since the remark slots look it up again by this id
    // instead of keeping a pointer.
    m_takedId = iMateriaIndex;
    const PictureEntry entry = pictures->materialTakedWithType(iMateriaIndex);
    TakedMaterial *picture = entry.picture;
    if (!picture)
        return;
    m_textButton->show();
    m_remarkCaption->show();
    m_remarkValue->show();

    const QString unknown = tr("Unknown");
    m_picNameLabel->setText(QString::fromStdString(picture->getInfo().fileName));
    const TakedCaptureInfo capture = picture->getCaptureInfo();
    // Two values stand for a missing time: UnknownShootTime and -1.
    if (capture.shootTime == UnknownShootTime || capture.shootTime == -1) {
        label("ShootTimeLabel")->setText(unknown);
    } else {
        // fromTime_t takes unsigned 32-bit seconds, so only the low 32 bits of the stored time are
        // used; the text comes out in local time.
        const QDateTime time = QDateTime::fromTime_t(uint(capture.shootTime & 0xFFFFFFFF));
        label("ShootTimeLabel")->setText(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    // Compared with a tolerance because the value is a float; anything closer to zero than 0.0001
    // gets the fixed text instead of a number.
    label("TimesMirrorLabel")->setText(std::fabs(capture.value3) < 0.0001f ? tr("BasedOnTheMirrorRqooRUBWIB")
                                                                           : localeFloatText(capture.value3, 'g', 2));
    label("LansLabel")->setText(capture.focalLength != 0 ? QStringLiteral("%1 mm").arg(capture.focalLength) : unknown);

    const TakedPosition position = picture->getPosition();
    // An altitude of exactly zero counts as not recorded.
    if (position.third == 0.0) {
        label("AltitudeLabel")->setText(unknown);
    } else {
        const int lengthUnit = InternationalSetting().lengthUnit();
        // Truncated after the conversion, so the whole number is in the unit shown: a converted
        // 123.7 becomes 123, and -3.9 becomes -3.
        const double altitude = std::trunc(convertLength(position.third, 0, lengthUnit));
        label("AltitudeLabel")->setText(localeDoubleText(altitude, 'f', 4) + QLatin1Char(' ') + lengthUnitText(lengthUnit));
    }
    // A single coordinate within 0.0001 of zero makes the whole position unknown.
    if (std::fabs(position.first) < 0.0001 || std::fabs(position.second) < 0.0001)
        label("LatitudeLongitudeLabel")->setText(unknown);
    else
        label("LatitudeLongitudeLabel")
            ->setText(QStringLiteral("%1:%2").arg(localeDoubleText(position.first, 'f', 4),
                                                  localeDoubleText(position.second, 'f', 4)));

    std::string device[3];
    picture->getDeviceTexts(device);
    label("ManufacturerLabel")->setText(device[0].empty() ? unknown : QString::fromStdString(device[0]));
    std::string remarks[2];
    picture->getFileRemarkTexts(remarks);
    // The first of the two file remark texts holds the name of the colour tag; it goes through the
    // same slot that handles a tag change.
    onUpdateColorTag(ColorTag(colorTagFromName(remarks[0])));

    // The cast gives null for a picture of another class, so a type 2 or 3 entry without
    // radiometric data falls through to the last branch.
    auto *radiometric = dynamic_cast<IRTakedMaterial *>(picture);
    if ((entry.pictureType == 2 || entry.pictureType == 3) && radiometric) {
        // Shown explicitly because the branch for type 4 hides these same three rows.
        setRowVisible("label2", "ThermalResolutionLabel", true);
        setRowVisible("label3", "VisionResolutionLabel", true);
        setRowVisible("label4", "TempRangeLabel", true);
        const TakedDataBlock visible = radiometric->getVisibleJpegBlock();
        QPixmap preview;
        // With no embedded JPEG, or one that cannot be decoded, the preview stays as the reset
        // left it.
        if (!visible.bytes.empty()
            && preview.loadFromData(reinterpret_cast<const uchar *>(visible.bytes.data()), uint(visible.bytes.size()))) {
            // Fits the picture into the label less 2 pixels each way: a 640 by 480 image in a 200
            // by 150 label is scaled to 197 by 148.
            m_previewLabel->setPixmap(preview.scaled(m_previewLabel->size() - QSize(2, 2), Qt::KeepAspectRatio,
                                                     Qt::FastTransformation));
        }
        const FrameGeometry geometry = radiometric->getFrameGeometry();
        // The thermal size sits in columns 2 and 3 of row 0, the visible one in columns 0 and 1 of
        // row 1.
        label("ThermalResolutionLabel")->setText(sizeText(geometry.values[0][2], geometry.values[0][3], unknown));
        label("VisionResolutionLabel")->setText(sizeText(geometry.values[1][0], geometry.values[1][1], unknown));
        const bool superResolution = radiometric->getFrameInfo().values[0] != 0;
        // Called for both outcomes, so the row follows the flag of the current picture.
        setRowVisible("pPseudoColResLabel", "pPseudoColSuperResolution", superResolution);
        if (superResolution)
            label("pPseudoColSuperResolution")
                ->setText(QStringLiteral("%1*%2").arg(localeUIntText(uint(geometry.values[2][2])),
                                                      localeUIntText(uint(geometry.values[2][3]))));
        const MeasureParameters parameters = radiometric->getMeasureParameters();
        // Unknown only when both ends are near zero; a range from 0 to 150 is still shown.
        if (std::fabs(parameters.rangeLow) < 0.0001f && std::fabs(parameters.rangeHigh) < 0.0001f) {
            label("TempRangeLabel")->setText(unknown);
        } else {
            const int tempUnit = InternationalSetting().tempUnit();
            const double low = convertTemperature(parameters.rangeLow, 0, tempUnit, false);
            const double high = convertTemperature(parameters.rangeHigh, 0, tempUnit, false);
            label("TempRangeLabel")
                ->setText(QStringLiteral("%1~%2").arg(localeDoubleText(low, 'f', 1), localeDoubleText(high, 'f', 1))
                          + QLatin1Char(' ') + temperatureUnitText(tempUnit));
        }
        // Needs both type 3 and stored voice data.
        m_voiceButton->setVisible(entry.pictureType == 3 && !radiometric->getVoiceData().data.empty());
    } else if (entry.pictureType == 4) {
        showPlaceholder();
        setRowVisible("label2", "ThermalResolutionLabel", false);
        setRowVisible("label3", "VisionResolutionLabel", false);
        setRowVisible("label4", "TempRangeLabel", false);
    } else {
        onResetWidget();
    }
    // Set after the branches because the last one resets the dock again; this way the remark is
    // filled in for each picture type.
    m_remarkText = QString::fromStdString(picture->getTextRemark().text);
    showRemark();
}

void PictureInfoDock::onTextRemarkToolButton()
{
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work)
        return;
    // Stays empty when the id is not in the work collection, and the editor then opens blank.
    QString text;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (pictures && work->containsTakedId(m_takedId)) {
        TakedMaterial *picture = pictures->materialTaked(m_takedId);
        if (!picture)
            return;
        text = QString::fromStdString(picture->getTextRemark().text);
    }
    const QPoint cursor = QCursor::pos();
    // Puts the editor's top right corner 15 pixels below the cursor: at 800, 300 with a width of
    // 200 it lands at 600, 315.
    m_remarkEditor->move(cursor.x() - m_remarkEditor->width(), cursor.y() + 15);
    m_remarkEditor->setText(text);
    m_remarkEditor->show();
}

void PictureInfoDock::onEditTextRemarkFinish(QString text)
{
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work)
        return;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (pictures && work->containsTakedId(m_takedId)) {
        if (TakedMaterial *picture = pictures->materialTaked(m_takedId)) {
            TextRemarkRecord remark;
            remark.kind = 7;
            // Stored as UTF-8, which fromStdString expects when the remark is read back.
            remark.text = text.toUtf8().toStdString();
            remark.value = 0;
            picture->setTextRemark(remark);
        }
    }
    m_remarkText = text;
    showRemark();
}

void PictureInfoDock::onVoiceRemarkToolButton()
{
    m_voiceRemark->setVoiceData(m_takedId, false);
    // Right above the button, over the preview: below it the player would
    // cover the remark text that goes with the voice.
    // Placed once shown: its size is known only then.
    m_voiceRemark->show();
    // Aligns the right edges and leaves 4 pixels between: with the button's top right corner at
    // 900, 400, a player of 300 by 120 goes to 600, 276.
    const QPoint corner = m_voiceButton->mapToGlobal(QPoint(m_voiceButton->width(), 0));
    const QSize size = m_voiceRemark->frameGeometry().size();
    m_voiceRemark->move(corner.x() - size.width(), corner.y() - 4 - size.height());
}

} // namespace Ovrana
