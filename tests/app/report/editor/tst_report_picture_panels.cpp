// The picture cell's panel (kind selector, linked-picture selector, file
// chooser) and the logo cell's panel with its file-size limit.
#include "app/report/editor/ChoosePictureWgt.h"
#include "app/report/editor/ChoosePictureWgtWithLabel.h"
#include "app/report/editor/LogoConfigUI.h"
#include "app/report/editor/PictureConfigUI.h"
#include "app/report/editor/PictureCoverWgt.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "app/report/editor/PictureTypeSelector.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileChooser.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsScene>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// A content page in a scene with some radiometric cells in row 0 and a
// picture cell in row 1 whose panel knows the page.
struct PanelPage
{
    // Takes the number of radiometric cells for row 0; zero gives a page on which the picture cell
    // has nothing to link to. The cells are inserted in the order in which they are kept in
    // radiometric, and linkedPictureSelection relies on this when it expects radiometric.at(1) at
    // index 1 of the selector.
    explicit PanelPage(int radiometricCount)
    {
        page = new ContentPageItemObj;
        scene.addItem(page);
        for (int i = 0; i < radiometricCount; ++i) {
            auto *cell = new RadiometricCellItem(6, 6);
            page->insertCell(cell, -1, 0);
            radiometric.append(cell);
        }
        picture = new PictureUnitItemV2(32, 9);
        page->insertCell(picture, -1, 1);
        // The page has to be set before build(), because buildPanel fills the linked-picture
        // selector from it. panelWithoutPage covers the case in which this step is left out.
        picture->configUI()->setPage(page);
        ui = static_cast<PictureConfigUI *>(picture->configUI());
    }
    // Kept apart from the constructor so that a test can set the kind or the linked picture first
    // and then see whether the new panel picks it up.
    void build() { ui->buildPanel(&container); }

    // The scene owns the page once addItem has run, so page and the cells are plain pointers that
    // nobody deletes here.
    QGraphicsScene scene;
    ContentPageItemObj *page = nullptr;
    QList<RadiometricCellItem *> radiometric;
    PictureUnitItemV2 *picture = nullptr;
    PictureConfigUI *ui = nullptr;
    // Declared last and therefore destroyed first, while the scene and the cell that the panel
    // works on still exist.
    QWidget container;
};

// The lambda holds its own copy of the path because it outlives this call: the answer stays in
// force until cleanup() resets it.
void answerFileDialog(const QString &path)
{
    FileChooser::setAnswer([path](const FileChooser::Request &) { return QStringList{path}; });
}

// A readable PNG padded with trailing bytes to exactly `size` bytes.
QString paddedPng(const QString &path, qint64 size)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // PNG decoders stop at the end chunk, so the zero bytes change the file size without harming
    // the picture. The size asked for must be at least that of the encoded image; with a smaller
    // one nothing is appended, the byte count written differs from size and the result is an empty
    // string.
    bytes.append(QByteArray(int(size - bytes.size()), '\0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        return QString();
    return path;
}

} // namespace

