#ifndef APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H
#define APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H

#include "app/control/algo/ColorizeRecord.h"
#include "app/control/algo/IspRunRecord.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace Ovrana {

class IRTakedMaterial;
class PicImgAnlyzAlgo;

// The last display image rebuilt for a camera picture with every input that
// made it. A camera picture's image follows its grey map and the colouring
// settings, not the measurement parameters, so a parameter change that
// leaves those alone need not run the processor and the colouring again.
// Offline pictures are never kept: their processor reads a raw frame the
// picture can change under it.
class RebuiltImageMemo
{
public:
    // True when the processor would see the same inputs as last time for
    // the same picture and processor; `run` then takes the last outputs.
    bool takeRun(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                 IspRunRecord &run) const;
    // After takeRun: true when the colouring inputs are the same as last
    // time too; `colour` then takes the last outputs and `image` the image.
    bool takeColouring(ColorizeRecord &colour, QImage &image) const;
    // Keeps a finished rebuild; `colour`'s grey image is not kept (the
    // run's is the same).
    void remember(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                  const IspRunRecord &run, const ColorizeRecord &colour, const QImage &image);
    void clear();

private:
    bool m_valid = false;
    const IRTakedMaterial *m_picture = nullptr;
    std::weak_ptr<PicImgAnlyzAlgo> m_algo;
    std::shared_ptr<const std::vector<char>> m_processorFile;
    std::string m_processorPath;
    IspRunRecord m_run;
    ColorizeRecord m_colour;
    QImage m_image;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_REBUILTIMAGEMEMO_H
