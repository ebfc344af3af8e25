// Picture export from the analysis work area and the hand-over of the
// analysed picture to the report editor.
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/ui/MaterialTakedAnalyze/workarea/WorkAreaFixture.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace Ovrana;
using namespace workAreaFixture;

namespace {

// What the export dialog offered when it came up.
struct Offer
{
    // Counts the export dialogs that came up. It stays 0 when the work area refuses before opening
    // one, and adds up when one Offer serves several exports.
    int shown = 0;
    QString name;
    QString thermalName;
    QString visibleName;
    // Holds the list of the latest dialog, since the handler clears it before refilling.
    QStringList kinds;
};

// Answers the export dialog: records its offer, then picks `kind` (an index
// of its kind list) and `folder` and confirms, or cancels when `folder` is
// empty.
void answerExport(Offer *offer, const QString &folder, int kind = 0)
{
    // The lambda copies the pointer, the folder and the kind, so it can run after this function
    // has returned. The Offer itself is not copied and must stay alive until the last export of
    // the test is done.
    TesselControl::setSuppressedModalHandler([=](QDialog *dialog) {
        auto *exporter = qobject_cast<ExportPicDialog *>(dialog);
        // Other dialogs are left unanswered and do not count as shown.
        if (!exporter)
            return;
        ++offer->shown;
        // Everything is read before the handler touches a field, so the offer holds what the
        // dialog proposed and not what the test typed. The object names must match those set in
        // the dialog, because the found widgets are used at once.
        offer->name = exporter->findChild<QLineEdit *>(QStringLiteral("picFilenameLineEdit"))->text();
        offer->thermalName = exporter->findChild<TesselControl::CLabel *>(QStringLiteral("thermalPicNameLabel"))->text();
        offer->visibleName = exporter->findChild<TesselControl::CLabel *>(QStringLiteral("visiblePicNameLabel"))->text();
        auto *kinds = exporter->findChild<TesselControl::CBaseComboBox *>(QStringLiteral("picTypeComboBox"));
        offer->kinds.clear();
        for (int i = 0; i < kinds->count(); ++i)
            offer->kinds << kinds->itemText(i);
        if (folder.isEmpty()) {
            exporter->reject();
            return;
        }
        // Index 0 takes in all that is on offer: the thermal file alone for a picture without a
        // photo, both files for one with a photo.
        kinds->setCurrentIndex(kind);
        exporter->findChild<QLineEdit *>(QStringLiteral("savedPathLineEdit"))->setText(folder);
        // Clicking the button, instead of accepting the dialog directly, takes the path a user
        // takes, with the dialog's own reaction to the typed folder.
        exporter->GetConfirmBtn()->click();
    });
}

// Gives an empty string when no message was raised, so a test expecting text fails on the
// comparison and not on a null pointer.
QString messageText(WorkAreaWidget &area)
{
    return area.messageTip() ? area.messageTip()->msgText() : QString();
}

// -1 stands for "no message at all". The tests expect 0 after a successful export and 2 after a
// refused or failed one.
int messageState(WorkAreaWidget &area)
{
    return area.messageTip() ? area.messageTip()->state() : -1;
}

// Makes a deep copy, so a snapshot taken before an export stays the same when the picture's bytes
// are replaced.
QByteArray bytesOf(const TakedDataBlock &block)
{
    return QByteArray(block.bytes.data(), int(block.bytes.size()));
}

// Asks the reader for the size without decoding the whole image. Bytes that are not a JPEG give an
// invalid size, which equals none of the sizes expected here. The local copy exists because
// QBuffer needs a non-const array.
QSize jpegSize(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return QImageReader(&buffer, "JPEG").size();
}

// Gives the picture a visible photo that the capability record announces.
void addVisiblePhoto(IRTakedMaterial *picture)
{
    auto *capability = new IRTakedMaterialCapability;
    capability->set(std::make_pair(std::uint32_t(0x01000000u), std::uint32_t(0u)));
    picture->setCapability(capability);
    TakedDataBlock block;
    block.kind = TakedDataBlock::FileBytes;
    // The encoded size and the width and height of the block must agree; bothPicturesTwoMessages
    // later expects the exported file to measure 64 x 48.
    const QByteArray jpeg = jpegOf(64, 48);
    block.width = 64;
    block.height = 48;
    block.bytes.assign(jpeg.constBegin(), jpeg.constEnd());
    picture->setVisibleJpegBlock(block);
}

} // namespace

