/*
 * Paints measurement shapes and their names straight into a picture. For each rule the stored
 * points are scaled to pixels, turned into a path by the rule's type and stroked twice, then the
 * name is placed near the path's bounding box. Line widths, cross size and font share one scale
 * derived from the picture's shorter side.
 */
#include "app/report/model/ReportRuleShapes.h"

#include "app/control/takedMaterial/Rule.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace Ovrana {

namespace {

// The stored points are per mille of the picture's width and height.
QPolygonF pixelPoints(const RuleSettings &settings, int width, int height)
{
    // The count is clamped to the array's size before it is used as an index bound. A stored x of
    // 500 in a picture 640 wide gives 500 / 1000 * 640 - 0.5 = 319.5.
    QPolygonF points;
    const int count = std::clamp<int>(settings.pointCount, 0, RuleSettings::MaxPoints);
    for (int i = 0; i < count; ++i)
        points << QPointF(settings.points[i].x / 1000.0 * width - 0.5, settings.points[i].y / 1000.0 * height - 0.5);
    return points;
}

// Rectangles and ellipses are stored as four corners clockwise from the
// top-left (the diagonal corner third) or as two.
QRectF cornerRect(const QPolygonF &points)
{
    // normalized() keeps width and height positive when the two corners were stored in reverse
    // order.
    return QRectF(points.value(0), points.value(points.size() >= 3 ? 2 : 1)).normalized();
}

// Too few points or a type without a case gives an empty path, which the caller skips together
// with its label. `cross` is the arm length of a point's mark in pixels.
QPainterPath rulePath(const Rule &rule, const QPolygonF &points, qreal cross)
{
    QPainterPath path;
    switch (rule.type()) {
    case Rule::Point:
        if (!points.isEmpty()) {
            const QPointF at = points.first();
            path.moveTo(at - QPointF(cross, 0));
            path.lineTo(at + QPointF(cross, 0));
            path.moveTo(at - QPointF(0, cross));
            path.lineTo(at + QPointF(0, cross));
        }
        break;
    case Rule::Line:
        if (points.size() >= 2) {
            path.moveTo(points.at(0));
            path.lineTo(points.at(1));
        }
        break;
    case Rule::Rectangle:
        if (points.size() >= 2)
            path.addRect(cornerRect(points));
        break;
    case Rule::Ellipse:
    case Rule::Circle:
        if (points.size() >= 2)
            path.addEllipse(cornerRect(points));
        break;
    case Rule::Polygon:
        // The first point is appended again because addPolygon() doesn't close the outline.
        if (points.size() >= 2)
            path.addPolygon(QPolygonF(points) << points.first());
        break;
    case Rule::Polyline:
        if (points.size() >= 2)
            path.addPolygon(points);
        break;
    default:
        break;
    }
    return path;
}

} // namespace

void drawRuleShapes(QImage &picture, const std::map<int, Rule *> &rules)
{
    if (picture.isNull() || rules.empty())
        return;
    // QPainter can't paint on indexed images, so anything but these two formats becomes RGB32,
    // which drops transparency.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    const int height = picture.height();
    // Lines and labels grow with the picture, as on a canvas fitted to it.
    const qreal unit = qMax<qreal>(1.0, qMin(width, height) / 240.0);
    QPainter painter(&picture);
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(qMax(8, int(9 * unit)));
    font.setBold(true);
    painter.setFont(font);
    for (const auto &entry : rules) {
        const Rule *rule = entry.second;
        if (!rule)
            continue;
        const RuleSettings settings = rule->getSettings();
        const QPolygonF points = pixelPoints(settings, width, height);
        const QPainterPath path = rulePath(*rule, points, 4 * unit);
        if (path.isEmpty())
            continue;
        // A dark halo under a white line reads on every palette.
        painter.strokePath(path, QPen(QColor(0, 0, 0, 160), 3 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.strokePath(path, QPen(Qt::white, 1.2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QString name = QString::fromStdString(settings.name);
        if (name.isEmpty())
            continue;
        const QRectF box = path.boundingRect();
        // The point is the text's baseline. If there's less than a font height above it, the label
        // moves below the shape. Sideways it is held inside the picture: a name 100 wide in a
        // picture 640 wide starts at 540 at most, and one wider than the picture starts at 0.
        QPointF at(box.left() + 2 * unit, box.top() - 2 * unit);
        if (at.y() < font.pixelSize())
            at.setY(box.bottom() + font.pixelSize() + 2 * unit);
        at.setX(qBound<qreal>(0, at.x(), qMax<qreal>(0, width - painter.fontMetrics().horizontalAdvance(name))));
        QPainterPath label;
        label.addText(at, font, name);
        painter.strokePath(label, QPen(QColor(0, 0, 0, 160), 2 * unit));
        painter.fillPath(label, Qt::white);
    }
}

} // namespace Ovrana
