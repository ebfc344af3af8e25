/*
 * Checks the delegates, list models and filter of the picture library against exact boxes, texts
 * and values. Paint tests make an item with pictureItem(), let the delegate draw it through
 * paintCell() onto a RecordingDevice, and compare what the engine noted. Mouse tests pass events
 * to editorEvent() with a SpyModel, whose log shows the commands the delegate sent. The expected
 * coordinates rest on the one rectangle in cell, so moving or resizing it means recalculating
 * them. The later tests fill the list models themselves and read their rows back by role.
 */
#include "../../control/material/LibraryFixture.h"
#include "../../control/takedMaterial/TakedTestPicture.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialEnums.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/model/materialInfoListModel/BaseDelegate.h"
#include "app/model/materialInfoListModel/CustomItemRole.h"
#include "app/model/materialInfoListModel/ExamplePicInfoDelegate.h"
#include "app/model/materialInfoListModel/ExamplePicInfoListModel.h"
#include "app/model/materialInfoListModel/HotpicSelectFilterProxyModel.h"
#include "app/model/materialInfoListModel/InstrumentSearchModel.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/RecordPathModel.h"
#include "app/model/materialInfoListModel/ReportCollectionModel.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/DateTimeText.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using Ovrana::MaterialDelegate;

namespace {

// Records what a delegate draws: pixmap and image boxes, filled boxes, texts.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating operations, so the drawing calls reach
    // the overrides below in their original form.
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Pen, brush, clip and transform changes are ignored. The lists therefore hold the coordinates
    // the delegate passed, even for something a clip would hide.
    void updateState(const QPaintEngineState &) override {}
    // Keeps only the target box, rounded to whole pixels. Which pixmap it was is lost, so the
    // tests tell icons apart by position.
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { pixmaps << r.toRect(); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        images << r.toRect();
    }
    // One entry per text item, in drawing order. An empty string produces no item and so leaves no
    // entry.
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    // Rectangles given as QRect arrive here too, because the base class converts them to QRectF
    // first. The brush is not looked at, so a rectangle that is only outlined is also listed under
    // fills.
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fills << rects[i].toRect();
    }
    // Shapes that arrive as polygons are dropped on purpose of the comparison lists, which hold
    // boxes and texts only.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    QList<QRect> pixmaps;
    QList<QRect> images;
    QList<QRect> fills;
    QStringList texts;
};

// A paint device without pixels: it reports a fixed size and resolution and hands its recording
// engine to QPainter.
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        // The logical and physical resolutions agree and the pixel ratio is 1, so nothing is
        // scaled and the recorded boxes stay in the units of the cell rectangle. The scaled ratio
        // is the same 1, multiplied by Qt's fixed factor because metrics are integers.
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 400;
        case PdmWidthMM:
        case PdmHeightMM: return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
    // Mutable because paintEngine() is const but has to return a pointer that can be changed
    // through.
    mutable RecordingEngine engine;
};

// Records every write; keeps only the check state, as the list model does.
class SpyModel : public QStandardItemModel
{
public:
    // Logs a write as role=value: a rectangle becomes "271=12,24,24,24", and an invalid value
    // leaves the right side empty, as in "261=". Values set through QStandardItem::setData() do
    // not pass through here, so preparing an item leaves the log empty.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        QString text;
        if (value.type() == QVariant::Rect) {
            const QRect r = value.toRect();
            text = QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        } else if (value.isValid()) {
            text = value.toString();
        }
        writes << QString("%1=%2").arg(role).arg(text);
        // Other roles report success without storing anything. After a rename the log holds the
        // new name while the item keeps the old one.
        if (role == Qt::CheckStateRole)
            return QStandardItemModel::setData(index, value, role);
        return true;
    }
    QStringList writes;
};

// The origin is not zero, so a box computed relative to the cell instead of the widget cannot
// match the expected values.
const QRect cell(10, 20, 180, 168); // L 10, T 20, R 189, B 187

// Builds one library row with the roles the delegates read. The numbers for annotation follow the
// mouse table: 1 text remark, 2 voice remark, 3 both, 4 none. check is a Qt::CheckState number.
// The caller must hand the item to a model, which then owns it.
QStandardItem *pictureItem(const QString &name, int type, int annotation, bool reference, int check, int tag)
{
    auto *item = new QStandardItem(name);
    QPixmap thumbnail(180, 136);
    thumbnail.fill(Qt::darkCyan);
    item->setData(thumbnail, Qt::DecorationRole);
    item->setData(check, Qt::CheckStateRole);
    item->setData(QDateTime(QDate(2023, 5, 17), QTime(8, 30)), Ovrana::ShootTimeRole);
    item->setData(tag, Ovrana::ColorTagRole);
    item->setData(7, Ovrana::MaterialIdRole);
    item->setData(annotation, Ovrana::AnnotationRole);
    item->setData(type, Ovrana::PictureTypeRole);
    item->setData(reference, Ovrana::ReferenceRole);
    item->setData(1, Ovrana::FileStateRole);
    item->setData(false, Ovrana::InTrashRole);
    return item;
}

// An option made by hand, as no view is involved. Hovering is just the State_MouseOver flag, so no
// real pointer has to be moved.
QStyleOptionViewItem cellOption(bool hovered = false)
{
    QStyleOptionViewItem option;
    option.rect = cell;
    option.state = QStyle::State_Enabled;
    if (hovered)
        option.state |= QStyle::State_MouseOver;
    option.fontMetrics = QFontMetrics(QApplication::font());
    return option;
}

