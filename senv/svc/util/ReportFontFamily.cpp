#include "senv/svc/util/ReportFontFamily.h"

#include <QFontDatabase>

namespace Ovrana {

QString reportFontFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase().families();
        for (const QString &wanted : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")}) {
            if (families.contains(wanted, Qt::CaseInsensitive))
                return wanted;
        }
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

} // namespace Ovrana
