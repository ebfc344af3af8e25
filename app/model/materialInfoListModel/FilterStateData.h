#ifndef APP_MODEL_MATERIALINFOLISTMODEL_FILTERSTATEDATA_H
#define APP_MODEL_MATERIALINFOLISTMODEL_FILTERSTATEDATA_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Ovrana {

// The filter panel's record, copied into every display group. While
// `active` is 0 the other fields are ignored.
struct FilterStateData
{
    int active = 0;
    QDateTime beginTime; // first shoot day; null: open
    QDateTime endTime;   // last shoot day; null: open
    QString name;        // part of the file name
    int colorTag = 0;    // 0 any
    int annotation = 0;  // 0 any; 1 text remark containing annotationText
    QString annotationText;
    QString instrument; // part of the device serial
};

// Sort mode of the display groups; each has its own Qt::SortOrder.
enum SortMode : int { SortByShootTime = 0, SortByColorTag = 1, SortByName = 2 };

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::FilterStateData)

#endif // APP_MODEL_MATERIALINFOLISTMODEL_FILTERSTATEDATA_H
