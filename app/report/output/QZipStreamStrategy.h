#ifndef OVRANA_QZIPSTREAMSTRATEGY_H
#define OVRANA_QZIPSTREAMSTRATEGY_H

#include "app/report/output/QOutputStrategy.h"
#include "app/report/output/ZipWriter.h"

#include <QBuffer>
#include <QXmlStreamWriter>

#include <memory>

namespace Ovrana {

// Writes an OpenDocument package: "mimetype" first and stored, then the
// files as they come, then the manifest and content.xml, which are kept in
// memory until the package is finished.
class QZipStreamStrategy : public QOutputStrategy
{
public:
    QZipStreamStrategy();
    ~QZipStreamStrategy() override;

    void addManifestEntry(const QString &path, const QString &mediaType) override;
    void writeFileBytes(const QString &path, const QByteArray &bytes) override;
    // An entry deflated beforehand, on any thread (ZipWriter::prepare).
    void writePreparedFile(const QString &path, const ZipWriter::PreparedData &prepared);

    bool openPackage(QIODevice *device);
    // Deflates content.xml as written so far on the calling thread, so that
    // finishing the package only stores it; a content written further after
    // this is deflated again when the package is finished.
    void prepareContent();
    void finishPackage();
    bool isOpen() const;
    // The package's write status; the last one once the package is finished.
    ZipWriter::Status status() const;

private:
    QBuffer contentBuffer;
    QBuffer manifestBuffer;
    std::shared_ptr<ZipWriter> zip;
    ZipWriter::PreparedData preparedContent;
    qint64 preparedContentSize = -1;
    QXmlStreamWriter manifestXml;
    QString manifestNamespace;
    ZipWriter::Status finishedStatus = ZipWriter::NoError;
};

} // namespace Ovrana

#endif // OVRANA_QZIPSTREAMSTRATEGY_H
