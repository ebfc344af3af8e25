// The empty-library page, the library status bar and the column's entry
// buttons.
#include "app/ui/materialsMgmt/CustomIconPushBtn.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/MgmtStatusBar.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::CustomIconPushBtn;
using Ovrana::EmptyMaterialLibView;
using Ovrana::MgmtStatusBar;

// Qt Test runs the private slots in declaration order and pairs each _data slot with the slot of
// the same name, which reads its columns through QFETCH. The slots share no fields: each builds
// its own widget on the stack, so a test can be moved or run alone.
class LibrarySmallWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyViewForm();
    void emptyViewPresses();
    void emptyViewDrops_data();
    void emptyViewDrops();
    void emptyViewDropEmitsPaths();
    void statusBar();
    void entryButtonText_data();
    void entryButtonText();
    void entryButtonPaint();
};

// Checks the page once init() has run. The texts are compared literally, so a change of wording
// has to be made here too.
void LibrarySmallWidgetsTest::emptyViewForm()
{
    EmptyMaterialLibView view;
    view.init();
    QVERIFY(view.acceptDrops());
    QCOMPARE(view.contextMenuPolicy(), Qt::DefaultContextMenu);
    QVERIFY(!view.DefaultPicLabel->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(view.TipsToleadLabel->text(), QStringLiteral("ClickOnThisAreaOrDraxUiICVSg"));
    QCOMPARE(view.pHintLabel->text(), QStringLiteral("YouCanImportSingleFiKJSGfMQk"));
    QVERIFY(view.pHintLabel->wordWrap());
    QCOMPARE(view.pHintLabel->alignment(), Qt::AlignCenter);
    QCOMPARE(view.DefaultPicLabel->alignment(), Qt::AlignCenter);
}

// Only presses are sent, never releases, so the signal has to come on the press itself. The right
// and middle buttons go first, while the count must still be 0.
void LibrarySmallWidgetsTest::emptyViewPresses()
{
    EmptyMaterialLibView view;
    view.init();
    view.resize(565, 394);
    view.show();
    QSignalSpy lead(&view, &EmptyMaterialLibView::signalLeadBtnClicked);
    QTest::mousePress(&view, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mousePress(&view, Qt::MiddleButton, {}, QPoint(10, 10));
    QCOMPARE(lead.count(), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(lead.count(), 1);
    // A press on a label reaches the page as well.
    QTest::mousePress(view.TipsToleadLabel, Qt::LeftButton);
    QCOMPARE(lead.count(), 2);
}

// A drag is taken only if its whole list qualifies: local files with a jpg or jpeg ending in
// either case. One c.png among good files refuses the drag.
void LibrarySmallWidgetsTest::emptyViewDrops_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("A.JPG and b.jpeg") << QStringList{"file:///tmp/A.JPG", "file:///tmp/b.jpeg"} << true;
    QTest::newRow("plus c.png") << QStringList{"file:///tmp/A.JPG", "file:///tmp/b.jpeg", "file:///tmp/c.png"}
                                << false;
    QTest::newRow("photo") << QStringList{"file:///tmp/photo"} << false;
    // No dot is needed: a file named just JPG passes, while photo, also without a dot, is refused.
    QTest::newRow("JPG") << QStringList{"file:///tmp/JPG"} << true;
    QTest::newRow("photo.JPEG") << QStringList{"file:///tmp/photo.JPEG"} << true;
    QTest::newRow("jpeg and txt") << QStringList{"file:///tmp/photo.jpeg", "file:///tmp/notes.txt"} << false;
    // The ending alone is not enough, since the URL must name a local file.
    QTest::newRow("remote jpg") << QStringList{"https://example.org/a.jpg"} << false;
    QTest::newRow("no urls") << QStringList{} << false;
}

void LibrarySmallWidgetsTest::emptyViewDrops()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);
    EmptyMaterialLibView view;
    view.init();
    QMimeData mime;
    // The row without URLs carries plain text instead, so the view meets mime data that has
    // content but no URL list.
    if (urls.isEmpty()) {
        mime.setText(QStringLiteral("just text"));
    } else {
        QList<QUrl> list;
        for (const QString &url : urls)
            list << QUrl(url);
        mime.setUrls(list);
    }
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so an accepted result can only come from handling the event.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&view, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void LibrarySmallWidgetsTest::emptyViewDropEmitsPaths()
{
    // Qt's notify needs a running drag for a drop event; call the handler.
    struct DropTarget : EmptyMaterialLibView
    {
        using EmptyMaterialLibView::dropEvent;
    } view;
    view.init();
    QSignalSpy dropped(&view, &EmptyMaterialLibView::signalDragMaterialsEnded);
    QMimeData mime;
    // b.jpeg comes before A.JPG on purpose: the emitted paths must keep the order of the drop, not
    // a sorted one.
    mime.setUrls({QUrl::fromLocalFile("/tmp/b.jpeg"), QUrl::fromLocalFile("/tmp/A.JPG")});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&drop);
    QCOMPARE(dropped.count(), 1);
    // The first at(0) picks the emission, the second its first argument. The extra parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(dropped.at(0).at(0).toStringList(), (QStringList{"/tmp/b.jpeg", "/tmp/A.JPG"}));
}

