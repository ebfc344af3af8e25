#include "senv/svc/util/ReportFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace Ovrana {

namespace {

QString firstInstalledReportFamily()
{
    static const char *const candidates[] = {"Noto Sans CJK SC", "DejaVu Sans"};
    const QStringList installed = QFontDatabase().families();
    for (const char *candidate : candidates) {
        const QString family = QString::fromLatin1(candidate);
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QString::fromLatin1(candidates[1]);
}

} // namespace

QString reportFontFamily()
{
    static const QString family = firstInstalledReportFamily();
    return family;
}

} // namespace Ovrana
