/*
 * Gives subclasses empty defaults for the manifest and file writes, so they override what they
 * need, and one shared rule for naming pictures.
 */
#include "app/report/output/QOutputStrategy.h"

namespace Ovrana {

QOutputStrategy::QOutputStrategy() = default;

QOutputStrategy::~QOutputStrategy() = default;

void QOutputStrategy::addManifestEntry(const QString &, const QString &)
{
}

void QOutputStrategy::writeFileBytes(const QString &, const QByteArray &)
{
}

QString QOutputStrategy::pictureNameForUrl(const QUrl &url) const
{
    return QStringLiteral("Pictures/%1").arg(url.fileName(QUrl::FullyDecoded));
}

} // namespace Ovrana
