#ifndef APP_CONTROL_TAKEDMATERIAL_TAKEDBLOCKIMAGE_H
#define APP_CONTROL_TAKEDMATERIAL_TAKEDBLOCKIMAGE_H

#include <QImage>

#include <cstddef>

namespace Ovrana {

struct TakedDataBlock;

// The picture a data block holds, read by what the block states of itself:
// JPEG file bytes (kind FileBytes), or a decoded image (kind DecodedImage)
// of three bytes a pixel (packed RGB) or two (semi-planar YUV 4:2:2, Cb
// before Cr). Every report cell reads a picture's blocks through here, so
// that a block reads the same whoever wrote it. Any thread.
class TakedBlockImage
{
public:
    // Null for a block that states no format read here, or holds fewer
    // bytes than its size and format need.
    static QImage read(const TakedDataBlock &block);
    // The bytes a decoded image of the block's size and stated format
    // takes; 0 when the block states no decoded image.
    static std::size_t decodedSize(const TakedDataBlock &block);
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_TAKEDBLOCKIMAGE_H
