#ifndef SENV_SVC_UTIL_IMAGECONVERSION_H
#define SENV_SVC_UTIL_IMAGECONVERSION_H

#include <QtGlobal>

namespace Ovrana {

// Semi-planar YUV of width w and height h: w * h bytes of Y, then w * h bytes
// of chroma pairs, one pair per two horizontally neighbouring pixels at the
// offset of the pair's first pixel. Type 1 pairs are (U, V), type 2 (V, U).
// RGB output is packed R, G, B (QImage::Format_RGB888), w * h * 3 bytes.
enum YuvPairOrder { YuvPairUV = 1, YuvPairVU = 2 };

// Studio-range BT.601 conversion in integers. With an odd pixel count the
// last pixel is left as it is. Returns the type, or 0 with nothing written
// for null buffers, a size that is not positive or an unknown type.
int yuv420ToRgbFast(int type, const uchar *yuv, uchar *rgb, int width, int height);
// The same bytes, one pixel pair at a time (the form the vector one is
// checked against).
int yuv420ToRgbFastPlain(int type, const uchar *yuv, uchar *rgb, int width, int height);

// Full-range conversion in floating point of a type 1 picture, row by row.
// Nothing is written for null buffers or a size that is not positive.
void yuv420ToRgb(uchar *rgb, const uchar *yuv, int width, int height);

// One full-range pixel into rgb[0..2]; returns rgb (null stays null).
uchar *yuvPixelToRgb(uchar *rgb, uchar y, uchar u, uchar v);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_IMAGECONVERSION_H