// Each test builds its own managers and work area, installs an answer for the modal dialog, calls
// onExportPic() or onExportReport() directly, and then looks at the files, the message or the
// stored bytes. The answer has to be installed before the export call, because the dialog is
// handled inside that call.
class TestWorkAreaExport : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void proposedNames_data();
    void proposedNames();
    void visibleOfferedOnlyWithPhoto();
    void thermalWrittenAsShown();
    void bothPicturesTwoMessages();
    void linkIsEscaped_data();
    void linkIsEscaped();
    void refused_data();
    void refused();
    void unwritableTarget_data();
    void unwritableTarget();
    void cancelledWritesNothing();

    void handOverStoresModifiedRendering();
    void handOverKeepsUnchangedPicture();
};

// Qt Test runs this after every test function and every data row. The modal handler is global and
// points to locals of the finished test, so it must not survive into the next one.
void TestWorkAreaExport::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
}

// Only the last suffix is cut, so "off.thm.jpeg" becomes "off.thm" and then "off.thm_IR.jpeg".
// Both exports end in ".jpeg" whatever the source was called, and a name without a suffix is kept
// whole.
void TestWorkAreaExport::proposedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("thermal");
    QTest::addColumn<QString>("visible");
    QTest::newRow("dotted name") << "/p/a.b.jpg" << "a.b" << "a.b_IR.jpeg" << "a.b_DR.jpeg";
    QTest::newRow("plain suffix") << "/p/cam_1.jpg" << "cam_1" << "cam_1_IR.jpeg" << "cam_1_DR.jpeg";
    QTest::newRow("offline picture") << "/p/off.thm.jpeg" << "off.thm" << "off.thm_IR.jpeg" << "off.thm_DR.jpeg";
    QTest::newRow("no suffix") << "/p/camera" << "camera" << "camera_IR.jpeg" << "camera_DR.jpeg";
}

void TestWorkAreaExport::proposedNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, thermal);
    QFETCH(QString, visible);
    // Declared before the area, so the area is destroyed first, while the managers still exist.
    Managers managers;
    Area area;
    const int id = managers.open(path.toStdString());
    area.addCards(managers.work(), {id});
    Offer offer;
    // The empty folder cancels the dialog: the proposals are recorded and the export goes no
    // further.
    answerExport(&offer, QString());
    area.widget.onExportPic();
    QCOMPARE(offer.shown, 1);
    QCOMPARE(offer.name, name);
    QCOMPARE(offer.thermalName, thermal);
    QCOMPARE(offer.visibleName, visible);
}

void TestWorkAreaExport::visibleOfferedOnlyWithPhoto()
{
    Managers managers;
    Area area;
    const int plainId = managers.open("/p/cam_a.jpg");
    const int photoId = managers.open("/p/cam_b.jpg");
    addVisiblePhoto(managers.picture(photoId));
    area.addCards(managers.work(), {plainId, photoId});

    // One Offer serves both exports, so shown reaches 2 while kinds reflects the latest dialog.
    Offer offer;
    answerExport(&offer, QString());
    area.widget.thumbnailWidget()->selectItemAt(0);
    // Makes sure the selection took effect; otherwise the kinds below could belong to the other
    // picture.
    QCOMPARE(area.widget.thumbnailWidget()->currentTakedId(), plainId);
    area.widget.onExportPic();
    QCOMPARE(offer.kinds, QStringList{ExportPicDialog::tr("OnlyThermalImagesCtKvLGdEfQV")});

    area.widget.thumbnailWidget()->selectItemAt(1);
    QCOMPARE(area.widget.thumbnailWidget()->currentTakedId(), photoId);
    area.widget.onExportPic();
    QCOMPARE(offer.kinds.size(), 3);
    QCOMPARE(offer.shown, 2);
}

