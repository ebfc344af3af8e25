/*
 * Builds an OpenDocument text package in two tracks: other members go straight to the zip, while
 * content and manifest collect in memory buffers. The constructor opens both buffers and starts
 * the manifest, so entries can be listed before a package exists. openPackage then creates the
 * zip, whose presence gates the writes, and finishPackage adds the two buffers last and closes it.
 */
#include "app/report/output/QZipStreamStrategy.h"

namespace Ovrana {

namespace {
const QByteArray kOdtMimeType = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
}

QZipStreamStrategy::QZipStreamStrategy()
    : manifestXml(&manifestBuffer)
{
    contentDevice = &contentBuffer;
    contentBuffer.open(QIODevice::WriteOnly);
    // Must be open before the first manifestXml call below, which writes into this buffer.
    manifestBuffer.open(QIODevice::WriteOnly);
    manifestNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    manifestXml.setAutoFormatting(true);
    manifestXml.setAutoFormattingIndent(1);

    // Declared ahead of any element, the prefix is held back and written on the root start tag.
    manifestXml.writeNamespace(manifestNamespace, QStringLiteral("manifest"));
    manifestXml.writeStartDocument();
    manifestXml.writeStartElement(manifestNamespace, QStringLiteral("manifest"));
    manifestXml.writeAttribute(manifestNamespace, QStringLiteral("version"), QStringLiteral("1.2"));
    addManifestEntry(QStringLiteral("/"), QString::fromLatin1(kOdtMimeType));
    addManifestEntry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    addManifestEntry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    addManifestEntry(QStringLiteral("Pictures/Logo.png"), QStringLiteral("image/png"));
}

QZipStreamStrategy::~QZipStreamStrategy()
{
    // A package nobody finished is not a document; its device may be gone by
    // the time a deferred delete runs.
    if (zip)
        zip->abandon();
}

void QZipStreamStrategy::addManifestEntry(const QString &path, const QString &mediaType)
{
    manifestXml.writeEmptyElement(manifestNamespace, QStringLiteral("file-entry"));
    // Attributes attach to the element just begun, so nothing may be written to manifestXml
    // between these three calls.
    manifestXml.writeAttribute(manifestNamespace, QStringLiteral("media-type"), mediaType);
    manifestXml.writeAttribute(manifestNamespace, QStringLiteral("full-path"), path);
}

void QZipStreamStrategy::writeFileBytes(const QString &path, const QByteArray &bytes)
{
    // Without an open package the bytes are dropped and the caller gets no sign of it.
    if (zip)
        zip->addFile(path, bytes);
}

void QZipStreamStrategy::writePreparedFile(const QString &path, const ZipWriter::PreparedData &prepared)
{
    if (zip)
        zip->addPreparedFile(path, prepared);
}

bool QZipStreamStrategy::openPackage(QIODevice *device)
{
    zip = std::make_shared<ZipWriter>(device);
    zip->setCompressionPolicy(ZipWriter::NeverCompress);
    zip->addFile(QStringLiteral("mimetype"), kOdtMimeType);
    // The policy applies to members added from here on; mimetype has already gone in stored.
    zip->setCompressionPolicy(ZipWriter::AutoCompress);
    return true;
}

void QZipStreamStrategy::prepareContent()
{
    // The package deflates its members as ZipWriter::AutoCompress does.
    preparedContent = ZipWriter::prepare(contentBuffer.data(), ZipWriter::AutoCompress);
    // Compared in finishPackage: prepared at 4000 bytes and still 4000, the deflated copy is used;
    // grown to 4100, it is not. The initial -1 matches no size.
    preparedContentSize = contentBuffer.data().size();
}

void QZipStreamStrategy::finishPackage()
{
    if (!zip)
        return;
    manifestXml.writeEndDocument();
    manifestBuffer.close();
    zip->addFile(QStringLiteral("META-INF/manifest.xml"), manifestBuffer.data());
    // Closing a QBuffer keeps its bytes, so data() stays readable below.
    contentBuffer.close();
    // The content only grows: the same size is the same bytes.
    if (preparedContentSize == contentBuffer.data().size())
        zip->addPreparedFile(QStringLiteral("content.xml"), preparedContent);
    else
        zip->addFile(QStringLiteral("content.xml"), contentBuffer.data());
    preparedContent = ZipWriter::PreparedData();
    zip->close();
    // Copied before the reset, because status() has no zip to ask afterwards.
    finishedStatus = zip->status();
    zip.reset();
}

bool QZipStreamStrategy::isOpen() const
{
    return bool(zip);
}

ZipWriter::Status QZipStreamStrategy::status() const
{
    return zip ? zip->status() : finishedStatus;
}

} // namespace Ovrana
