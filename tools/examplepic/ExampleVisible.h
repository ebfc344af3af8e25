#ifndef TOOLS_EXAMPLEPIC_EXAMPLEVISIBLE_H
#define TOOLS_EXAMPLEPIC_EXAMPLEVISIBLE_H

#include "ExampleScene.h"

#include <QByteArray>

#include <vector>

namespace examplepic {

// The visible photo of a scene and where the thermal frame sits on it, in the
// terms the fusion code takes: scale (thermal pixels per 1000 photo pixels)
// and offset (thermal pixels).
struct VisiblePhoto
{
    QByteArray jpeg;
    int width = 0, height = 0;
    int scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
};

VisiblePhoto drawVisiblePhoto(const Scene &scene);

// The palette the pictures store (iron red 1), so the picture a camera would
// have saved, the library's thumbnail and the analysis window agree.
constexpr int examplePalette = 12;

// The false-colour picture of the field over its own span, in examplePalette.
QByteArray drawThermalJpeg(const Scene &scene, const std::vector<float> &field);

} // namespace examplepic

#endif // TOOLS_EXAMPLEPIC_EXAMPLEVISIBLE_H
