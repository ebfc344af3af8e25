#pragma once

#include <QByteArray>
#include <QVector>

// Black-box use of libjpeg as the reference: makes test pictures and decodes
// them to planes the way our decoder lays them out.
namespace JpegPeer {

struct EncodeOptions
{
    int width = 96;
    int height = 64;
    int quality = 90;
    bool grey = false;
    int samplingH[3] = {2, 1, 1};
    int samplingV[3] = {2, 1, 1};
    int restartInterval = 0;
    bool optimize = false;
    bool progressive = false;
    // One sequential scan per component: sampling whose MCU would exceed
    // the 10 blocks of an interleaved scan (each component 2x2) needs it.
    bool scanPerComponent = false;
};

struct Planes
{
    int width = 0;
    int height = 0;
    QByteArray y;  // width x height
    QByteArray cb; // width/2 x height/2 (4:2:0)
    QByteArray cr;
};

// A deterministic test picture (gradients, edges, texture) as RGB.
QByteArray testPicture(int width, int height);
QByteArray encode(const EncodeOptions &options);
// Same coefficients, written with libjpeg's standard progressive script or,
// when dcOnly, with DC scans only.
QByteArray toProgressive(const QByteArray &jpeg, bool dcOnly = false, int restartInterval = 0);
// libjpeg's raw (ISLOW) decode reduced to 4:2:0 as our decoder reduces it,
// at the even output size.
Planes decodeReference(const QByteArray &jpeg);
double psnr(const QByteArray &a, const QByteArray &b);

} // namespace JpegPeer