// Draws one cell and returns the device with its records. It lives on the heap because a paint
// device cannot be copied, and the painter is ended first so that it has let go of the device
// before the caller reads it.
std::unique_ptr<RecordingDevice> paintCell(QAbstractItemDelegate &delegate, const QModelIndex &index,
                                           const QStyleOptionViewItem &option)
{
    auto device = std::make_unique<RecordingDevice>();
    QPainter painter(device.get());
    delegate.paint(&painter, option, index);
    painter.end();
    return device;
}

QString boxText(const QRect &r)
{
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Keeps the drawing order, so comparing with a list checks the order of the icons as well as their
// places.
QStringList boxTexts(const QList<QRect> &boxes)
{
    QStringList texts;
    for (const QRect &r : boxes)
        texts << boxText(r);
    return texts;
}

} // namespace

// Qt Test calls a slot once for each row of the _data slot with the same name, and once if there
// is none. The tests build their models and delegates locally, so hover state or a log does not
// carry over from one to the next.
class TestLibraryDelegates : public QObject
{
    Q_OBJECT

private slots:
    void cellLayout_data();
    void cellLayout();
    void hoverShowsDateAndDelete();
    void valuesThatDoNotConvert();
    void names_data();
    void names();
    void longNamesAreElided();
    void mouseHandling_data();
    void mouseHandling();
    void leavingAnIconHidesTheTipOnce();
    void renameEditor_data();
    void renameEditor();
    void renameThroughAView();
    void tipsAndInvalidIndexes();
    void baseDelegateOptions();

    void reportCollectionModel();
    void recentLists_data();
    void recentLists();
    void examplePictures();
    void radiometricChooser();
    // Depends on the state of the whole process: a call to nextCustomItemRole() in an earlier slot
    // would shift the first number it expects.
    void customRolesCountUp();
};

// Icons are 24 pixels wide, and the first remark follows the icon before it after a gap of 2. With
// a reference icon that is 40 + 24 + 2 = 66, without one 12 + 24 + 2 = 38. The check box keeps its
// place at 163 whatever is on the left.
void TestLibraryDelegates::cellLayout_data()
{
    QTest::addColumn<bool>("reference");
    QTest::addColumn<int>("annotation");
    QTest::addColumn<int>("check");
    QTest::addColumn<QStringList>("icons");

    // Boxes of the type, reference, remark and check icons, then the tag.
    QTest::newRow("reference and both remarks")
        << true << 3 << 2
        << QStringList{"12,24,24,24", "40,24,24,24", "66,24,24,24", "94,24,24,24", "163,24,24,24", "12,161,20,20"};
    QTest::newRow("one remark, no reference")
        << false << 2 << 0 << QStringList{"12,24,24,24", "38,24,24,24", "163,24,24,24", "12,161,20,20"};
    // Check state 1 is Qt::PartiallyChecked, for which no box is expected. State 0 still shows
    // one, as the row above has it.
    QTest::newRow("no remark, no check state")
        << false << 4 << 1 << QStringList{"12,24,24,24", "12,161,20,20"};
}

void TestLibraryDelegates::cellLayout()
{
    QFETCH(bool, reference);
    QFETCH(int, annotation);
    QFETCH(int, check);
    QFETCH(QStringList, icons);

    QStandardItemModel model;
    model.appendRow(pictureItem("IMG_1.jpg", 3, annotation, reference, check, 2));
    MaterialDelegate delegate;
    // 168 is the 136 pixels of the thumbnail plus 32 for the name strip below it.
    QCOMPARE(delegate.sizeHint(cellOption(), model.index(0, 0)), QSize(180, 168));
    const auto device = paintCell(delegate, model.index(0, 0), cellOption());
    QCOMPARE(boxTexts(device->engine.pixmaps), icons);
    // The thumbnail is stored as a pixmap but expected among the images. That keeps it out of the
    // icon list compared above.
    QCOMPARE(boxTexts(device->engine.images), QStringList{"10,20,180,136"});
    QCOMPARE(device->engine.texts, QStringList{"IMG_1"});
}

// Hovering adds a band over the bottom of the thumbnail, with the shoot time and the delete icon.
// The band starts at 111 and is 45 high, so it ends at 156, where the name strip begins (20 +
// 136). The date is drawn before the name, so it comes first in texts.
void TestLibraryDelegates::hoverShowsDateAndDelete()
{
    QStandardItemModel model;
    model.appendRow(pictureItem("a.jpg", 4, 4, false, 0, 1));
    model.appendRow(pictureItem("b.jpg", 4, 4, false, 0, 1));
    // This date stands for an unknown shoot time, so the delegate is expected to write a word
    // instead of the date.
    model.item(1)->setData(QDateTime(QDate(2106, 1, 1), QTime(1, 1, 1)), Ovrana::ShootTimeRole);
    MaterialDelegate delegate;

    const auto dated = paintCell(delegate, model.index(0, 0), cellOption(true));
    QCOMPARE(dated->engine.texts, (QStringList{"2023-05-17 08:30:00", "a"}));
    QVERIFY(boxTexts(dated->engine.pixmaps).contains("163,127,24,24"));
    QVERIFY(boxTexts(dated->engine.fills).contains("10,111,180,45"));
    const auto undated = paintCell(delegate, model.index(1, 0), cellOption(true));
    QCOMPARE(undated->engine.texts.first(), QString("Unknown"));
}

