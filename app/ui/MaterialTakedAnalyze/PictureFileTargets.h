#ifndef APP_UI_MATERIALTAKEDANALYZE_PICTUREFILETARGETS_H
#define APP_UI_MATERIALTAKEDANALYZE_PICTUREFILETARGETS_H

#include <QCoreApplication>
#include <QString>

namespace Ovrana {

// Whether the program may write a file the user named: one file holds one
// picture, so a file open in the analysis as another picture, or the file
// of another library picture, is never written over; each would go on
// describing what the file no longer holds.
class PictureFileTargets
{
    Q_DECLARE_TR_FUNCTIONS(Ovrana::PictureFileTargets)

public:
    // Why `path` may not take what the opened picture `writerTakedId` saves,
    // empty when it may. An export, which writes no picture of its own,
    // passes -1: then every open picture's file and library file is refused.
    static QString refusal(const QString &path, int writerTakedId);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_PICTUREFILETARGETS_H
