#ifndef TOOLS_EXAMPLEPIC_EXAMPLESCENE_H
#define TOOLS_EXAMPLEPIC_EXAMPLESCENE_H

#include <string>
#include <vector>

namespace examplepic {

// A warm or cold patch: a Gaussian blob, or a flat-topped box with soft
// edges. Positions and sizes are fractions of the frame (sizes of its height).
struct Patch
{
    enum Shape { Blob, Box };
    Shape shape;
    double x, y;          // centre
    double sizeX, sizeY;  // blob: radius (sizeY unused); box: half width and height
    double celsius;       // added at the centre
};

// A measurement region of the expected-values table, in frame pixels
// (inclusive corners; a point has x0 == x1 and y0 == y1).
struct Region
{
    enum Shape { Rectangle, Line, Point };
    std::string name;
    Shape shape;
    double x0, y0, x1, y1; // fractions of the frame, turned into pixels
};

struct Scene
{
    enum Format { Offline, Camera };
    std::string name; // file name in "ExamplePic"
    Format format;
    int width, height;
    double background;  // degC at mid height
    double slope;       // degC from top to bottom
    std::vector<Patch> patches;
    // Thermal parameters the camera recorded.
    float emissivity, distance, ambient, reflected, humidity;
    std::string model, serial;
    std::string shootTime; // "yyyy-MM-ddThh:mm:ss", UTC
    std::string remark;
    bool storeRules;  // the table's regions are saved as the picture's rules
    bool voiceRemark; // carries the voice remark stream
    std::vector<Region> regions;
    // Three pixels whose temperature is checked (fractions of the frame).
    double pixels[3][2];
};

// The scene's temperature at pixel (x, y), degC.
double temperatureAt(const Scene &scene, int x, int y);

// The twelve example scenes.
std::vector<Scene> exampleScenes();

} // namespace examplepic

#endif // TOOLS_EXAMPLEPIC_EXAMPLESCENE_H