void TestWorkAreaExport::thermalWrittenAsShown()
{
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open("/p/a.b.jpg");
    area.addCards(managers.work(), {id});
    IRTakedMaterial *picture = managers.picture(id);
    // Taken before the export, as the export itself replaces the stored bytes.
    const QByteArray before = bytesOf(picture->getPictureBytes());

    Offer offer;
    answerExport(&offer, dir.path() + "/");
    area.widget.onExportPic();

    const QString written = dir.path() + "/a.b_IR.jpeg";
    QVERIFY(QFile::exists(written));
    // The exact listing also proves that no visible picture was written for a material without a
    // photo.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.b_IR.jpeg"});
    // The canvas rendering went into the picture and out to the file.
    const TakedDataBlock stored = picture->getPictureBytes();
    QVERIFY(bytesOf(stored) != before);
    QCOMPARE(int(stored.formatBytes[0]), 255);
    // File and stored picture are compared by their pixel size, which ties the written file to the
    // new rendering.
    QCOMPARE(QImageReader(written).size(), jpegSize(bytesOf(stored)));
    QCOMPARE(QImageReader(written).format(), QByteArray("jpeg"));
    QCOMPARE(messageState(area.widget), 0);
    QVERIFY(messageText(area.widget).startsWith(WorkAreaWidget::tr("ExportSuccessful")));
    QVERIFY(messageText(area.widget).contains(WorkAreaWidget::tr("OpenFolder")));
}

void TestWorkAreaExport::bothPicturesTwoMessages()
{
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open("/p/both.jpg");
    addVisiblePhoto(managers.picture(id));
    area.addCards(managers.work(), {id});

    Offer offer;
    answerExport(&offer, dir.path() + "/", 0);
    area.widget.onExportPic();

    QVERIFY(QFile::exists(dir.path() + "/both_IR.jpeg"));
    QVERIFY(QFile::exists(dir.path() + "/both_DR.jpeg"));
    // 64 x 48 is the size of the photo set by addVisiblePhoto, so the visible file carries the
    // photo and not the canvas rendering.
    QCOMPARE(QImageReader(dir.path() + "/both_DR.jpeg").size(), QSize(64, 48));
    QCOMPARE(messageState(area.widget), 0);
}

// The folder names hold characters with a meaning of their own in HTML or in a URL: a quote would
// end the attribute, "#" would start a fragment and "%" an escape.
void TestWorkAreaExport::linkIsEscaped_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("spaces") << "my pictures";
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("markup") << "x\"><b>y";
    QTest::newRow("hash and percent") << "50% #2";
}

void TestWorkAreaExport::linkIsEscaped()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/" + folderName + "/";
    QVERIFY(QDir().mkpath(folder));
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam.jpg");
    area.addCards(managers.work(), {id});
    Offer offer;
    answerExport(&offer, folder);
    area.widget.onExportPic();

    QVERIFY(QFile::exists(folder + "cam_IR.jpeg"));
    const QString text = messageText(area.widget);
    QCOMPARE(messageState(area.widget), 0);
    // 6 is the length of the searched text. When it is missing, indexOf gives -1 and start becomes
    // 5, which the check for start > 5 catches.
    const int start = text.indexOf(QLatin1String("href=\"")) + 6;
    // The address ends at the next raw quote. If the quote in the "markup" row were not escaped,
    // the address would be cut off right after the "x".
    const int end = text.indexOf(QLatin1Char('"'), start);
    QVERIFY(start > 5 && end > start);
    // The address, taken back out of the markup, names the folder itself.
    QTextDocument markup;
    // Two layers are undone in reverse order: the document resolves the HTML entities, then QUrl
    // resolves the percent escapes. The result must match the folder including its closing slash.
    markup.setHtml(text.mid(start, end - start));
    QCOMPARE(QUrl(markup.toPlainText()).toLocalFile(), folder);
    // A raw tag here would mean that the folder name was taken as markup somewhere in the message,
    // in the link or in its visible text.
    QVERIFY(!text.contains(QLatin1String("<b>")));
    QCOMPARE(text.count(QLatin1String("<a ")), 1);
}