void LibrarySmallWidgetsTest::statusBar()
{
    MgmtStatusBar bar;
    // A plain QWidget subclass paints its style sheet background only with this attribute set.
    QVERIFY(bar.testAttribute(Qt::WA_StyledBackground));
    QCOMPARE(bar.selectName->text(), QStringLiteral("NumberOfMaterialChecoRrsoNP"));
    QCOMPARE(bar.selectNum->text(), QStringLiteral("0"));
    // Goes back to 0 after other counts, and 10240 must appear without a digit separator.
    for (int count : {3, 12, 0, 10240}) {
        bar.onUpdateSelectedNum(count);
        QCOMPARE(bar.selectNum->text(), QString::number(count));
        QCOMPARE(bar.selectedNum(), count);
    }
}

void LibrarySmallWidgetsTest::entryButtonText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shortened");

    const QString longName = QStringLiteral("Trash of the inspection tour north");
    QTest::newRow("short name, wide") << QStringLiteral("Trash (12)") << 300 << false;
    // At 180 wide the name may take 180 - 116 = 64 pixels, too few for it; at 800 it has 684.
    QTest::newRow("long name, narrow") << longName + " (12)" << 180 << true;
    QTest::newRow("long name, wide") << longName + " (12)" << 800 << false;
}

// Splits the shown text into name and count, because only the name may be shortened.
void LibrarySmallWidgetsTest::entryButtonText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, shortened);
    CustomIconPushBtn button;
    button.setText(text);
    button.resize(width, 32);
    const QString shown = button.shownText();
    QVERIFY2(shown.endsWith(QStringLiteral(" (12)")), qPrintable(shown));
    const QString name = text.left(text.lastIndexOf('(')).trimmed();
    // 5 is the length of " (12)", so a row with a count of other than two digits would need
    // another value here.
    const QString shownName = shown.left(shown.size() - 5);
    QCOMPARE(shownName != name, shortened);
    // Holds for the wide rows too, so the limit is checked whether or not the name was cut.
    QVERIFY(QFontMetrics(button.font()).horizontalAdvance(shownName) <= width - 116);
    if (shortened) {
        // The cut is in the middle: an ellipsis inside, with the first and last letters of the
        // name kept.
        QVERIFY(shownName.contains(QChar(0x2026)));
        QCOMPARE(shownName.at(0), name.at(0));
        QCOMPARE(shownName.at(shownName.size() - 1), name.at(name.size() - 1));
    }
    // Without a parenthesis the trimmed text is drawn whole.
    button.setText(QStringLiteral("  A name without count that is rather long  "));
    // The button still has the row's width, so even at 180 this text must not be shortened.
    QCOMPARE(button.shownText(), QStringLiteral("A name without count that is rather long"));
}

void LibrarySmallWidgetsTest::entryButtonPaint()
{
    CustomIconPushBtn button;
    button.setCheckable(true);
    // Already the size at which the icon is drawn, and one solid colour, so its edges can be
    // checked pixel by pixel.
    QPixmap iconPicture(24, 24);
    iconPicture.fill(Qt::red);
    button.setIcon(QIcon(iconPicture));
    button.setText(QStringLiteral("Trash (12)"));
    button.resize(234, 32);
    const QColor blue(7, 141, 245);
    // Each call paints the button anew, so it shows the current state. The point (2, 30) lies left
    // of and below the icon and so sees only background. Image and widget coordinates agree only
    // at a device pixel ratio of 1.
    const auto corner = [&button] { return button.grab().toImage().pixelColor(2, 30); };
    QVERIFY(corner() != blue);

    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(button.isHovered());
    QCOMPARE(corner(), blue);
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(&button, &leave);
    QVERIFY(corner() != blue);

    button.setChecked(true);
    // A checked button must stay blue after the pointer has come and gone, unlike the unchecked
    // one above.
    QCoreApplication::sendEvent(&button, &enter);
    QCoreApplication::sendEvent(&button, &leave);
    QCOMPARE(corner(), blue);
    // The icon sits at (8, 4), 24 x 24.
    const QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(8, 4), QColor(Qt::red));
    // The last icon pixel: 8 + 24 - 1 = 31 and 4 + 24 - 1 = 27. The two checks below look just
    // outside the icon.
    QCOMPARE(image.pixelColor(31, 27), QColor(Qt::red));
    QVERIFY(image.pixelColor(7, 4) != QColor(Qt::red));
    QVERIFY(image.pixelColor(32, 28) != QColor(Qt::red));
}

// Supplies main(), which creates the application object the widgets need. The include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(LibrarySmallWidgetsTest)
#include "tst_library_smallwidgets.moc"
