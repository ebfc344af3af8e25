#ifndef OVRANA_QOUTPUTSTRATEGY_H
#define OVRANA_QOUTPUTSTRATEGY_H

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace Ovrana {

// Where the ODF writer puts its output: the content device, the manifest
// and the package's other files.
class QOutputStrategy
{
public:
    QOutputStrategy();
    virtual ~QOutputStrategy();

    QOutputStrategy(const QOutputStrategy &) = delete;
    QOutputStrategy &operator=(const QOutputStrategy &) = delete;

    virtual void addManifestEntry(const QString &path, const QString &mediaType);
    virtual void writeFileBytes(const QString &path, const QByteArray &bytes);

    // "Pictures/<file name of the URL>", decoded.
    QString pictureNameForUrl(const QUrl &url) const;

    QIODevice *contentDevice = nullptr;
};

} // namespace Ovrana

#endif // OVRANA_QOUTPUTSTRATEGY_H
