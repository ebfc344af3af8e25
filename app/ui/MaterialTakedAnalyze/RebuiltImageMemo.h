#ifndef APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H
#define APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H

#include "app/control/algo/ColorizeRecord.h"
#include "app/control/algo/IspRunRecord.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ovrana {

class IRTakedMaterial;
class PicImgAnlyzAlgo;

// The last display image rebuilt for a radiometric picture with every input
// that made it. The image follows the processor's inputs and the colouring
// settings, not the measurement parameters, so a parameter change that
// leaves those alone need not run the processor and the colouring again.
// An offline picture's processor reads a raw frame the picture can change in
// place, so a copy of the frame it last read is kept and compared.
class RebuiltImageMemo
{
public:
    // True when the processor would see the same inputs as last time for
    // the same picture and processor; `run` then takes the last outputs but
    // the grey image, which is read in greyImage() (it is picture-sized).
    bool takeRun(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                 IspRunRecord &run) const;
    const std::vector<std::uint8_t> &greyImage() const { return m_greyImage; }
    // After takeRun: true when the colouring inputs are the same as last
    // time too; `image` then takes the image, and colouring() holds the
    // last outputs (read there, not copied: the colour image is picture-sized).
    bool takeColouring(const ColorizeRecord &colour, QImage &image) const;
    const ColorizeRecord &colouring() const { return m_colour; }
    // Keeps a finished rebuild, taking the records over; `colour`'s grey
    // image is dropped (the run's is the same).
    void remember(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                  IspRunRecord &&run, ColorizeRecord &&colour, const QImage &image);
    void clear();

private:
    bool m_valid = false;
    const IRTakedMaterial *m_picture = nullptr;
    std::weak_ptr<PicImgAnlyzAlgo> m_algo;
    std::shared_ptr<const std::vector<char>> m_processorFile;
    std::string m_processorPath;
    std::vector<char> m_rawFrame; // what an offline processor read
    std::uint32_t m_rawWidth = 0;
    std::uint32_t m_rawHeight = 0;
    IspRunRecord m_run; // without its grey image
    std::vector<std::uint8_t> m_greyImage;
    ColorizeRecord m_colour;
    QImage m_image;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H