// Without a card nothing is current. In the second row a card is there, so the refusal has to come
// from the picture itself.
void TestWorkAreaExport::refused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withCard");
    QTest::newRow("no current picture") << "/p/cam.jpg" << false;
    QTest::newRow("plain photo") << "/p/plain.jpg" << true;
}

void TestWorkAreaExport::refused()
{
    QFETCH(QString, path);
    QFETCH(bool, withCard);
    Managers managers;
    Area area;
    const int id = managers.open(path.toStdString());
    if (withCard)
        area.addCards(managers.work(), {id});
    Offer offer;
    // A usable folder is given on purpose: if the dialog did come up, it would be confirmed and
    // counted, and the check for 0 below would fail.
    answerExport(&offer, QDir::tempPath() + "/");
    area.widget.onExportPic();
    QCOMPARE(offer.shown, 0);
    QCOMPARE(messageState(area.widget), 2);
    // The whole text is compared: a refusal names no file and no reason, unlike the failed write
    // in unwritableTarget.
    QCOMPARE(messageText(area.widget), WorkAreaWidget::tr("ExportFailure"));
}

// Each file is blocked once, so the test covers a failure before and after the successful write.
// In both rows the other file must still appear.
void TestWorkAreaExport::unwritableTarget_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("other");
    QTest::newRow("thermal blocked, visible still written") << "cam_IR.jpeg" << "cam_DR.jpeg";
    QTest::newRow("visible blocked after the thermal") << "cam_DR.jpeg" << "cam_IR.jpeg";
}

void TestWorkAreaExport::unwritableTarget()
{
    QFETCH(QString, blocked);
    QFETCH(QString, other);
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam.jpg");
    addVisiblePhoto(managers.picture(id));
    area.addCards(managers.work(), {id});
    // The dialog checked the folder; a folder took the file's name before
    // the write.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *exporter = qobject_cast<ExportPicDialog *>(dialog);
        if (!exporter)
            return;
        exporter->findChild<QLineEdit *>(QStringLiteral("savedPathLineEdit"))->setText(dir.path() + "/");
        exporter->GetConfirmBtn()->click();
        // Has to follow the click, so that the dialog accepts the folder while the name is still
        // free. A directory of that name then makes the write fail without any change of
        // permissions.
        QDir(dir.path()).mkdir(blocked);
    });
    area.widget.onExportPic();
    // Confirms that the obstacle was really in place; had the file been written first, mkdir would
    // have failed.
    QVERIFY(QFileInfo(dir.path() + "/" + blocked).isDir());
    QVERIFY(QFileInfo(dir.path() + "/" + other).isFile());
    // The failure wins, whichever file it was: it names the file and why,
    // and the file that was written.
    QCOMPARE(messageState(area.widget), 2);
    // The message is markup, so it is turned into plain text before paths are searched in it and
    // its first line is split off.
    QTextDocument shown;
    shown.setHtml(messageText(area.widget));
    const QString text = shown.toPlainText();
    const QString prefix = WorkAreaWidget::tr("ExportFailure") + QStringLiteral(": ");
    QVERIFY2(text.startsWith(prefix), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(dir.path() + "/" + blocked)), qPrintable(text));
    // Builds the first line as it would read with an empty reason and demands a difference.
    // Together with the check above, this shows that some reason follows the file name without
    // fixing its wording, which depends on the system.
    QVERIFY2(text.section(QLatin1Char('\n'), 0, 0)
                 != prefix + WorkAreaWidget::tr("TheFile%1CannotBeWritten%2")
                                 .arg(QDir::toNativeSeparators(dir.path() + "/" + blocked), QString()),
             qPrintable(text));
    QVERIFY2(text.contains(WorkAreaWidget::tr("WrittenTo%1").arg(QDir::toNativeSeparators(dir.path() + "/" + other))),
             qPrintable(text));
    // No temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{other});
}

