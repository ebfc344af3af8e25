// Draws the palette-bar images of the analysis canvas from the palette maps
// the pictures are coloured with, and the resource file that lists them.
// Usage: korvessa_palettebars <output folder>
#include "senv/svc/util/CodeTables.h"

#include "huecheck.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// Display palette number to image name, in display order.
const char *const kNames[] = {"bairen",  "binhuo",  "caihong",  "heiren",   "hongren",  "lvren",    "ronghe1", "ronghe2",
                              "secai1",  "secai2",  "shenhese", "shenlan",  "tiehong1", "tiehong2", "yu"};

// Size of the whole image, including the frame and a transparent column at either side.
constexpr int kWidth = 24;
constexpr int kHeight = 418;

// Paints one bar from a map of four-byte entries, of which the first three are used as red, green
// and blue. Levels run up to 255, so bytes up to 255 * 4 + 2 = 1022 are read.
QImage paletteBar(const uint8_t map[PC_MAP_BYTES])
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor frame(37, 43, 53);
    QColor corner = frame;
    corner.setAlpha(128);
    const int left = 1;
    const int right = kWidth - 2;
    for (int x = left; x <= right; ++x) {
        image.setPixelColor(x, 0, frame);
        image.setPixelColor(x, kHeight - 1, frame);
    }
    for (int y = 0; y < kHeight; ++y) {
        image.setPixelColor(left, y, frame);
        image.setPixelColor(right, y, frame);
    }
    // Comes after the frame lines because it overwrites their ends with a half-transparent colour,
    // which softens the corners.
    for (const QPoint &p : {QPoint(left, 0), QPoint(right, 0), QPoint(left, kHeight - 1), QPoint(right, kHeight - 1)})
        image.setPixelColor(p, corner);
    // The hottest level in the top row, the coldest in the bottom one.
    const int rampRows = kHeight - 2;
    // Spreads 256 levels over 416 rows, rounding to the nearest: row 0 gives level 255, row 207
    // gives 53247 / 415 = 128, and row 415 gives 0. The ramp fills columns 2 to 21, inside the
    // frame.
    for (int row = 0; row < rampRows; ++row) {
        const int level = (255 * (rampRows - 1 - row) + (rampRows - 1) / 2) / (rampRows - 1);
        const uint8_t *entry = map + level * 4;
        const QColor colour(entry[0], entry[1], entry[2]);
        for (int x = left + 1; x < right; ++x)
            image.setPixelColor(x, row + 1, colour);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString imageDir = out + QStringLiteral("/Images/ColorCode");
    if (!QDir().mkpath(imageDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(imageDir));
        return 1;
    }
    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n    <qresource prefix=\"/Editor/ColorMode\">\n";
    // The index is the display number, so a name's position decides which palette it gets; moving
    // a name would put another palette's colours under it.
    for (int ui = 0; ui < int(sizeof kNames / sizeof kNames[0]); ++ui) {
        uint8_t map[PC_MAP_BYTES] = {};
        const int palette = Ovrana::uiPaletteToIsp(ui);
        // Any result other than 0 ends the run, so no bar is drawn from the zeroed map.
        if (PC_GetMapColor(palette, map) != 0) {
            std::fprintf(stderr, "no map for palette %d\n", palette);
            return 1;
        }
        const QString name = QString::fromLatin1(kNames[ui]) + QStringLiteral(".png");
        if (!paletteBar(map).save(imageDir + QLatin1Char('/') + name, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        // Paths in a resource file are relative to that file, which is why the output folder is
        // left out here.
        list << "        <file>Images/ColorCode/" << name << "</file>\n";
    }
    list << "    </qresource>\n</RCC>\n";
    list.flush();
    QFile file(out + QStringLiteral("/ColorCode.qrc"));
    // Reached only when all the images are saved. The comparison is in UTF-8 bytes, so a short
    // write counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) != qrc.toUtf8().size()) {
        std::fprintf(stderr, "cannot write ColorCode.qrc\n");
        return 1;
    }
    return 0;
}
