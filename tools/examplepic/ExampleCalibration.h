#ifndef TOOLS_EXAMPLEPIC_EXAMPLECALIBRATION_H
#define TOOLS_EXAMPLEPIC_EXAMPLECALIBRATION_H

#include <cstdint>
#include <vector>

namespace examplepic {

// The calibration record of the example camera: one Planck curve over
// -40 to 180 degC that spreads that span over most of the 14-bit grey range.
std::vector<char> calibrationRecord();

// Thermal parameters of one conversion, as a picture records them.
struct Conditions
{
    int width, height;
    float ambient, reflected, humidity, distance, emissivity;
};

// Grey values and temperatures of one camera under fixed conditions. The
// table holds the temperature of every grey value as the temperature library
// computes it when a picture is read; the inverse picks for a temperature the
// grey whose read-back temperature is nearest, so a picture written with it
// reads back its scene.
class GreyScale
{
public:
    bool build(const std::vector<char> &calibration, const Conditions &conditions);
    std::uint16_t greyOf(double celsius) const;
    // degC of a grey value, before the reader's display rounding.
    double celsiusOf(std::uint16_t grey) const { return m_celsius[grey]; }

private:
    std::vector<double> m_celsius;
    int m_first = 0, m_last = 0; // the rising part of the table
};

} // namespace examplepic

#endif // TOOLS_EXAMPLEPIC_EXAMPLECALIBRATION_H
