/*
 * Decides whether the last processor run and colouring of a picture can be used again, and keeps
 * them. takeRun() comes first, takeColouring() after it, and a finished rebuild goes to
 * remember(). One flag, m_valid, guards all the kept data: clear() lowers it first and remember()
 * raises it last, so a half-filled memo is never taken.
 */
#include "app/ui/MaterialTakedAnalyze/RebuiltImageMemo.h"

#include "app/control/algo/HotPicImgAnlyzAlgo.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/IspRun.h"
#include "app/control/algo/OfflinePicImgAnlyzAlgo.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Ovrana {

namespace {

// Every colouring input except the grey image, which follows the run. The
// alarm greys and processor values are read by the highlight alone.
bool sameColourInputs(const ColorizeRecord &a, const ColorizeRecord &b)
{
    // With the highlight off in both records the alarm levels and ispValues are left out, so
    // levels 10 and 20 still count as equal; with it on they must all match.
    const bool sameHighlight = a.highlight == b.highlight
                               && (!a.highlight
                                   || (a.alarmLevelA == b.alarmLevelA && a.alarmLevelB == b.alarmLevelB
                                       && std::equal(std::begin(a.ispValues), std::end(a.ispValues),
                                                     std::begin(b.ispValues))));
    return sameHighlight && a.displayMode == b.displayMode && a.width == b.width && a.height == b.height
           && a.paletteCode == b.paletteCode
           && std::equal(std::begin(a.matchValues), std::end(a.matchValues), std::begin(b.matchValues))
           && a.pipX == b.pipX && a.pipY == b.pipY && a.pipWidth == b.pipWidth && a.pipHeight == b.pipHeight
           && a.rescale == b.rescale;
}

const OfflinePicImgAnlyzAlgo *offlineAlgo(const std::shared_ptr<PicImgAnlyzAlgo> &algo)
{
    return dynamic_cast<const OfflinePicImgAnlyzAlgo *>(algo.get());
}

// Lets through just the two algorithm classes tested here. A null pointer fails both casts, so
// callers need no null test of their own.
bool kept(const std::shared_ptr<PicImgAnlyzAlgo> &algo)
{
    return dynamic_cast<const HotPicImgAnlyzAlgo *>(algo.get()) != nullptr || offlineAlgo(algo);
}

} // namespace

// The picture is compared by address and not read. The algorithm is held weakly: once it is
// destroyed lock() gives null, which cannot equal the non-null one that kept() let through, even
// if a new object took its address.
bool RebuiltImageMemo::takeRun(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                               IspRunRecord &run) const
{
    // The processor's file is read once per process, but a failed read is
    // tried again: a different file is a different processor.
    if (!m_valid || !picture || picture != m_picture || !kept(algo) || m_algo.lock() != algo
        || IspParamFile::bytes() != m_processorFile || IspParamFile::path() != m_processorPath
        || !IspRun::sameOutputs(run, m_run))
        return false;
    // The sizes are tested before the contents, so the full comparison runs only for a frame of
    // the same width and height.
    if (const OfflinePicImgAnlyzAlgo *offline = offlineAlgo(algo)) {
        const std::shared_ptr<const RawDataInfo> raw = offline->rawData();
        if (!raw || !raw->frame || raw->width != m_rawWidth || raw->height != m_rawHeight
            || *raw->frame != m_rawFrame)
            return false;
    }
    run = m_run;
    return true;
}

bool RebuiltImageMemo::takeColouring(const ColorizeRecord &colour, QImage &image) const
{
    // Neither picture nor algorithm is tested here, so a hit has meaning only after takeRun()
    // accepted both.
    if (!m_valid || !sameColourInputs(colour, m_colour))
        return false;
    image = m_image;
    return true;
}

void RebuiltImageMemo::remember(const IRTakedMaterial *picture, const std::shared_ptr<PicImgAnlyzAlgo> &algo,
                                IspRunRecord &&run, ColorizeRecord &&colour, const QImage &image)
{
    // Moved out before clear(), so that its storage outlives the reset. A null picture or image,
    // or an algorithm kept() refuses, leaves the memo empty: the earlier rebuild is dropped too.
    std::vector<char> rawFrame = std::move(m_rawFrame);
    clear();
    if (!picture || !kept(algo) || image.isNull())
        return;
    if (const OfflinePicImgAnlyzAlgo *offline = offlineAlgo(algo)) {
        const std::shared_ptr<const RawDataInfo> raw = offline->rawData();
        if (!raw || !raw->frame)
            return;
        // The last copy's storage is reused.
        rawFrame.assign(raw->frame->begin(), raw->frame->end());
        m_rawFrame = std::move(rawFrame);
        m_rawWidth = raw->width;
        m_rawHeight = raw->height;
    }
    m_picture = picture;
    m_algo = algo;
    m_processorFile = IspParamFile::bytes();
    m_processorPath = IspParamFile::path();
    // The grey image has to leave `run` before `run` itself is moved, or it would land in m_run
    // and be cleared there.
    m_greyImage = std::move(run.grayImage);
    m_run = std::move(run);
    m_run.grayImage.clear();
    m_colour = std::move(colour);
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
    m_rawFrame.clear();
    m_rawWidth = m_rawHeight = 0;
    m_run = IspRunRecord();
    m_greyImage.clear();
    m_colour = ColorizeRecord();
    m_image = QImage();
}

} // namespace Ovrana
