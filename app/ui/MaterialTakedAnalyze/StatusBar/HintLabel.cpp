/*
 * Shows a drawn info glyph and drives a floating DeviceMoreInfoTip. A tooltip event or a press
 * leads to showTip(), leaving the label hides the panel, and setTexts() passes straight through to
 * it.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/HintLabel.h"

#include "app/ui/MaterialTakedAnalyze/StatusBar/DeviceMoreInfoTip.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace Ovrana {

namespace {

// A round "i", drawn so that the label needs no picture file.
QPixmap infoGlyph()
{
    // A new pixmap has undefined contents, hence the transparent fill. Ring, dot and bar are all
    // centred on x = 12, the middle of the 24 pixels.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 255, 255, 178), 1.5));
    painter.drawEllipse(QRectF(4.75, 4.75, 14.5, 14.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 178));
    painter.drawEllipse(QRectF(11.1, 7.6, 1.8, 1.8));
    painter.drawRoundedRect(QRectF(11.15, 10.6, 1.7, 5.8), 0.8, 0.8);
    return pixmap;
}

} // namespace

HintLabel::HintLabel(QWidget *parent)
    : QLabel(parent)
    , m_tip(new DeviceMoreInfoTip(this))
{
    // A window of its own kind, but the label's: it goes with the main window.
    m_tip->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    // showTip() relies on this size for its offsets; change them together.
    m_tip->setFixedSize(380, 60);
    m_tip->hide();
    setPixmap(infoGlyph());
    setAlignment(Qt::AlignCenter);
}

HintLabel::~HintLabel()
{
    delete m_tip;
}

void HintLabel::setTexts(const QPair<QString, QString> &texts)
{
    m_tip->setTexts(texts);
}

void HintLabel::showTip()
{
    // With the label at (1000, 700) the 380 by 60 panel goes to (644, 636): it ends at x = 1024
    // and leaves 4 pixels above the label.
    m_tip->move(mapToGlobal(QPoint(0, 0)) - QPoint(356, 64));
    m_tip->show();
}

bool HintLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        showTip();
    return QLabel::event(event);
}

void HintLabel::mousePressEvent(QMouseEvent *event)
{
    showTip();
    QLabel::mousePressEvent(event);
}

void HintLabel::leaveEvent(QEvent *event)
{
    m_tip->hide();
    QLabel::leaveEvent(event);
}

} // namespace Ovrana