class TestReportPicturePanels : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The picture is 30 by 20 rather than square, so that a swapped
    // width and height would show in chooseAndDeleteFile.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        m_bmp = m_files.filePath(QStringLiteral("photo.bmp"));
        QVERIFY(image.save(m_bmp, "BMP"));
    }

    // Runs before each test and each data row. The logo tests take the existence of the logo file
    // as their result, and the modal log grows across tests, so leftovers of an earlier row would
    // falsify both.
    void init()
    {
        QFile::remove(LogoItem::logoFile());
        TesselControl::clearModalLog();
    }

    // A failed check leaves the test function early, so the file answer is reset here, where it
    // happens in that case too.
    void cleanup() { FileChooser::setAnswer({}); }

    void kindWidgets_data()
    {
        QTest::addColumn<int>("radiometricCount");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("chooserShown");
        for (int count : {0, 2}) {
            // The automatic kind is the one whose widgets depend on the page: without radiometric
            // cells the file chooser is shown, with two of them the linked-picture selector.
            QTest::addRow("automatic, %d radiometric", count) << count << 0 << (count == 0);
            QTest::addRow("ordinary, %d radiometric", count) << count << 1 << true;
            QTest::addRow("display image, %d radiometric", count) << count << 2 << false;
            QTest::addRow("visible photo, %d radiometric", count) << count << 3 << false;
        }
    }

    void kindWidgets()
    {
        QFETCH(int, radiometricCount);
        QFETCH(int, kind);
        QFETCH(bool, chooserShown);

        // Built for a cell of that kind.
        {
            PanelPage fixture(radiometricCount);
            fixture.picture->setPictureKind(kind);
            fixture.build();
            QCOMPARE(fixture.ui->typeSelector()->currentIndex(), kind);
            // The container is not shown in this test, so isVisible() would be false for both
            // widgets. isHidden() tells what the panel itself has set.
            QCOMPARE(fixture.ui->pictureChooser()->isHidden(), !chooserShown);
            QCOMPARE(fixture.ui->relatedSelector()->isHidden(), chooserShown);
            // The selector is filled whatever the kind, even while it is hidden, so its count
            // follows the page alone.
            QCOMPARE(fixture.ui->relatedSelector()->count(), radiometricCount);
            QCOMPARE(fixture.ui->sizeWidget()->item(), static_cast<ReportCellItem *>(fixture.picture));
            QCOMPARE(fixture.ui->pictureChooser()->chooser()->mode(), chooserShown ? 2 : 0);
        }
        // Switched to it in the selector: the cell takes the kind at once.
        {
            PanelPage fixture(radiometricCount);
            // Starts from a different kind than the one tested, so that setCurrentIndex is a real
            // change: kind 1 starts at 2, and kinds 0, 2 and 3 start at 1.
            fixture.picture->setPictureKind(kind == 1 ? 2 : 1);
            fixture.build();
            fixture.ui->typeSelector()->setCurrentIndex(kind);
            QCOMPARE(fixture.picture->pictureKind(), kind);
            QCOMPARE(fixture.ui->pictureChooser()->isHidden(), !chooserShown);
            QCOMPARE(fixture.ui->relatedSelector()->isHidden(), chooserShown);
        }
    }

    void chooseAndDeleteFile()
    {
        PanelPage fixture(0);
        fixture.build();
        QVERIFY(!fixture.ui->pictureChooser()->isHidden());
        answerFileDialog(m_bmp);
        // The dialog is answered by the lambda within this call, so the results can be checked on
        // the next line.
        fixture.ui->pictureChooser()->chooser()->choosePicture();
        QCOMPARE(fixture.picture->picturePath(), m_bmp);
        QVERIFY(fixture.picture->hasPicture());
        QCOMPARE(fixture.picture->outputPixmap().size(), QSize(30, 20));

        // Built again, the panel shows the chosen file.
        PictureConfigUI again(fixture.picture);
        again.setPage(fixture.page);
        QWidget other;
        again.buildPanel(&other);
        QVERIFY(again.pictureChooser()->chooser()->hasPicture());

        // Emitted by hand since the cover is not on the screen here. The one signal has to empty
        // both the cell and the chooser.
        emit fixture.ui->pictureChooser()->chooser()->cover()->signalDeleteBtnClicked();
        QVERIFY(fixture.picture->picturePath().isEmpty());
        QVERIFY(!fixture.picture->hasPicture());
        QVERIFY(!fixture.ui->pictureChooser()->chooser()->hasPicture());
    }

    void coverButtonsShowTheirWords()
    {
        PanelPage fixture(0);
        fixture.build();
        fixture.container.show();
        // Widget geometry is settled once the window has been shown and laid out, and the checks
        // below compare real positions and widths.
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.container));
        answerFileDialog(m_bmp);
        ChoosePictureWgt *chooser = fixture.ui->pictureChooser()->chooser();
        chooser->choosePicture();
        QVERIFY(chooser->hasPicture());
        // The mouse comes over the picture: the cover with its buttons.
        QEvent enter(QEvent::Enter);
        // Delivered directly, so the test does not depend on where the real mouse pointer is.
        QCoreApplication::sendEvent(chooser, &enter);
        PictureCoverWgt *cover = chooser->cover();
        QVERIFY(cover->isVisible());
        // Lets pending layout events run before the geometry of the buttons is read.
        QCoreApplication::processEvents();
        for (QPushButton *button : {static_cast<QPushButton *>(cover->deleteButton()),
                                    static_cast<QPushButton *>(cover->modifyButton())}) {
            // Each button is as wide as its icon and word need, and inside
            // the cover.
            const int words = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width())
                                    .arg(button->sizeHint().width())));
            QVERIFY(button->width() > words + button->iconSize().width());
            QVERIFY(cover->rect().contains(button->geometry()));
        }
        QVERIFY(!cover->deleteButton()->geometry().intersects(cover->modifyButton()->geometry()));
    }

    void linkedPictureSelection()
    {
        PanelPage fixture(2);
        // Link and kind are set before build(), so index 1 below shows that the panel reads the
        // cell's link and does not simply start at the first entry.
        fixture.picture->setLinkedPic(fixture.radiometric.at(1));
        fixture.picture->setPictureKind(PictureUnitItem::ThermalImage);
        fixture.build();
        QCOMPARE(fixture.ui->relatedSelector()->comboBox()->currentIndex(), 1);

        // Makes the second cell the current one, so that the move to the first cell below is
        // caused by the selection.
        fixture.page->setCurrentRadiometricCell(fixture.radiometric.at(1));
        fixture.ui->onRelatedPicChanged(0);
        QCOMPARE(fixture.picture->linkedPic(), fixture.radiometric.at(0));
        QCOMPARE(fixture.page->currentRadiometricCell(), fixture.radiometric.at(0));
        QVERIFY(fixture.picture->refreshPending());

        // An index without an entry changes nothing.
        fixture.ui->onRelatedPicChanged(7);
        QCOMPARE(fixture.picture->linkedPic(), fixture.radiometric.at(0));
    }

    void panelWithoutPage()
    {
        PictureUnitItemV2 cell(32, 9);
        auto *ui = static_cast<PictureConfigUI *>(cell.configUI());
        QWidget container;
        // Has to come before buildPanel. The test also fails if this warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        ui->buildPanel(&container);
        ui->onRelatedPicChanged(0);
        QVERIFY(!cell.linkedPic());
        // A null container has to be tolerated; the test passes if the call returns.
        ui->buildPanel(nullptr);
    }

    void logoSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // The limit is inclusive: 1048576 bytes, which is 1024 times 1024, are accepted and
        // 1048577 are refused.
        QTest::newRow("1 MiB") << qint64(1048576) << true;
        QTest::newRow("one byte more") << qint64(1048577) << false;
    }

    void logoSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        const QString path = paddedPng(m_files.filePath(QStringLiteral("logo.png")), size);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).size(), size);

        LogoItem cell(25, 2);
        const QString before = cell.logoPath();
        auto *ui = static_cast<LogoConfigUI *>(cell.configUI());
        QWidget container;
        ui->buildPanel(&container);
        // The chooser of a new cell already shows a picture, although init() has removed the logo
        // file. After a refusal it must be empty, so the later check on hasPicture() sees a real
        // change.
        QVERIFY(ui->pictureChooser()->chooser()->hasPicture());
        QCOMPARE(ui->pictureChooser()->chooser()->mode(), 2);
        QCOMPARE(ui->sizeWidget()->item(), static_cast<ReportCellItem *>(&cell));

        answerFileDialog(path);
        ui->pictureChooser()->chooser()->choosePicture();
        QCOMPARE(QFile::exists(LogoItem::logoFile()), accepted);
        QCOMPARE(ui->pictureChooser()->chooser()->hasPicture(), accepted);
        const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
        if (accepted) {
            QVERIFY(log.isEmpty());
            // An accepted file is stored as the logo file, and the cell points to that file
            // instead of the path chosen in the dialog. The size of 20 by 10 proves that the
            // stored picture is readable.
            QCOMPARE(cell.logoPath(), LogoItem::logoFile());
            QCOMPARE(QImageReader(LogoItem::logoFile()).size(), QSize(20, 10));
        } else {
            QCOMPARE(log.size(), 1);
            // Compared through tr() in the panel's own context, so the check holds in whatever
            // language is loaded.
            QCOMPARE(log.first().text, LogoConfigUI::tr("TheFileSizeCannotBeLMOdxODXN"));
            // A refusal empties the chooser, but the cell keeps the path it had before.
            QCOMPARE(cell.logoPath(), before);
        }
    }

    void logoDeleteRemovesTheFile()
    {
        LogoItem cell(25, 2);
        auto *ui = static_cast<LogoConfigUI *>(cell.configUI());
        QWidget container;
        ui->buildPanel(&container);
        answerFileDialog(m_bmp);
        ui->pictureChooser()->chooser()->choosePicture();
        QVERIFY(QFile::exists(LogoItem::logoFile()));
        emit ui->pictureChooser()->chooser()->cover()->signalDeleteBtnClicked();
        QVERIFY(!QFile::exists(LogoItem::logoFile()));
        QVERIFY(cell.logoPath().isEmpty());
        // A missing chosen file is no crash either.
        ui->onLogoChosen(m_files.filePath(QStringLiteral("missing.png")));
        QVERIFY(!cell.logoFileExists());
    }

private:
    // The folder and the pictures in it are removed together with the test object.
    QTemporaryDir m_files;
    QString m_bmp;
};

// Written out instead of QTEST_MAIN because the environment has to be changed before the
// application starts. init() deletes the logo file, which under the real home would be the user's
// own. XDG_CONFIG_HOME is set as well, since a value from outside would take precedence over HOME.
int main(int argc, char *argv[])
{
    // The logo folder lies in the public data folder under a fresh home.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    TestReportPicturePanels test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_picture_panels.moc"
