// Builds the damaged JPEGs found among real pictures from a good one: the
// damage goes in front of the first DQT segment, after every APP segment,
// so what a reader needs from the APP segments is still in front of it.
#ifndef DAMAGEDJPEG_H
#define DAMAGEDJPEG_H

#include <QByteArray>

namespace damagedJpeg {

enum Damage {
    JunkBetweenSegments, // bytes that are no marker between two segments
    CutAppSegment,       // an APP segment whose length runs past the end of the file
    StrayFf00InHeader    // FF 00 where the next segment's marker belongs
};

inline const char *damageName(int damage)
{
    switch (damage) {
    case JunkBetweenSegments:
        return "junk between segments";
    case CutAppSegment:
        return "cut APP segment";
    default:
        return "FF 00 in the header";
    }
}

// Where the first DQT segment starts, walking the segments from SOI; -1
// when the walk finds none.
inline int firstQuantTable(const QByteArray &jpeg)
{
    int at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xdb)
            return at;
        if (marker == 0xda || marker == 0xd9)
            return -1;
        at += 2 + ((quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]));
    }
    return -1;
}

// The good JPEG with the damage in; empty when the JPEG has no place for it.
inline QByteArray damaged(const QByteArray &good, int damage)
{
    const int at = firstQuantTable(good);
    if (at < 0)
        return QByteArray();
    QByteArray bytes = good;
    switch (damage) {
    case JunkBetweenSegments:
        bytes.insert(at, "junk\x01\x02");
        break;
    case CutAppSegment: {
        // claims 65533 payload bytes; the picture after it is far shorter
        if (good.size() - at > 60000)
            return QByteArray();
        bytes.insert(at, QByteArray::fromHex("ffe3ffff") + "cut off");
        break;
    }
    default:
        bytes.insert(at, QByteArray::fromHex("ff00"));
        break;
    }
    return bytes;
}

} // namespace damagedJpeg

#endif
