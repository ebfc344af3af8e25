/*
 * Keeps the strip in step with the radiometric cell it observes. An update reads the palette and
 * the two extremes from the cell, keeps the temperatures, and hands the painter an image and two
 * texts. A change of unit needs refreshTexts alone, which formats the kept values again without
 * asking the cell.
 */
#include "app/report/model/PseudoColorCellItem.h"

#include "app/report/model/RadiometricCellItem.h"
#include "app/report/output/PictureContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QGraphicsSceneContextMenuEvent>

namespace Ovrana {

PseudoColorCellItem::PseudoColorCellItem(int height, RadiometricCellItem *owner)
    : ReportCellItemWithLinkedPic(RadiometricCellItem::ColorBarColumns, height, 0, new PictureContentGenerator,
                                  new PseudoColorEntity, owner)
{
    // The strip takes no mouse presses, so they reach the item beneath it and it cannot be dragged
    // or selected apart from its owner.
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

PseudoColorEntity *PseudoColorCellItem::colorEntity() const
{
    return static_cast<PseudoColorEntity *>(shapeEntity());
}

void PseudoColorCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The plain item handling: no menu of its own.
    QGraphicsItem::contextMenuEvent(event);
}

void PseudoColorCellItem::update(ISubject<RadiometricCellItem> *subject)
{
    RadiometricCellItem *cell = subject ? subjectOf(subject) : nullptr;
    PseudoColorEntity *painter = colorEntity();
    if (!cell || !painter)
        return;
    if (!cell->hasPicture()) {
        painter->clear();
        m_hasMax = m_hasMin = false;
        m_maxTemperature = m_minTemperature = 0;
        QGraphicsItem::update();
        return;
    }
    // For a loaded picture that is not radiometric, paletteIndex returns true without writing, so
    // this preset is what reaches paletteImage.
    unsigned int palette = RadiometricCellItem::NoPalette;
    if (cell->paletteIndex(palette))
        painter->setPixmap(RadiometricCellItem::paletteImage(palette));
    float value = 0;
    m_hasMax = cell->maxTemperature(value);
    m_maxTemperature = m_hasMax ? double(value) : 0.0;
    value = 0;
    m_hasMin = cell->minTemperature(value);
    m_minTemperature = m_hasMin ? double(value) : 0.0;
    refreshTexts(InternationalSetting().tempUnit());
}

void PseudoColorCellItem::refreshTexts(int unit)
{
    PseudoColorEntity *painter = colorEntity();
    if (!painter)
        return;
    // The flags tell a measured 0 from a missing value: the first gets a text, the second an empty
    // string.
    painter->setTexts(m_hasMax ? RadiometricCellItem::temperatureText(m_maxTemperature, unit) : QString(),
                      m_hasMin ? RadiometricCellItem::temperatureText(m_minTemperature, unit) : QString());
    QGraphicsItem::update();
}

} // namespace Ovrana
