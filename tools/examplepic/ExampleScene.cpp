/*
 * Describes a fixed set of synthetic thermal pictures as data and computes the temperature of
 * their pixels by formula. A scene from the list goes into temperatureAt together with one pixel
 * position, and the result is a sum of background, vertical gradient, warm or cold patches and a
 * weak texture. Nothing is kept between calls, so pixels can be computed in any order and come out
 * the same on each run. Patch positions and sizes are fractions of the picture, so a patch keeps
 * its place at any resolution; only the texture depends on raw pixel numbers.
 */
#include "ExampleScene.h"

#include <algorithm>
#include <cmath>

namespace examplepic {

namespace {

// Soft step: 1 well inside |d| < half, 0 well outside.
double inside(double d, double half, double soft)
{
    // Logistic curve, exactly 0.5 at |d| = half. One soft width further in it gives about 0.73,
    // one further out about 0.27. The peak stays below 1 when half is only a few soft widths: half
    // 0.03 with soft 0.008 reaches about 0.977 at the centre. soft must be positive.
    return 1.0 / (1.0 + std::exp((std::fabs(d) - half) / soft));
}

} // namespace

// Patches add up where they overlap, so their celsius is a rise over the background, not an
// absolute temperature, and their order hardly matters. Width and height must not be zero.
double temperatureAt(const Scene &scene, int x, int y)
{
    // The half pixel samples at pixel centres: with a width of 320, u runs from about 0.0016 to
    // 0.9984, symmetric about 0.5.
    const double u = (x + 0.5) / scene.width;
    const double v = (y + 0.5) / scene.height;
    // The cast avoids integer division, which would turn 640/480 into 1. Scaling dx by this ratio
    // measures both directions in picture heights, which keeps blobs round. A box's sizeX is
    // scaled as well and so stays a fraction of the width, while a blob's sizeX is a fraction of
    // the height.
    const double aspect = double(scene.width) / scene.height;
    // background holds at mid-height and slope is the whole difference from top to bottom: -4 with
    // slope 5 runs from -6.5 to -1.5.
    double t = scene.background + scene.slope * (v - 0.5);
    for (const Patch &patch : scene.patches) {
        const double dx = (u - patch.x) * aspect;
        const double dy = v - patch.y;
        if (patch.shape == Patch::Blob)
            t += patch.celsius * std::exp(-(dx * dx + dy * dy) / (2 * patch.sizeX * patch.sizeX));
        else
            t += patch.celsius * inside(dx, patch.sizeX * aspect, 0.008) * inside(dy, patch.sizeY, 0.008);
    }
    // A faint fixed texture, as surfaces never read perfectly flat.
    t += 0.2 * std::sin(x * 0.37 + y * 0.11) * std::cos(y * 0.23 - x * 0.05);
    // Not clamped. The scenes below stay between about -8 and 125 degC, within the -40 to 180 degC
    // of the example calibration record; a hotter patch has to respect that span too.
    return t;
}

// The initialisers are positional, so reordering members of the same type would swap values
// without an error. A patch lists shape, centre, half sizes and celsius; blobs pass 0 as sizeY
// because only sizeX is read for them.
std::vector<Scene> exampleScenes()
{
    using P = Patch;
    using R = Region;
    std::vector<Scene> scenes;

    // The burner blob lies inside the body box, so both count: 22 + 0.3 + 30 + 38 gives about 90
    // degC. The flue box starts at 0.08 - 0.10 = -0.02, so the picture's top edge cuts it off
    // without a soft fade.
    scenes.push_back({"Boiler.jpg", Scene::Offline, 640, 480, 22, 1.5,
                      {{P::Box, 0.50, 0.47, 0.17, 0.30, 30},
                       {P::Box, 0.50, 0.08, 0.035, 0.10, 95},
                       {P::Blob, 0.50, 0.70, 0.04, 0, 38}},
                      0.95f, 2.0f, 21.0f, 21.0f, 45.0f, "KV-640 Pro", "KV64-2291-0173",
                      "2026-01-14T09:32:05", "Gas boiler, yearly service: flue and burner window checked.", true,
                      false,
                      {{"Body", R::Rectangle, 0.38, 0.25, 0.62, 0.62},
                       {"Flue", R::Rectangle, 0.48, 0.00, 0.52, 0.14},
                       {"Across", R::Line, 0.15, 0.45, 0.85, 0.45},
                       {"Burner", R::Point, 0.50, 0.70, 0.50, 0.70}},
                      {{0.50, 0.05}, {0.10, 0.50}, {0.50, 0.70}}});
    // Three equal boxes differ only in place and heat: about 61.5, 29.6 and 27.6 degC at their
    // centres.
    scenes.push_back({"Breaker_panel.jpg", Scene::Offline, 320, 240, 24, 2,
                      {{P::Box, 0.30, 0.30, 0.04, 0.07, 38},
                       {P::Box, 0.50, 0.30, 0.04, 0.07, 6},
                       {P::Box, 0.70, 0.30, 0.04, 0.07, 4},
                       {P::Blob, 0.50, 0.65, 0.10, 0, 3}},
                      0.93f, 1.0f, 23.0f, 23.0f, 40.0f, "KV-320", "KV32-1187-0450", "2026-02-03T14:05:41",
                      "Distribution board B2: left contact of breaker Q3 runs hot.", true, true,
                      {{"Q3", R::Rectangle, 0.25, 0.20, 0.35, 0.40},
                       {"Q4", R::Rectangle, 0.45, 0.20, 0.55, 0.40},
                       {"Contacts", R::Line, 0.20, 0.30, 0.80, 0.30}},
                      {{0.30, 0.30}, {0.50, 0.30}, {0.10, 0.90}}});
    // The cable's half width of 0.50 ends exactly at the picture's sides, where its rise has faded
    // to about half.
    scenes.push_back({"Cable_joint.jpg", Scene::Offline, 320, 240, 14, 1,
                      {{P::Box, 0.50, 0.55, 0.50, 0.04, 8}, {P::Blob, 0.45, 0.55, 0.06, 0, 45}},
                      0.90f, 3.0f, 12.0f, 12.0f, 70.0f, "KV-320", "KV32-1187-0450", "2026-03-11T07:48:19",
                      "Medium-voltage cable joint J7 in the cable trench.", false, false,
                      {{"Joint", R::Rectangle, 0.38, 0.45, 0.52, 0.65},
                       {"Cable", R::Rectangle, 0.75, 0.50, 0.90, 0.60},
                       {"Centre", R::Point, 0.45, 0.55, 0.45, 0.55}},
                      {{0.45, 0.55}, {0.85, 0.55}, {0.20, 0.20}}});
    scenes.push_back({"Chimney.jpg", Scene::Camera, 320, 240, -4, 5,
                      {{P::Box, 0.55, 0.60, 0.08, 0.40, 20}, {P::Blob, 0.55, 0.22, 0.05, 0, 70}},
                      0.92f, 8.0f, -5.0f, -20.0f, 80.0f, "KT-320", "KT32-0042-1120", "2026-01-22T18:12:00",
                      "Chimney on the north roof, heating on.", false, false,
                      {{"Top", R::Rectangle, 0.48, 0.12, 0.62, 0.32},
                       {"Sky", R::Rectangle, 0.05, 0.05, 0.30, 0.30}},
                      {{0.55, 0.22}, {0.15, 0.15}, {0.55, 0.70}}});
    // The blob's centre is only 0.02 below the cup's upper edge, where the box gives about 92 % of
    // its 45 degrees; the spot reads near 79 degC, not 82.
    scenes.push_back({"Coffee_cup.jpg", Scene::Camera, 320, 240, 22, 0,
                      {{P::Box, 0.48, 0.58, 0.14, 0.20, 45}, {P::Blob, 0.48, 0.40, 0.06, 0, 15}},
                      0.95f, 0.5f, 22.0f, 22.0f, 50.0f, "KT-320", "KT32-0042-1120", "2026-02-16T10:02:33",
                      "Freshly poured coffee.", false, false,
                      {{"Cup", R::Rectangle, 0.38, 0.45, 0.58, 0.72},
                       {"Surface", R::Point, 0.48, 0.40, 0.48, 0.40},
                       {"Table", R::Line, 0.05, 0.92, 0.95, 0.92}},
                      {{0.48, 0.40}, {0.48, 0.65}, {0.90, 0.10}}});
    scenes.push_back({"Electric_motor.jpg", Scene::Offline, 640, 480, 25, 1,
                      {{P::Box, 0.40, 0.50, 0.22, 0.20, 30}, {P::Blob, 0.70, 0.50, 0.04, 0, 46},
                       {P::Blob, 0.16, 0.50, 0.05, 0, 8}},
                      0.90f, 1.5f, 24.0f, 24.0f, 55.0f, "KV-640 Pro", "KV64-2291-0173", "2026-04-02T11:26:50",
                      "Pump motor M2 at full load; drive-end bearing warm.", true, false,
                      {{"Housing", R::Rectangle, 0.25, 0.38, 0.55, 0.62},
                       {"Bearing", R::Rectangle, 0.65, 0.44, 0.75, 0.56},
                       {"Axis", R::Line, 0.10, 0.50, 0.90, 0.50}},
                      {{0.70, 0.50}, {0.40, 0.50}, {0.90, 0.10}}});
    scenes.push_back({"Floor_heating.jpg", Scene::Offline, 320, 240, 21, 0,
                      {{P::Box, 0.50, 0.20, 0.45, 0.03, 7}, {P::Box, 0.50, 0.40, 0.45, 0.03, 7},
                       {P::Box, 0.50, 0.60, 0.45, 0.03, 6}, {P::Box, 0.50, 0.80, 0.45, 0.03, 5}},
                      0.95f, 1.2f, 20.0f, 20.0f, 45.0f, "KV-320", "KV32-1187-0450", "2026-01-30T16:40:12",
                      "Floor heating loops in the living room, supply at the top.", false, false,
                      {{"Floor", R::Rectangle, 0.10, 0.10, 0.90, 0.90},
                       {"Section", R::Line, 0.50, 0.05, 0.50, 0.95}},
                      {{0.50, 0.20}, {0.50, 0.30}, {0.50, 0.80}}});
    // These thin boxes reach about 99 % of their rise, so the pipe centres read about 77, 57.5 and
    // 33 degC.
    scenes.push_back({"Pipe_run.jpg", Scene::Offline, 320, 240, 18, 1,
                      {{P::Box, 0.50, 0.30, 0.48, 0.035, 60}, {P::Box, 0.50, 0.50, 0.48, 0.035, 40},
                       {P::Box, 0.50, 0.70, 0.48, 0.035, 15}},
                      0.94f, 2.5f, 17.0f, 17.0f, 50.0f, "KV-320", "KV32-1187-0450", "2026-03-25T08:15:27",
                      "Heating plant: supply, mixed and return pipes.", false, false,
                      {{"Supply", R::Rectangle, 0.20, 0.27, 0.80, 0.33},
                       {"Return", R::Rectangle, 0.20, 0.67, 0.80, 0.73},
                       {"Section", R::Line, 0.60, 0.10, 0.60, 0.90}},
                      {{0.50, 0.30}, {0.50, 0.50}, {0.50, 0.90}}});
    scenes.push_back({"Radiator.jpg", Scene::Offline, 320, 240, 20, 1,
                      {{P::Box, 0.50, 0.55, 0.30, 0.20, 35}, {P::Blob, 0.25, 0.38, 0.06, 0, 12}},
                      0.95f, 1.5f, 20.0f, 20.0f, 45.0f, "KV-320", "KV32-1187-0450", "2026-02-09T19:03:44",
                      "", false, false,
                      {{"Radiator", R::Rectangle, 0.25, 0.40, 0.75, 0.70},
                       {"Wall", R::Rectangle, 0.25, 0.05, 0.75, 0.25}},
                      {{0.25, 0.38}, {0.60, 0.60}, {0.50, 0.10}}});
    scenes.push_back({"Roof.jpg", Scene::Camera, 640, 480, -6, 4,
                      {{P::Blob, 0.30, 0.40, 0.08, 0, 9}, {P::Blob, 0.70, 0.55, 0.05, 0, 6}},
                      0.93f, 12.0f, -7.0f, -25.0f, 85.0f, "KT-640", "KT64-0311-0087", "2026-01-08T06:31:58",
                      "Roof seen from the garden at dawn: heat loss along two rafters.", true, false,
                      {{"Leak1", R::Rectangle, 0.22, 0.30, 0.38, 0.50},
                       {"Leak2", R::Rectangle, 0.65, 0.49, 0.75, 0.61},
                       {"Ridge", R::Line, 0.05, 0.20, 0.95, 0.20}},
                      {{0.30, 0.40}, {0.70, 0.55}, {0.10, 0.90}}});
    // The hottest scene: 30 - 0.64 + 95 gives about 124 degC at the left blob.
    scenes.push_back({"Transformer.jpg", Scene::Offline, 320, 240, 30, 2,
                      {{P::Box, 0.45, 0.58, 0.25, 0.28, 25}, {P::Blob, 0.35, 0.18, 0.035, 0, 95},
                       {P::Blob, 0.55, 0.18, 0.035, 0, 30}},
                      0.92f, 5.0f, 28.0f, 28.0f, 35.0f, "KV-320", "KV32-1187-0450", "2026-07-17T13:52:09",
                      "Distribution transformer T1: bushing L1 overheated.", false, false,
                      {{"L1", R::Rectangle, 0.30, 0.10, 0.40, 0.26},
                       {"L2", R::Rectangle, 0.50, 0.10, 0.60, 0.26},
                       {"Tank", R::Rectangle, 0.25, 0.40, 0.65, 0.80}},
                      {{0.35, 0.18}, {0.55, 0.18}, {0.45, 0.60}}});
    // Negative celsius cools. The upper left blob sits on the corner of the glass box, where both
    // edge factors are 0.5, so the box adds a quarter of -6: 20 - 9 - 1.5 = 9.5 degC.
    scenes.push_back({"Window_frame.jpg", Scene::Camera, 320, 240, 20, 0,
                      {{P::Box, 0.50, 0.50, 0.30, 0.35, -6}, {P::Blob, 0.20, 0.15, 0.05, 0, -9},
                       {P::Blob, 0.80, 0.85, 0.05, 0, -8}},
                      0.90f, 1.0f, 20.0f, 20.0f, 50.0f, "KT-320", "KT32-0042-1120", "2026-12-02T07:20:16",
                      "Bedroom window: cold upper left corner of the frame.", false, false,
                      {{"Glass", R::Rectangle, 0.30, 0.25, 0.70, 0.75},
                       {"Corner", R::Rectangle, 0.14, 0.08, 0.26, 0.22}},
                      {{0.20, 0.15}, {0.50, 0.50}, {0.95, 0.50}}});
    return scenes;
}

} // namespace examplepic