// Puts values into the roles that cannot be turned into numbers: a rectangle as type, a word as
// tag and a list as annotation. The delegate has to leave those icons out rather than fall back to
// some default icon. The reference flag is true throughout, yet its icon appears only in the
// second painting.
void TestLibraryDelegates::valuesThatDoNotConvert()
{
    QStandardItemModel model;
    QStandardItem *item = pictureItem("a.jpg", 3, 3, true, 0, 2);
    item->setData(QRect(1, 2, 3, 4), Ovrana::PictureTypeRole);
    item->setData(QString("red"), Ovrana::ColorTagRole);
    item->setData(QStringList{"x"}, Ovrana::AnnotationRole);
    model.appendRow(item);
    MaterialDelegate delegate;
    const auto device = paintCell(delegate, model.index(0, 0), cellOption());
    // Only the check box: no type, reference, remark icon or tag label.
    QCOMPARE(boxTexts(device->engine.pixmaps), QStringList{"163,24,24,24"});

    // Values of the meta types themselves are read as such.
    item->setData(QVariant::fromValue(Ovrana::ColorTagGreen), Ovrana::ColorTagRole);
    // The annotation is still a list here, so no remark icon returns with the type, reference and
    // tag boxes. The item can be changed through the old pointer because the model keeps that same
    // object.
    item->setData(QVariant::fromValue(Ovrana::MaterialPlainJpeg), Ovrana::PictureTypeRole);
    const auto typed = paintCell(delegate, model.index(0, 0), cellOption());
    QCOMPARE(boxTexts(typed->engine.pixmaps), (QStringList{"12,24,24,24", "40,24,24,24", "163,24,24,24",
                                                           "12,161,20,20"}));
}

// shown is the painted name and editor the text offered for renaming. Type 2 loses ".thm" as well
// as the last suffix, so IMG_0001.thm.jpg becomes IMG_0001, while types 3 and 4 lose only ".jpg".
// The two columns differ for type 1, where the painted name is cut but the editor has the whole
// name.
void TestLibraryDelegates::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("editor");

    QTest::newRow("camera thm pair") << "IMG_0001.thm.jpg" << 2 << "IMG_0001" << "IMG_0001";
    QTest::newRow("camera, thm is case-sensitive") << "IMG.THM.jpg" << 2 << "IMG.THM" << "IMG.THM";
    QTest::newRow("offline") << "IMG_0001.thm.jpg" << 3 << "IMG_0001.thm" << "IMG_0001.thm";
    QTest::newRow("plain") << "IMG_0001.thm.jpg" << 4 << "IMG_0001.thm" << "IMG_0001.thm";
    QTest::newRow("type 5 whole") << "IMG_0001.thm.jpg" << 5 << "IMG_0001.thm.jpg" << "IMG_0001.thm.jpg";
    QTest::newRow("other type") << "IMG_0001.thm.jpg" << 1 << "IMG_0001.thm" << "IMG_0001.thm.jpg";
    QTest::newRow("no dot") << "noext" << 4 << "noext" << "noext";
    QTest::newRow("only an extension") << ".jpg" << 4 << "" << "";
}

void TestLibraryDelegates::names()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, shown);
    QFETCH(QString, editor);

    QStandardItemModel model;
    model.appendRow(pictureItem(name, type, 4, false, 0, 1));
    MaterialDelegate delegate;
    const auto device = paintCell(delegate, model.index(0, 0), cellOption());
    // For ".jpg" nothing is left to paint, and the engine then has no entry at all, not an entry
    // with an empty text.
    QCOMPARE(device->engine.texts, shown.isEmpty() ? QStringList() : QStringList{shown});

    QWidget parent;
    // The line is a child of parent, but being declared later it is destroyed first and leaves the
    // parent's list, so it is not deleted twice.
    std::unique_ptr<QWidget> line(delegate.createEditor(&parent, cellOption(), model.index(0, 0)));
    QVERIFY(line);
    delegate.updateEditorGeometry(line.get(), cellOption(), model.index(0, 0));
    QCOMPARE(qobject_cast<QLineEdit *>(line.get())->text(), editor);
    // The editor begins where the tag label ends: 12 + 20 = 32. Its top, 157, lies just inside the
    // name strip, which starts at 156.
    QCOMPARE(line->geometry(), QRect(32, 157, 154, 28));
}

// MaterialDelegate cuts a long name in the middle, so both ends stay readable, and BaseDelegate
// cuts it at the end. The checks look at the ends and the ellipsis (U+2026) only, because the
// number of letters that fit depends on the font.
void TestLibraryDelegates::longNamesAreElided()
{
    const QString longName = QString(60, QLatin1Char('a')) + "_middle_" + QString(60, QLatin1Char('z')) + ".jpg";
    QStandardItemModel model;
    model.appendRow(pictureItem(longName, 4, 4, false, 0, 1));
    MaterialDelegate delegate;
    const QString material = paintCell(delegate, model.index(0, 0), cellOption())->engine.texts.value(0);
    QVERIFY(material.startsWith("aaa") && material.endsWith("zzz") && material.contains(QChar(0x2026)));

    Ovrana::BaseDelegate base;
    const QString light = paintCell(base, model.index(0, 0), cellOption())->engine.texts.value(0);
    QVERIFY(light.startsWith("aaa") && light.endsWith(QChar(0x2026)));
}

