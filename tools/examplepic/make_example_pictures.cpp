// Draws the example pictures that ship in "ExamplePic" beside the program:
// twelve small false-colour heat scenes of our own, written as JPEG files.
// Usage: make_example_pictures <output folder>
#include "platform/atomicfile/AtomicFileWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Spot
{
    double x, y, radius, heat;
};

struct Scene
{
    const char *name;
    double background; // 0..1
    double slope;      // vertical gradient over the picture
    std::vector<Spot> spots;
};

// Black, blue, purple, red, orange, yellow, white.
QRgb heatColour(double t)
{
    static const int stops[][3] = {{0, 0, 0},       {20, 10, 110},  {110, 20, 150}, {200, 40, 70},
                                   {240, 120, 20}, {250, 210, 40}, {255, 255, 230}};
    const int last = int(sizeof stops / sizeof stops[0]) - 1;
    t = std::clamp(t, 0.0, 1.0) * last;
    const int i = std::min(int(t), last - 1);
    const double f = t - i;
    auto mix = [&](int c) { return int(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f + 0.5); };
    return qRgb(mix(0), mix(1), mix(2));
}

QImage draw(const Scene &scene, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            double heat = scene.background + scene.slope * (v - 0.5);
            for (const Spot &spot : scene.spots) {
                const double dx = (u - spot.x) * width / height;
                const double dy = v - spot.y;
                heat += spot.heat * std::exp(-(dx * dx + dy * dy) / (2 * spot.radius * spot.radius));
            }
            // A faint fixed texture, so the pictures do not look synthetic-flat.
            heat += 0.015 * std::sin(x * 0.37 + y * 0.11) * std::cos(y * 0.23 - x * 0.05);
            line[x] = heatColour(heat);
        }
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_example_pictures <output folder>\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const std::vector<Scene> scenes = {
        {"Boiler.jpg", 0.25, 0.10, {{0.50, 0.45, 0.18, 0.55}, {0.50, 0.85, 0.06, 0.30}}},
        {"Breaker_panel.jpg", 0.20, 0.00, {{0.30, 0.30, 0.05, 0.60}, {0.50, 0.30, 0.05, 0.25}, {0.70, 0.30, 0.05, 0.20}}},
        {"Cable_joint.jpg", 0.22, 0.05, {{0.45, 0.55, 0.07, 0.65}}},
        {"Chimney.jpg", 0.15, -0.20, {{0.55, 0.30, 0.10, 0.60}, {0.55, 0.60, 0.12, 0.30}}},
        {"Coffee_cup.jpg", 0.30, 0.00, {{0.48, 0.52, 0.14, 0.55}}},
        {"Electric_motor.jpg", 0.28, 0.05, {{0.35, 0.50, 0.16, 0.45}, {0.70, 0.50, 0.06, 0.35}}},
        {"Floor_heating.jpg", 0.35, 0.00, {{0.20, 0.50, 0.10, 0.25}, {0.50, 0.50, 0.10, 0.25}, {0.80, 0.50, 0.10, 0.25}}},
        {"Pipe_run.jpg", 0.20, 0.10, {{0.15, 0.40, 0.08, 0.40}, {0.45, 0.42, 0.08, 0.40}, {0.75, 0.44, 0.08, 0.40}}},
        {"Radiator.jpg", 0.25, 0.00, {{0.50, 0.50, 0.22, 0.50}}},
        {"Roof.jpg", 0.40, 0.25, {{0.25, 0.20, 0.10, 0.30}}},
        {"Transformer.jpg", 0.22, 0.00, {{0.40, 0.40, 0.12, 0.50}, {0.65, 0.60, 0.09, 0.40}}},
        {"Window_frame.jpg", 0.45, -0.10, {{0.10, 0.50, 0.05, -0.30}, {0.90, 0.50, 0.05, -0.30}}},
    };
    for (const Scene &scene : scenes) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!draw(scene, 320, 240).save(&buffer, "JPG", 90)
            || !atomicfile::AtomicFileWriter::writeFile(folder + QLatin1Char('/') + QLatin1String(scene.name), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", scene.name);
            return 1;
        }
    }
    return 0;
}
