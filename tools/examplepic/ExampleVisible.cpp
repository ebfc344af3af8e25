/*
 * Draws the two images of a scene as JPEG bytes: a painted visible photo twice the size of the
 * thermal frame, and a false-colour rendering of the temperature field. For the photo, scale and
 * offset are first rounded to whole numbers, then turned back into a pixel window, and the patches
 * are placed inside that window, so the drawing follows the rounded values that the caller
 * records. The thermal picture goes from temperatures to grey levels to colours, row by row. Both
 * end in the same JPEG encoder, where an empty byte array means failure.
 */
#include "ExampleVisible.h"

#include "VexoIA.h"
#include "senv/svc/util/CodeTables.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace examplepic {

namespace {

// Encodes in memory; a failed save drops whatever was already written to the buffer, so callers
// need to test only for emptiness.
QByteArray jpegOf(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "JPG", quality) ? bytes : QByteArray();
}

// The photo window the fusion code cuts for a scale and an offset (its own
// integer arithmetic, so the drawing lines up with what it shows).
void windowOf(int thermal, int scale, int offset, int &start, int &length)
{
    // Both divisions round to the nearest whole number, and the start is then forced down to an
    // even pixel. With thermal 640, scale 556 and offset 36, the length is 640278 / 556 = 1151 and
    // the start is 36278 / 556 = 65, which becomes 64.
    length = (thermal * 1000 + scale / 2) / scale;
    start = ((scale / 2 + 1000 * offset) / scale) & ~1;
}

} // namespace

VisiblePhoto drawVisiblePhoto(const Scene &scene)
{
    VisiblePhoto photo;
    photo.width = scene.width * 2;
    photo.height = scene.height * 2;
    // The thermal lens sees the middle nine tenths of the photo.
    const int wantWidth = photo.width * 9 / 10, wantHeight = photo.height * 9 / 10;
    // Scale comes first because the offsets are expressed through it. For a scene 640 wide the
    // photo is 1280 and the wanted window 1152, so the scale is 556 and the margin of 64 photo
    // pixels becomes an offset of 36 thermal pixels.
    photo.scaleX = int(std::lround(scene.width * 1000.0 / wantWidth));
    photo.scaleY = int(std::lround(scene.height * 1000.0 / wantHeight));
    photo.offsetX = int(std::lround((photo.width - wantWidth) / 2 * photo.scaleX / 1000.0));
    photo.offsetY = int(std::lround((photo.height - wantHeight) / 2 * photo.scaleY / 1000.0));
    int x0, cw, y0, ch;
    windowOf(scene.width, photo.scaleX, photo.offsetX, x0, cw);
    windowOf(scene.height, photo.scaleY, photo.offsetY, y0, ch);

    QImage image(photo.width, photo.height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, photo.height);
    const bool outdoor = scene.background < 15;
    wall.setColorAt(0, outdoor ? QColor(150, 170, 195) : QColor(222, 216, 204));
    wall.setColorAt(1, outdoor ? QColor(95, 100, 92) : QColor(184, 176, 162));
    painter.fillRect(image.rect(), wall);
    // Scene fractions onto the photo window.
    auto px = [&](double u) { return x0 + u * cw; };
    auto py = [&](double v) { return y0 + v * ch; };
    const double aspect = double(scene.width) / scene.height;
    // Patches are painted in list order, so a later one covers an earlier one where they overlap.
    for (const Patch &patch : scene.patches) {
        const bool cold = patch.celsius < 0;
        if (patch.shape == Patch::Box) {
            const QRectF box(QPointF(px(patch.x - patch.sizeX), py(patch.y - patch.sizeY)),
                             QPointF(px(patch.x + patch.sizeX), py(patch.y + patch.sizeY)));
            QLinearGradient metal(box.topLeft(), box.bottomRight());
            metal.setColorAt(0, cold ? QColor(170, 200, 220) : QColor(175, 178, 182));
            metal.setColorAt(1, cold ? QColor(120, 150, 175) : QColor(110, 114, 120));
            painter.setPen(QPen(QColor(60, 60, 64), 2));
            painter.setBrush(metal);
            painter.drawRoundedRect(box, 4, 4);
        } else {
            // A blob's radius is a fraction of the height on both axes.
            const double rx = patch.sizeX * 1.6 / aspect * cw, ry = patch.sizeX * 1.6 * ch;
            painter.setPen(QPen(QColor(50, 50, 50), 2));
            painter.setBrush(cold ? QColor(200, 205, 210) : QColor(90, 92, 98));
            painter.drawEllipse(QPointF(px(patch.x), py(patch.y)), rx, ry);
        }
    }
    painter.end();
    photo.jpeg = jpegOf(image, 85);
    return photo;
}

QByteArray drawThermalJpeg(const Scene &scene, const std::vector<float> &field)
{
    const auto range = std::minmax_element(field.begin(), field.end());
    // The floor of 0.1 degC keeps a uniform field from dividing by zero; such a field becomes grey
    // 0 throughout. In a field from 20 to 30 degC, 25 gives 0.5 * 255 + 0.5 = 128.
    const double low = *range.first, span = std::max(0.1, double(*range.second - *range.first));
    std::vector<std::uint8_t> greys(field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
        greys[i] = std::uint8_t(std::clamp((field[i] - low) / span, 0.0, 1.0) * 255.0 + 0.5);
    // The stored code is the tool bar's; the colouring library numbers its maps apart.
    const std::uint8_t palette = std::uint8_t(Ovrana::uiPaletteToIsp(examplePalette));
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    for (int y = 0; y < scene.height; ++y) {
        // Colour words are red << 16 | green << 8 | blue, as QRgb holds them.
        auto *line = reinterpret_cast<std::uint32_t *>(image.scanLine(y));
        if (!VEXOIA_PSEUDO_COLOR_PERPIXELS(line, palette, greys.data() + std::size_t(y) * scene.width,
                                           std::uint32_t(scene.width)))
            return QByteArray();
        // Format_RGB32 expects the top byte to be 0xFF, and the colour words carry only red, green
        // and blue.
        for (int x = 0; x < scene.width; ++x)
            line[x] |= 0xFF000000u;
    }
    return jpegOf(image, 90);
}

} // namespace examplepic
