/*
 * Runs the life of an ODF package and turns layout pixels into ODF lengths. The constructor
 * creates the zip strategy, openPackage() hands it the device, styles, logo and pictures then go
 * in through it, and closePackage() finishes and deletes it. A null strategy therefore marks a
 * closed package: later additions do nothing and a second close returns false. The device and the
 * resource manager are held as plain pointers and not deleted here.
 */
#include "app/report/output/QTextOdfWriter.h"

#include "app/report/output/QZipStreamStrategy.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QTextFormat>

// The resolution the text engine sizes fonts at: the primary screen's.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace Ovrana {

const int QTextOdfWriter::imageAlignmentProperty = QTextFormat::UserProperty;

double QTextOdfWriter::fontPointScale()
{
    // At 120 dpi the factor is 0.8: a real 10 pt font is set as 8 pt, which gives 8 * 120 / 72 =
    // 13.33 pixels, as 10 pt does at 96 dpi.
    const int screenDpi = qt_defaultDpiY();
    return screenDpi > 0 ? 96.0 / screenDpi : 1.0;
}

QTextOdfWriter::QTextOdfWriter(ResourceManager *resources)
    : officeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"))
    , textNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"))
    , styleNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0"))
    , foNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"))
    , tableNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"))
    , drawNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"))
    , xlinkNamespace(QStringLiteral("http://www.w3.org/1999/xlink"))
    , svgNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"))
    , strategy(new QZipStreamStrategy)
    , resourceManager(resources)
{
}

QTextOdfWriter::~QTextOdfWriter()
{
    // Package operations may still be queued on thread A; the strategy goes
    // after them.
    QZipStreamStrategy *left = strategy;
    strategy = nullptr;
    if (!left)
        return;
    // The lambda captures the strategy and not this, because the writer may be gone when a queued
    // delete runs.
    if (DelayedProcesser *runner = DelayedProcesser::instance())
        emit runner->signalTaskComing([left] { delete left; });
    else
        delete left;
}

void QTextOdfWriter::setCodec(QTextCodec *textCodec)
{
    codec = textCodec;
}

bool QTextOdfWriter::openPackage(QIODevice *outputDevice)
{
    device = outputDevice;
    if (strategy)
        strategy->openPackage(outputDevice);
    return true;
}

void QTextOdfWriter::addStylesAndLogo(const QByteArray &styles, const QByteArray &logo)
{
    if (!strategy)
        return;
    strategy->writeFileBytes(QStringLiteral("styles.xml"), styles);
    strategy->writeFileBytes(QStringLiteral("Pictures/Logo.png"), logo);
}

void QTextOdfWriter::addPicture(const QUrl &location, const ZipWriter::PreparedData &png)
{
    if (strategy)
        strategy->writePreparedFile(strategy->pictureNameForUrl(location), png);
}

void QTextOdfWriter::addPicture(const QUrl &location, const QByteArray &png)
{
    if (strategy)
        strategy->writeFileBytes(strategy->pictureNameForUrl(location), png);
}

bool QTextOdfWriter::closePackage()
{
    if (!strategy)
        return false;
    // A package that was never opened is not finished and counts as not written, but its strategy
    // is deleted all the same.
    const bool wasOpen = strategy->isOpen();
    if (wasOpen)
        strategy->finishPackage();
    const bool written = wasOpen && strategy->status() == ZipWriter::NoError;
    delete strategy;
    strategy = nullptr;
    return written;
}

QString QTextOdfWriter::pixelToPoint(double pixels)
{
    // 96 pixels are one inch, so they give 72pt.
    return QString::number(pixels * 72.0 / 96.0, 'g', 6) + QStringLiteral("pt");
}

// Divides by 96 for inches, then by 0.3937 inches per centimetre: 96 pixels give 2.54001cm.
QString QTextOdfWriter::pixelToCm(double pixels)
{
    // To a micrometre: three digits put a 10.45 cm row half a millimetre
    // off, and a page's rows together onto another sheet.
    return QStringLiteral("%1cm").arg(QString::number(pixels / 96.0 / 0.3937, 'g', 6));
}

} // namespace Ovrana
