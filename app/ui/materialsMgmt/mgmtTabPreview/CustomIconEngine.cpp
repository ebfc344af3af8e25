/*
 * Draws an icon from one stored pixmap per mode, ignoring the icon state and the size hint.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomIconEngine.h"

#include <QDebug>
#include <QPainter>

namespace Ovrana {

void CustomIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const auto found = m_pixmaps.find(static_cast<int>(mode));
    if (found != m_pixmaps.end()) {
        painter->drawPixmap(rect, found->second);
        return;
    }
    // There is no fallback to another mode: asking for Disabled when only Normal and Selected were
    // added draws nothing and logs a warning.
    painter->drawPixmap(rect, QPixmap());
    qWarning() << "null icon";
}

void CustomIconEngine::addFile(const QString &fileName, const QSize &, QIcon::Mode mode, QIcon::State)
{
    if (fileName.isEmpty())
        return;
    m_pixmaps.emplace(static_cast<int>(mode), QPixmap(fileName));
}

QIconEngine *CustomIconEngine::clone() const
{
    auto *copy = new CustomIconEngine();
    copy->m_pixmaps = m_pixmaps;
    return copy;
}

} // namespace Ovrana
