#include "app/ui/MaterialTakedAnalyze/RebuiltImageMemo.h"

#include "app/control/algo/HotPicImgAnlyzAlgo.h"
#include "app/control/algo/IspParamFile.h"

#include <algorithm>
#include <iterator>

namespace Ovrana {

namespace {

bool sameRunInputs(const IspRunRecord &a, const IspRunRecord &b)
{
    return a.rangeMode == b.rangeMode && a.ispMode == b.ispMode && a.upperLimit == b.upperLimit
           && a.lowerLimit == b.lowerLimit && a.offlineValue == b.offlineValue
           && std::equal(std::begin(a.ispValues), std::end(a.ispValues), std::begin(b.ispValues));
}

// Every colouring input except the grey image, which follows the run.
bool sameColourInputs(const ColorizeRecord &a, const ColorizeRecord &b)
{
    return a.displayMode == b.displayMode && a.width == b.width && a.height == b.height
           && a.highlight == b.highlight && a.paletteCode == b.paletteCode && a.alarmLevelA == b.alarmLevelA
           && a.alarmLevelB == b.alarmLevelB
           && std::equal(std::begin(a.matchValues), std::end(a.matchValues), std::begin(b.matchValues))
           && a.pipX == b.pipX && a.pipY == b.pipY && a.pipWidth == b.pipWidth && a.pipHeight == b.pipHeight
           && std::equal(std::begin(a.ispValues), std::end(a.ispValues), std::begin(b.ispValues))
           && a.rescale == b.rescale;
}

bool kept(const std::shared_ptr<PicImgAnlyzAlgo> &algo)
{
    return dynamic_cast<const HotPicImgAnlyzAlgo *>(algo.get()) != nullptr;
}

} // namespace

bool RebuiltImageMemo::takeRun(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                               IspRunRecord &run) const
{
    // The processor's file is read once per process, but a failed read is
    // tried again: a different file is a different processor.
    if (!m_valid || !picture || picture != m_picture || !kept(algo) || m_algo.lock() != algo
        || IspParamFile::bytes() != m_processorFile || IspParamFile::path() != m_processorPath
        || !sameRunInputs(run, m_run))
        return false;
    run = m_run;
    return true;
}

bool RebuiltImageMemo::takeColouring(ColorizeRecord &colour, QImage &image) const
{
    if (!m_valid || !sameColourInputs(colour, m_colour))
        return false;
    colour = m_colour;
    image = m_image;
    return true;
}

void RebuiltImageMemo::remember(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                                const IspRunRecord &run, const ColorizeRecord &colour, const QImage &image)
{
    clear();
    if (!picture || !kept(algo) || image.isNull())
        return;
    m_picture = picture;
    m_algo = algo;
    m_processorFile = IspParamFile::bytes();
    m_processorPath = IspParamFile::path();
    m_run = run;
    m_colour = colour;
    m_colour.grayImage.clear();
    m_colour.grayImage.shrink_to_fit();
    m_image = image;
    m_valid = true;
}

void RebuiltImageMemo::clear()
{
    m_valid = false;
    m_picture = nullptr;
    m_algo.reset();
    m_processorFile.reset();
    m_processorPath.clear();
    m_run = IspRunRecord();
    m_colour = ColorizeRecord();
    m_image = QImage();
}

} // namespace Ovrana
