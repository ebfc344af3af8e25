#ifndef TESTS_SCREENSHOTS_LIBRARYSHOTPICTURES_H
#define TESTS_SCREENSHOTS_LIBRARYSHOTPICTURES_H

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

// A thermal-looking picture for the library shots: a warm spot on a cool
// background, varied by `hue`.
inline QImage heatPicture(int hue)
{
    QImage image(360, 272, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, 0, image.height());
    background.setColorAt(0, QColor::fromHsv((hue + 230) % 360, 200, 90));
    background.setColorAt(1, QColor::fromHsv((hue + 250) % 360, 220, 40));
    painter.fillRect(image.rect(), background);
    QRadialGradient spot(QPointF(140 + hue % 90, 120), 110);
    spot.setColorAt(0, QColor(255, 250, 200));
    spot.setColorAt(0.3, QColor::fromHsv(hue % 60, 255, 255));
    spot.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(image.rect(), spot);
    return image;
}

#endif // TESTS_SCREENSHOTS_LIBRARYSHOTPICTURES_H