// handled is what editorEvent() returns: true ends the event there, false leaves it to the view.
// The remark boxes sent with 272 are steps of 26 from the cell's left edge, at 36, 62 and 88, and
// start at the cell's top; they are not the painted boxes of cellLayout. For example, offset 55 is
// x = 65, which lies in 62 to 85.
void TestLibraryDelegates::mouseHandling_data()
{
    QTest::addColumn<int>("kind"); // 0 move, 1 left press, 2 right press, 3 double click
    QTest::addColumn<QPoint>("offset"); // from the cell's top-left corner
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<int>("annotation");
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("fileState");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("handled");

    const int none = Qt::NoModifier;
    QTest::newRow("move on type icon") << 0 << QPoint(5, 8) << none << false << 4 << 0 << 1
                                       << QStringList{"271=12,24,24,24"} << true;
    QTest::newRow("move on text remark") << 0 << QPoint(30, 5) << none << false << 1 << 0 << 1
                                         << QStringList{"272=36,20,24,24", "259=1"} << true;
    QTest::newRow("move on voice remark") << 0 << QPoint(30, 5) << none << false << 2 << 0 << 1
                                          << QStringList{"272=36,20,24,24", "259=2"} << true;
    QTest::newRow("move on first of both, referenced") << 0 << QPoint(55, 5) << none << true << 3 << 0 << 1
                                                       << QStringList{"272=62,20,24,24", "259=1"} << true;
    QTest::newRow("move on second of both, referenced") << 0 << QPoint(80, 5) << none << true << 3 << 0 << 1
                                                        << QStringList{"272=88,20,24,24", "259=2"} << true;
    QTest::newRow("move on the thumbnail") << 0 << QPoint(90, 80) << none << false << 3 << 0 << 1 << QStringList()
                                           << false;
    // The corner press is handled but writes nothing. Its trace is a debug message, which the test
    // below expects.
    QTest::newRow("press the corner") << 1 << QPoint(1, 1) << none << false << 4 << 0 << 1 << QStringList() << true;
    QTest::newRow("press check box, unchecked") << 1 << QPoint(160, 10) << none << false << 4 << 0 << 1
                                                << QStringList{"10=2"} << true;
    QTest::newRow("press check box, checked") << 1 << QPoint(160, 10) << none << false << 4 << 2 << 1
                                              << QStringList{"10=0"} << true;
    // A plain press sends 262 with Qt::Checked even though the picture is checked already. It does
    // not touch the check state role; the Ctrl press in the next row does, and turns 2 into 0.
    QTest::newRow("press thumbnail") << 1 << QPoint(90, 80) << none << false << 4 << 2 << 1
                                     << QStringList{"262=2"} << true;
    QTest::newRow("ctrl press toggles") << 1 << QPoint(90, 80) << int(Qt::ControlModifier) << false << 4 << 2 << 1
                                        << QStringList{"10=0"} << true;
    // With Shift added, Ctrl no longer toggles: the press sends the same command as a plain one.
    QTest::newRow("ctrl+shift press checks only")
        << 1 << QPoint(90, 80) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << 4 << 0 << 1
        << QStringList{"262=2"} << true;
    // Offset 100 is x = 110, still within the second remark's box from 88 to 111, and nothing is
    // sent. In the next row offset 110 is x = 120, past that box, and the press counts as one on
    // the thumbnail.
    QTest::newRow("press beside the icons") << 1 << QPoint(100, 10) << none << true << 3 << 0 << 1 << QStringList()
                                            << false;
    QTest::newRow("press the top strip") << 1 << QPoint(110, 10) << none << true << 3 << 0 << 1
                                         << QStringList{"262=2"} << true;
    QTest::newRow("press the lower strip") << 1 << QPoint(50, 120) << none << false << 4 << 0 << 1
                                           << QStringList{"262=2"} << true;
    // Offset (170, 120) is the point (180, 140), inside the delete box at 163,127. The row does
    // not hover first, so the press works by position alone.
    QTest::newRow("press delete") << 1 << QPoint(170, 120) << none << false << 4 << 0 << 1 << QStringList{"261="}
                                  << true;
    QTest::newRow("press the name") << 1 << QPoint(50, 160) << none << false << 4 << 0 << 1 << QStringList()
                                    << false;
    // A right press checks an unchecked picture but still returns false, so the view goes on to
    // treat the event itself. A picture already checked needs no write.
    QTest::newRow("right press, unchecked") << 2 << QPoint(90, 80) << none << false << 4 << 0 << 1
                                            << QStringList{"262=2"} << false;
    QTest::newRow("right press, checked") << 2 << QPoint(90, 80) << none << false << 4 << 2 << 1 << QStringList()
                                          << false;
    QTest::newRow("double click thumbnail") << 3 << QPoint(90, 80) << none << false << 4 << 0 << 1
                                            << QStringList{"260="} << true;
    // File state 2 makes the delegate swallow the double click, so a view would open no editor.
    // With state 1, in the next row, it returns false, and this is what lets the view start
    // renaming.
    QTest::newRow("double click name, no picture type") << 3 << QPoint(90, 160) << none << false << 4 << 0 << 2
                                                        << QStringList() << true;
    QTest::newRow("double click name opens the editor") << 3 << QPoint(90, 160) << none << false << 4 << 0 << 1
                                                        << QStringList() << false;
}

