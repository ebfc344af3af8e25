#include "senv/svc/util/LocalPathRule.h"

#include <QDir>

namespace Ovrana {
namespace LocalPathRule {

QString openablePath(const QString &text)
{
    const QString t = QDir::fromNativeSeparators(text);
    if (t == QLatin1String("/"))
        return t;
    if (!t.startsWith(QLatin1Char('/')))
        return QString();
    QString body = t.mid(1);
    if (body.endsWith(QLatin1Char('/')))
        body.chop(1);
    const QStringList parts = body.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty())
            return QString();
    }
    return QLatin1Char('/') + body;
}

QStringList crumbNodes(const QString &path)
{
    // A backslash is a plain name character here.
    if (path == QLatin1String("/"))
        return {QString()};
    return path.split(QLatin1Char('/'));
}

QString joinCrumbNodes(const QStringList &nodes)
{
    if (nodes == QStringList{QString()})
        return QStringLiteral("/");
    return nodes.join(QLatin1Char('/'));
}

} // namespace LocalPathRule
} // namespace Ovrana
