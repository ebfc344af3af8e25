#include "platform/tesselcontrol/CToolTip.h"

#include <QCursor>
#include <QToolTip>
#include <QWidget>

namespace TesselControl {

namespace {
struct TipState
{
    QString text;
    QPoint pos;
};

TipState &tipState()
{
    static TipState state;
    return state;
}
} // namespace

void CToolTip::showText(const QPoint &globalPos, const QString &text, QWidget *widget)
{
    if (text.isEmpty()) {
        hideTipImmediately();
        return;
    }
    QPoint pos = globalPos;
    if (pos.isNull())
        pos = widget ? widget->mapToGlobal(QPoint(0, widget->height())) : QCursor::pos();
    tipState() = TipState{text, pos};
    QToolTip::showText(pos, text, widget);
}

void CToolTip::showText(const QString &text, const QPoint &globalPos)
{
    showText(globalPos, text, nullptr);
}

void CToolTip::hideTipImmediately()
{
    tipState() = TipState{};
    QToolTip::hideText();
}

QString CToolTip::lastText()
{
    return tipState().text;
}

QPoint CToolTip::lastPos()
{
    return tipState().pos;
}

} // namespace TesselControl