void TestLibraryDelegates::mouseHandling()
{
    QFETCH(int, kind);
    QFETCH(QPoint, offset);
    QFETCH(int, modifiers);
    QFETCH(bool, reference);
    QFETCH(int, annotation);
    QFETCH(int, check);
    QFETCH(int, fileState);
    QFETCH(QStringList, writes);
    QFETCH(bool, handled);

    SpyModel model;
    model.appendRow(pictureItem("a.jpg", 3, annotation, reference, check, 1));
    model.item(0)->setData(fileState, Ovrana::FileStateRole);
    MaterialDelegate delegate;
    const QPoint pos = cell.topLeft() + offset;
    // Indexed by kind. Left and right press share one event type and differ only in the button
    // chosen below.
    const QEvent::Type types[] = {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonPress,
                                  QEvent::MouseButtonDblClick};
    const Qt::MouseButton button = kind == 0 ? Qt::NoButton : kind == 2 ? Qt::RightButton : Qt::LeftButton;
    QMouseEvent event(types[kind], pos, pos, pos, button, button, Qt::KeyboardModifiers(modifiers));
    // Has to be announced before the event is sent. It also makes the message compulsory: Qt Test
    // fails the row if it does not arrive.
    if (kind == 1 && offset == QPoint(1, 1))
        QTest::ignoreMessage(QtDebugMsg, "topLeft icon");
    // The log was empty up to this call, so the writes compared next all come from this one event.
    QCOMPARE(delegate.editorEvent(&event, &model, cellOption(), model.index(0, 0)), handled);
    QCOMPARE(model.writes, writes);
}

// The delegate remembers the hovered icon between events, so one delegate receives all three
// moves. Entering sends the tip's box, leaving sends 273 once and counts as handled, and a further
// move outside sends nothing and returns false.
void TestLibraryDelegates::leavingAnIconHidesTheTipOnce()
{
    SpyModel model;
    model.appendRow(pictureItem("a.jpg", 3, 1, false, 0, 1));
    MaterialDelegate delegate;
    const auto move = [&](QPoint offset) {
        const QPoint pos = cell.topLeft() + offset;
        QMouseEvent event(QEvent::MouseMove, pos, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        return delegate.editorEvent(&event, &model, cellOption(), model.index(0, 0));
    };
    QVERIFY(move(QPoint(5, 8)));
    // Hovered: the type box is lit.
    QVERIFY(boxTexts(paintCell(delegate, model.index(0, 0), cellOption())->engine.fills).contains("12,24,24,24"));
    QVERIFY(move(QPoint(90, 80)));
    QVERIFY(!move(QPoint(95, 85)));
    QCOMPARE(model.writes, (QStringList{"271=12,24,24,24", "273="}));
    QVERIFY(!boxTexts(paintCell(delegate, model.index(0, 0), cellOption())->engine.fills).contains("12,24,24,24"));
}

// The limit is 64 characters. An empty text is Intermediate, not Invalid, because the user must be
// able to clear the field before typing a new name; it just cannot be accepted as it stands.
void TestLibraryDelegates::renameEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable;
    QTest::newRow("letters and digits") << "Pic01" << ok;
    QTest::newRow("allowed punctuation") << "a b!#$%()-.@^_{}~" << ok;
    QTest::newRow("ideographs") << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87") << ok;
    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << ok;
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << int(QValidator::Invalid);
    QTest::newRow("slash") << "a/b" << int(QValidator::Invalid);
    QTest::newRow("ampersand") << "a&b" << int(QValidator::Invalid);
    QTest::newRow("comma") << "a,b" << int(QValidator::Invalid);
}

// Asks the validator directly, since QLineEdit::setText() does not apply it and would let any text
// through.
void TestLibraryDelegates::renameEditor()
{
    QFETCH(QString, text);
    QFETCH(int, state);

    QStandardItemModel model;
    model.appendRow(pictureItem("a.jpg", 4, 4, false, 0, 1));
    MaterialDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, cellOption(), model.index(0, 0)));
    auto *line = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(line && line->validator());
    int position = 0;
    QCOMPARE(int(line->validator()->validate(text, position)), state);

    // No editor for a picture in the trash.
    model.item(0)->setData(true, Ovrana::InTrashRole);
    // A null result is the refusal: the picture's other data is the same as when the editor was
    // created above.
    QVERIFY(!delegate.createEditor(&parent, cellOption(), model.index(0, 0)));
}

// Runs the whole path of a rename: the delegate leaves the double click on the name unhandled, the
// view opens the editor, and Return writes the text back through the model.
void TestLibraryDelegates::renameThroughAView()
{
    SpyModel model;
    model.appendRow(pictureItem("IMG_0001.thm.jpg", 2, 4, false, 0, 1));
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setMouseTracking(true);
    view.setEditTriggers(QAbstractItemView::DoubleClicked);
    view.setModel(&model);
    MaterialDelegate delegate;
    view.setItemDelegate(&delegate);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QRect rect = view.visualRect(model.index(0, 0));
    QCOMPARE(rect.size(), QSize(180, 168));
    // Ten pixels above the cell's last row is 157 from its top, below the 136 pixels of the
    // thumbnail. On the thumbnail the delegate would take the double click for itself.
    const QPoint onName(rect.left() + 60, rect.bottom() - 10);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    // The view puts its editors under the viewport, so this finds the one just opened.
    auto *line = view.viewport()->findChild<QLineEdit *>();
    QVERIFY(line);
    QCOMPARE(line->text(), QString("IMG_0001"));
    line->setText("renamed");
    QTest::keyClick(line, Qt::Key_Return);
    // Role 2 is Qt::EditRole, and the name is written without a suffix, as the editor showed it.
    // The check waits because the write may come only after control returns to the event loop.
    QTRY_VERIFY(model.writes.contains("2=renamed"));
}

