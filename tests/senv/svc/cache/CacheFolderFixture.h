#ifndef TESTS_SENV_SVC_CACHE_CACHEFOLDERFIXTURE_H
#define TESTS_SENV_SVC_CACHE_CACHEFOLDERFIXTURE_H

// The cache folder of the program's own name, which lies under the HOME the
// test runs with, emptied before each test function.
#include "senv/svc/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace cacheFixtures {

inline QString programCacheFolder()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    return Ovrana::LocationsSetting::cacheFolder();
}

inline bool emptyFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder);
}

} // namespace cacheFixtures

#endif // TESTS_SENV_SVC_CACHE_CACHEFOLDERFIXTURE_H
