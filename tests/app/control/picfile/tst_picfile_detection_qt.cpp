// Detection decides most files by their first bytes; the "not a pictrue."
// line must still appear exactly when Qt's own reader refuses the file.
#include "app/control/picfile/PictureType.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;

namespace {

QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}

QByteArray imageBytes(const QByteArray &format)
{
    QImage image(9, 7, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 90));
    if (format == "xbm" || format == "pbm")
        image = image.convertToFormat(QImage::Format_Mono);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

class tst_PicfileDetectionQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageFollowsQtReader_data();
    void messageFollowsQtReader();

private:
    QTemporaryDir m_dir;
};

void tst_PicfileDetectionQt::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_PicfileDetectionQt::messageFollowsQtReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");

    // Every format Qt writes here, under its own suffix, a JPEG suffix, none
    // and a foreign one.
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        const QByteArray bytes = imageBytes(format);
        if (bytes.isEmpty())
            continue;
        const int type = bytes.startsWith("\xff\xd8") ? PlainJpeg : NotAPicture;
        for (const QString &suffix : {QString::fromLatin1("." + format), QStringLiteral(".jpg"), QString(),
                                      QStringLiteral(".txt")}) {
            const QString name = QStringLiteral("%1-as%2").arg(QString::fromLatin1(format), suffix);
            QTest::newRow(qPrintable(name)) << name << bytes << type;
        }
    }

    // Text and stray bytes that start like one format or another.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } others[] = {
        {"text.jpg", "measurement notes\n"},
        {"empty.jpg", QByteArray()},
        {"one-byte.jpg", QByteArray("\xff", 1)},
        {"markup.svg", "<html><body>no drawing</body></html>\n"},
        {"markup.jpg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>\n"},
        {"define.xbm", "#define nothing 1\n"},
        {"xpm-word.xpm", "/* XPM */ but nothing after\n"},
        {"p-start.ppm", "Paragraph of text\n"},
        {"p3-start.jpg", "P3\n2 1\n255\n0 0 0 255 255 255\n"},
        {"zeros.ico", QByteArray(64, '\0')},
        {"bm-start.bmp", "BM and nothing of a bitmap\n"},
        {"gif-start.gif", "GIF89a"},
        {"png-start.png", "\x89PNG\r\n"},
        {"gzip.svgz", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8)},
    };
    for (const auto &other : others)
        QTest::newRow(other.name) << QString::fromLatin1(other.name) << other.bytes << int(NotAPicture);
    QTest::newRow("folder") << QStringLiteral("folder.jpg") << QByteArray() << int(NotAPicture);
}

void tst_PicfileDetectionQt::messageFollowsQtReader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    const QString path = m_dir.filePath(name);
    if (name == QLatin1String("folder.jpg")) {
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    const bool qtReads = QImageReader(path).canRead();

    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&collect);
    const int detected = detectPictureType(path.toStdString());
    qInstallMessageHandler(previous);

    QCOMPARE(detected, type);
    const QStringList expected = qtReads ? QStringList() : QStringList(path + QStringLiteral(" not a pictrue."));
    QCOMPARE(g_messages, expected);
}

QTEST_MAIN(tst_PicfileDetectionQt)
#include "tst_picfile_detection_qt.moc"