// The tip belongs to the name strip and gives the full name with its suffix, although only "a" is
// painted. Over the picture the event is left unhandled.
void TestLibraryDelegates::tipsAndInvalidIndexes()
{
    QStandardItemModel model;
    model.appendRow(pictureItem("a.jpg", 4, 4, false, 0, 1));
    MaterialDelegate delegate;
    Ovrana::BaseDelegate base;
    QListView view;
    const QPoint onName = cell.topLeft() + QPoint(60, 160);
    const QPoint onPicture = cell.topLeft() + QPoint(60, 60);
    QHelpEvent inside(QEvent::ToolTip, onName, onName);
    QHelpEvent outside(QEvent::ToolTip, onPicture, onPicture);
    QVERIFY(delegate.helpEvent(&inside, &view, cellOption(), model.index(0, 0)));
    QCOMPARE(TesselControl::CToolTip::lastText(), QString("a.jpg"));
    QCOMPARE(TesselControl::CToolTip::lastPos(), onName);
    // Clears the tip so the following calls do not start with one still showing.
    TesselControl::CToolTip::hideTipImmediately();
    QVERIFY(!delegate.helpEvent(&outside, &view, cellOption(), model.index(0, 0)));
    QVERIFY(base.helpEvent(&inside, &view, cellOption(), model.index(0, 0)));
    QVERIFY(!base.helpEvent(&inside, &view, cellOption(), QModelIndex()));

    QMouseEvent press(QEvent::MouseButtonPress, onPicture, onPicture, onPicture, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // For an invalid index the two delegates differ: MaterialDelegate leaves the press unhandled
    // and BaseDelegate reports it as handled.
    QVERIFY(!delegate.editorEvent(&press, &model, cellOption(), QModelIndex()));
    QVERIFY(base.editorEvent(&press, &model, cellOption(), QModelIndex()));
    const auto device = paintCell(delegate, QModelIndex(), cellOption());
    QVERIFY(device->engine.pixmaps.isEmpty() && device->engine.images.isEmpty() && device->engine.texts.isEmpty());
}

// By default BaseDelegate draws the name alone, without its last suffix. It does not drop ".thm"
// for type 2 as MaterialDelegate does, and it leaves out the tag until that is switched on.
void TestLibraryDelegates::baseDelegateOptions()
{
    SpyModel model;
    model.appendRow(pictureItem("IMG_0001.thm.jpg", 2, 4, false, 0, 4));
    Ovrana::BaseDelegate base;
    QCOMPARE(base.sizeHint(cellOption(), model.index(0, 0)), QSize(180, 168));
    auto device = paintCell(base, model.index(0, 0), cellOption());
    QCOMPARE(device->engine.texts, QStringList{"IMG_0001.thm"});
    QVERIFY(device->engine.pixmaps.isEmpty());

    base.setSuffixVisible(true);
    base.setColorTagVisible(true);
    device = paintCell(base, model.index(0, 0), cellOption());
    QCOMPARE(device->engine.texts, QStringList{"IMG_0001.thm.jpg"});
    QCOMPARE(boxTexts(device->engine.pixmaps), QStringList{"12,161,20,20"});

    // Double clicks are swallowed: no command, no editor.
    const QPoint pos = cell.center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, pos, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(base.editorEvent(&dbl, &model, cellOption(), model.index(0, 0)));
    QVERIFY(model.writes.isEmpty());

    // Local-file mode: a file gets the shade and the check box of its selection.
    QTemporaryDir folder;
    // In local-file mode this role carries a path instead of a tag. No a.jpg is created, so of the
    // two paths used here only the folder's own exists as a directory.
    model.item(0)->setData(folder.path() + "/a.jpg", Ovrana::ColorTagRole);
    Ovrana::BaseDelegate local;
    local.setLocalFileMode(true);
    QStyleOptionViewItem selected = cellOption();
    selected.state |= QStyle::State_Selected;
    QCOMPARE(boxTexts(paintCell(local, model.index(0, 0), selected)->engine.pixmaps), QStringList{"163,24,24,24"});
    // A folder shows it only when hovered or selected.
    model.item(0)->setData(folder.path(), Ovrana::ColorTagRole);
    QVERIFY(paintCell(local, model.index(0, 0), cellOption())->engine.pixmaps.isEmpty());
    // The same folder and delegate as in the line before, so the selection alone accounts for the
    // added pixmap.
    QCOMPARE(paintCell(local, model.index(0, 0), selected)->engine.pixmaps.size(), 1);
}

void TestLibraryDelegates::reportCollectionModel()
{
    LibraryFixture files;
    // Declared before the report and the model, so it outlives both.
    auto registry = std::make_unique<Ovrana::MaterialTakedManager>();
    Ovrana::TakedPictureMakers makers;
    // Creates test pictures whose type follows from the path: 2 for "camera", 3 for "offline",
    // otherwise 4. The whole path is searched, so a folder with one of these words in its name
    // would change the type too.
    makers.createForPath = [](const std::string &path) -> Ovrana::TakedMaterial * {
        const QString name = QString::fromStdString(path);
        return new TestPicture(path, name.contains("camera") ? 2 : name.contains("offline") ? 3 : 4);
    };
    registry->setPictureMakers(makers);
    Ovrana::TakedCollection report(-7, "ReportCollection", 0, 0);

    Ovrana::ReportCollectionModel model;
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.setTakedCollection(nullptr));
    // A library collection is not a collection of opened pictures.
    Ovrana::Collection plain(-2, "All", 0, 0, Ovrana::Collection::AllType);
    // The call succeeds but gives no rows, whereas null is refused outright.
    QVERIFY(model.setTakedCollection(&plain));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());

    // Only the first picture gets these real JPEG bytes. The others get plain text, to show what
    // the model does when decoding fails.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG"));
    const QStringList names{"camera.jpg", "offline.jpg", "plain.jpg"};
    const QStringList remarks{"Green", "green", "Red"};
    std::vector<int> takedIds;
    for (int i = 0; i < names.size(); ++i) {
        int takedId = 0;
        QVERIFY(report.addTakedMaterial(takedId, files.writeBytes(names[i], "bytes").toStdString()));
        Ovrana::TakedMaterial *picture = report.getTakedMaterial(takedId);
        picture->setFileName(names[i].toStdString());
        // The first text is the one that decides the tag, and its case matters: "Green" gives 4
        // but "green" gives 1.
        const std::string texts[2] = {remarks[i].toStdString(), "second"};
        picture->setFileRemarkTexts(texts);
        Ovrana::TakedCaptureInfo capture;
        // The model turns this into 2106-01-01 01:01:01, the date that MaterialDelegate shows as
        // "Unknown".
        capture.shootTime = Ovrana::UnknownShootTime;
        picture->setCaptureInfo(capture);
        Ovrana::TakedDataBlock block;
        block.kind = Ovrana::TakedDataBlock::FileBytes;
        const QByteArray bytes = i == 0 ? jpeg : QByteArray("not a picture");
        block.bytes.assign(bytes.begin(), bytes.end());
        picture->setPictureBytes(block);
        takedIds.push_back(takedId);
    }
    QVERIFY(model.setTakedCollection(&report));
    // Checks the model's indexes and signals against Qt's rules and reports a breach as a test
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0), Ovrana::ColorTagRole).toInt(), 4);
    QCOMPARE(model.data(model.index(1), Ovrana::ColorTagRole).toInt(), 1);
    QCOMPARE(model.data(model.index(2), Ovrana::ColorTagRole).toInt(), 2);
    QCOMPARE(model.data(model.index(1), Ovrana::MaterialIdRole).toInt(), takedIds[1]);
    QCOMPARE(model.data(model.index(0), Ovrana::PictureTypeRole).toInt(), 2);
    QCOMPARE(model.data(model.index(2), Ovrana::PictureTypeRole).toInt(), 4);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QString("camera.jpg"));
    // 132 is 128 + 4, Qt::AlignVCenter with Qt::AlignHCenter.
    QCOMPARE(model.data(model.index(0), Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(model.data(model.index(0), Qt::SizeHintRole).toSize(), QSize(80, 100));
    QCOMPARE(model.data(model.index(0), Ovrana::ShootTimeRole).toDateTime(), QDateTime(QDate(2106, 1, 1), QTime(1, 1, 1)));
    QCOMPARE(model.data(model.index(0), Qt::DecorationRole).value<QPixmap>().size(), QSize(32, 24));
    // Undecodable bytes: a null picture, the name still there.
    QVERIFY(model.data(model.index(1), Qt::DecorationRole).value<QPixmap>().isNull());
    QCOMPARE(model.data(model.index(1), Qt::ToolTipRole).toString(), QString("offline.jpg"));
    QVERIFY(!model.data(model.index(0), Ovrana::AnnotationRole).isValid());
    // 49 is 32 + 16 + 1: enabled, checkable by the user and selectable.
    QCOMPARE(int(model.flags(model.index(0))), 49);

    // Null keeps the collection.
    QVERIFY(!model.setTakedCollection(nullptr));
    QCOMPARE(model.rowCount(), 3);

    // The chooser keeps the radiometric pictures that match the search.
    Ovrana::HotpicSelectFilterProxyModel chooser;
    QCOMPARE(chooser.rowCount(), 0);
    chooser.setSourceModel(&model);
    // Types 2 and 3 pass and type 4 does not. Searching for "plain" below therefore finds nothing,
    // though that name is in the source model: a row must pass both tests.
    QCOMPARE(chooser.rowCount(), 2);
    chooser.setFilterFixedString("plain");
    QCOMPARE(chooser.rowCount(), 0);
    chooser.setFilterFixedString("off");
    QCOMPARE(chooser.rowCount(), 1);
    QCOMPARE(chooser.index(0, 0).data().toString(), QString("offline.jpg"));
}

// rows lists the newest first, and emitted holds the row signalled for each input. A new entry
// goes to row 0 and pushes out the oldest beyond three. A known one is left in place and its row
// is signalled: after E, F, G the entry E:/x is at row 2, so the last signal is 2. An empty input
// sends no signal, so three inputs give two numbers.
void TestLibraryDelegates::recentLists_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("three newest stay") << QStringList{"D:\\pics", "E:/x", "F:/y", "G:/z"}
                                       << QStringList{"G:/z", "F:/y", "E:/x"} << QList<int>{0, 0, 0, 0};
    QTest::newRow("known entry stays put") << QStringList{"E:/x", "F:/y", "G:/z", "E:/x"}
                                           << QStringList{"G:/z", "F:/y", "E:/x"} << QList<int>{0, 0, 0, 2};
    QTest::newRow("backslashes are slashes") << QStringList{"D:/pics", "D:\\pics"} << QStringList{"D:/pics"}
                                             << QList<int>{0, 0};
    QTest::newRow("case counts, empty ignored") << QStringList{"sn1", "", "SN1"} << QStringList{"SN1", "sn1"}
                                                << QList<int>{0, 0};
}