void TestWorkAreaExport::cancelledWritesNothing()
{
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam.jpg");
    area.addCards(managers.work(), {id});
    Offer offer;
    answerExport(&offer, QString());
    area.widget.onExportPic();
    QCOMPARE(offer.shown, 1);
    // Cancelling raises no message at all, neither success nor failure.
    QVERIFY(!area.widget.messageTip());
}

void TestWorkAreaExport::handOverStoresModifiedRendering()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam.jpg");
    area.addCards(managers.work(), {id});
    IRTakedMaterial *picture = managers.picture(id);
    TakedDataBlock block = picture->getPictureBytes();
    // The size and the flag byte are set to recognisable values, so the checks below can tell that
    // the rendering follows the block's size and that the hand-over leaves these fields alone.
    block.width = 120;
    block.height = 90;
    block.formatBytes[0] = 7;
    picture->setPictureBytes(block);
    // Marks the picture as changed, which is what makes the hand-over render it;
    // handOverKeepsUnchangedPicture covers the opposite case.
    picture->setModified(true, true);
    FileListItem *card = area.widget.thumbnailWidget()->currentItem();
    QVERIFY(card);
    QPixmap thumbnail(8, 8);
    thumbnail.fill(Qt::red);
    // Plants a thumbnail under the card's modified key. The hand-over must remove it, as it would
    // show the picture from before the new rendering.
    QVERIFY(TServer::instance()->thumbnailCache().insert(card->modifiedKey(), thumbnail));

    area.widget.onExportReport();
    const TakedDataBlock first = picture->getPictureBytes();
    QVERIFY(bytesOf(first) != bytesOf(block));
    QCOMPARE(jpegSize(bytesOf(first)), QSize(120, 90));
    // Only the bytes change: the block keeps its own size and flags.
    QCOMPARE(int(first.width), 120);
    QCOMPARE(int(first.height), 90);
    QCOMPARE(int(first.formatBytes[0]), 7);
    QVERIFY(!TServer::instance()->thumbnailCache().contains(card->modifiedKey()));

    // A second hand-over renders again.
    TakedDataBlock marked = first;
    // Three "x" bytes are no JPEG. If the second hand-over kept them, jpegSize would give an
    // invalid size instead of 120 x 90.
    marked.bytes.assign(3, 'x');
    picture->setPictureBytes(marked);
    area.widget.onExportReport();
    QCOMPARE(jpegSize(bytesOf(picture->getPictureBytes())), QSize(120, 90));
}

void TestWorkAreaExport::handOverKeepsUnchangedPicture()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam.jpg");
    area.addCards(managers.work(), {id});
    IRTakedMaterial *picture = managers.picture(id);
    // Cleared after the card was added, so nothing done while setting up can leave the picture
    // marked as changed.
    picture->setModified(false, false);
    const QByteArray before = bytesOf(picture->getPictureBytes());
    area.widget.onExportReport();
    QCOMPARE(bytesOf(picture->getPictureBytes()), before);
    // The hand-over must not mark the picture as changed either, or the next one would render it.
    QVERIFY(!picture->isModified());
}

// The test object is built before the helper runs, so its constructor must not rely on the
// application or the server. The helper's result becomes the exit code.
int main(int argc, char *argv[])
{
    TestWorkAreaExport test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_workarea_export.moc"
