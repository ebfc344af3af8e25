#ifndef APP_MODEL_MATERIALINFOLISTMODEL_FILENAMEORDER_H
#define APP_MODEL_MATERIALINFOLISTMODEL_FILENAMEORDER_H

#include <QString>

namespace Ovrana {

// Orders file names as a user reads them: the names without their
// extensions first, so that "a.jpg" comes before its copy "a (2).jpg";
// `compare` (negative, zero or positive) orders the parts. A leading dot
// starts no extension.
template <typename Compare>
int compareFileNames(const QString &left, const QString &right, Compare compare)
{
    const int leftDot = left.lastIndexOf(QLatin1Char('.'));
    const int rightDot = right.lastIndexOf(QLatin1Char('.'));
    const QString leftStem = leftDot > 0 ? left.left(leftDot) : left;
    const QString rightStem = rightDot > 0 ? right.left(rightDot) : right;
    const int stems = compare(leftStem, rightStem);
    if (stems != 0)
        return stems;
    return compare(left.mid(leftStem.size()), right.mid(rightStem.size()));
}

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_FILENAMEORDER_H