// Both models get the same inputs and must give the same results, so serial numbers follow the
// path rules too, slashes included.
void TestLibraryDelegates::recentLists()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, emitted);

    Ovrana::RecordPathModel paths;
    Ovrana::InstrumentSearchModel serials;
    QAbstractItemModelTester tester(&paths, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy pathSpy(&paths, &Ovrana::RecentEntryListModel::signalCurIndexChanged);
    QSignalSpy serialSpy(&serials, &Ovrana::RecentEntryListModel::signalCurIndexChanged);
    for (const QString &input : inputs) {
        paths.onUpdateRecordPath(input);
        serials.onUpdateRecordLoadData(input);
    }
    // The casts give the list one element type, as both models are reached through their common
    // base.
    for (Ovrana::RecentEntryListModel *model : {static_cast<Ovrana::RecentEntryListModel *>(&paths),
                                                static_cast<Ovrana::RecentEntryListModel *>(&serials)}) {
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row).data().toString();
        QCOMPARE(shown, rows);
        QVERIFY(!model->index(0).data(Qt::DecorationRole).isValid());
    }
    for (QSignalSpy *spy : {&pathSpy, &serialSpy}) {
        QList<int> rowsEmitted;
        for (const QList<QVariant> &arguments : *spy)
            rowsEmitted << arguments.at(0).toInt();
        QCOMPARE(rowsEmitted, emitted);
    }
}

