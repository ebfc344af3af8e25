#ifndef OVRANA_QTEXTODFWRITER_H
#define OVRANA_QTEXTODFWRITER_H

#include "app/report/output/ZipWriter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

class QIODevice;
class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextCodec;
class QTextDocument;
class QTextFragment;
class QTextFrame;
class QTextImageFormat;
class QTextTable;
class QXmlStreamWriter;

namespace Ovrana {

class ResourceManager;
class QZipStreamStrategy;

// The report's OpenDocument text writer: the package (opened on a device,
// filled with the style sheet, the logo and the pictures, closed with the
// manifest and the content) and content.xml written from the laid-out
// report document.
class QTextOdfWriter
{
public:
    // Holds the Qt alignment flags of a picture's cell in an image format.
    static const int imageAlignmentProperty;
    // The document is measured in pixels of 1/96 inch, but the text engine
    // turns a font's points into pixels at the screen's resolution: a
    // document font's points are its real points times this.
    static double fontPointScale();

    explicit QTextOdfWriter(ResourceManager *resources);
    ~QTextOdfWriter();

    QTextOdfWriter(const QTextOdfWriter &) = delete;
    QTextOdfWriter &operator=(const QTextOdfWriter &) = delete;

    void setCodec(QTextCodec *textCodec);

    bool openPackage(QIODevice *outputDevice);
    void addStylesAndLogo(const QByteArray &styles, const QByteArray &logo);
    // The PNG bytes of a picture, CRC and deflate done on the encoding thread.
    void addPicture(const QUrl &location, const ZipWriter::PreparedData &png);
    // The same for PNG bytes not prepared yet: CRC and deflate happen here.
    void addPicture(const QUrl &location, const QByteArray &png);
    // True when an open package was finished without a write error.
    bool closePackage();

    bool writeAll(const QTextDocument *textDocument);

    static QString pixelToPoint(double pixels);
    static QString pixelToCm(double pixels);

private:
    struct StylePass
    {
        QSet<int> handledFormats;
        QHash<const QTextTable *, int> tableNumbers; // from 1, in document order
        QHash<int, QSet<int>> rowStyles; // table number -> rows with a row style
        QSet<int> cellStyledTables;      // table numbers whose cells have styles
        // Line tables: the space under the previous line's cells on the
        // same sheet, written over their own.
        QHash<const QTextTable *, double> carriedAbove;
        // The paragraph style of a block format with a font size of its
        // blocks' own (-1: none).
        QHash<QPair<int, double>, QString> paragraphStyles;

        QString paragraphStyle(int formatIndex, double fontPointSize) const
        {
            return paragraphStyles.value(qMakePair(formatIndex, fontPointSize),
                                         QStringLiteral("p%1").arg(formatIndex));
        }
    };

    void writeAutomaticStyles(QXmlStreamWriter &writer, const QTextDocument *textDocument, StylePass &pass);
    void collectTables(QList<QTextTable *> &tables, QTextFrame *frame) const;
    void writeTableStyles(QXmlStreamWriter &writer, QTextTable *table, StylePass &pass);
    void writeFrame(QXmlStreamWriter &writer, QTextFrame *frame, const StylePass &pass);
    void writeBlock(QXmlStreamWriter &writer, const QTextBlock &block, const StylePass &pass);
    void writeImageFrame(QXmlStreamWriter &writer, const QTextFragment &fragment);
    void writeParagraphStyle(QXmlStreamWriter &writer, const QTextBlockFormat &format, int formatIndex,
                             double fontPointSize, const QString &name) const;
    void writeTextStyle(QXmlStreamWriter &writer, const QTextCharFormat &format, int formatIndex) const;
    void writeGraphicStyle(QXmlStreamWriter &writer, const QTextImageFormat &format, int formatIndex) const;

    const QString officeNamespace;
    const QString textNamespace;
    const QString styleNamespace;
    const QString foNamespace;
    const QString tableNamespace;
    const QString drawNamespace;
    const QString xlinkNamespace;
    const QString svgNamespace;
    const QTextDocument *document = nullptr;
    QIODevice *device = nullptr;
    QZipStreamStrategy *strategy = nullptr;
    QTextCodec *codec = nullptr;
    ResourceManager *resourceManager = nullptr;
};

} // namespace Ovrana

#endif // OVRANA_QTEXTODFWRITER_H