// A path that cannot be read still gives a row with its name and a null image. The name is taken
// after the last backslash as well as after a slash.
void TestLibraryDelegates::examplePictures()
{
    LibraryFixture files;
    const QString picture = files.writeJpeg("a.jpg", QSize(40, 30));
    Ovrana::ExamplePicInfoListModel model;
    model.setPaths({"C:\\prog\\ExamplePic\\a.jpg", picture});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QString("a.jpg"));
    QVERIFY(model.index(0).data(Qt::DecorationRole).value<QImage>().isNull());
    QCOMPARE(model.index(1).data(Qt::DecorationRole).value<QImage>().size(), QSize(40, 30));
    QVERIFY(!model.index(1).data(Qt::ToolTipRole).isValid());
    // Rows beyond a shorter list stay.
    model.setPaths({picture});
    // Row 0 now holds the new path, and row 1 still holds the readable picture from the first
    // call. The painting of index(1) below relies on that leftover row.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data().toString(), QString("a.jpg"));

    Ovrana::ExamplePicInfoDelegate delegate;
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0)), QSize(75, 70));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 75, 70);
    option.fontMetrics = QFontMetrics(QApplication::font());
    const auto readable = paintCell(delegate, model.index(1), option);
    // The 40 by 30 picture is given the whole 75 by 46 area, a different shape from its own. The
    // remaining 24 of the 70 pixels are for the name.
    QCOMPARE(boxTexts(readable->engine.images), QStringList{"0,0,75,46"});
    QCOMPARE(readable->engine.texts, QStringList{"a.jpg"});
    model.setPaths({"C:/missing/b.jpg", picture});
    const auto missing = paintCell(delegate, model.index(0), option);
    // A null image is skipped altogether, and the name is still painted.
    QVERIFY(missing->engine.images.isEmpty());
    QCOMPARE(missing->engine.texts, QStringList{"b.jpg"});
}

// Types 1 to 3 pass and type 4 is held back, even when the search text matches its name exactly.
void TestLibraryDelegates::radiometricChooser()
{
    QStandardItemModel source;
    for (int type : {1, 2, 3, 4}) {
        auto *item = new QStandardItem(QString("p%1.jpg").arg(type));
        item->setData(type, Ovrana::PictureTypeRole);
        source.appendRow(item);
    }
    Ovrana::HotpicSelectFilterProxyModel chooser;
    chooser.setSourceModel(&source);
    QStringList shown;
    for (int row = 0; row < chooser.rowCount(); ++row)
        shown << chooser.index(row, 0).data().toString();
    QCOMPARE(shown, (QStringList{"p1.jpg", "p2.jpg", "p3.jpg"}));
    chooser.setFilterFixedString("p4");
    QCOMPARE(chooser.rowCount(), 0);
}

void TestLibraryDelegates::customRolesCountUp()
{
    // Nothing else in this program asked for a custom role before.
    const int first = Ovrana::nextCustomItemRole();
    QCOMPARE(first, 1025);
    // Each call uses up a number, so the calls in this test cannot be reordered or repeated: this
    // one takes first + 1 and the next takes first + 2.
    QCOMPARE(Ovrana::nextCustomItemRole(), first + 1);
    // A local static is initialised once, so a role obtained this way keeps its number however
    // often the function runs.
    static const int named = Ovrana::nextCustomItemRole();
    QCOMPARE(named, first + 2);
}

int main(int argc, char *argv[])
{
    // No application object has been created in main() at this point, so the test class must not
    // gain widgets or pixmaps as members; the tests create theirs inside the slots.
    TestLibraryDelegates test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_delegates.moc"
