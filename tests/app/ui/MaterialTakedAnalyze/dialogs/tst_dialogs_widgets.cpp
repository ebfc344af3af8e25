/*
 * Checks small parts used around the analysis dialogs: the frame ColorItem paints, the unit label
 * inside a line edit, the forwarding of preference signals to the application and the queued
 * delivery of the analysis value types. For the last, TypeSender emits in the main thread and
 * TypeReceiver records what arrives in its own. The application object is a TServer because it is
 * itself the target of the forwarded signals, and it has to exist before any widget is built.
 */
#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ColorItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QtTest>

using namespace Ovrana;

// Receives the analysis value types on its own thread.
class TypeReceiver : public QObject
{
    Q_OBJECT

public:
    PseudoColorMode palette;
    ShowTemp shown;
    TextShowPos position = 0;
    AgcMode agc = AgcAutomatic;
    int calls = 0;

public slots:
    // The types carry their namespace because moc keeps the signature as text, and the
    // string-based connect below has to match it.
    void onValues(Ovrana::PseudoColorMode p, Ovrana::ShowTemp s, Ovrana::TextShowPos t, Ovrana::AgcMode a)
    {
        palette = p;
        shown = s;
        position = t;
        agc = a;
        // Counted after the values are stored, since the test waits for this number before it goes
        // on to look at them.
        ++calls;
    }
};

class TypeSender : public QObject
{
    Q_OBJECT

signals:
    void signalValues(Ovrana::PseudoColorMode p, Ovrana::ShowTemp s, Ovrana::TextShowPos t, Ovrana::AgcMode a);
};

class DialogsWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void swatchFrameForHoverOrSelection_data();
    void swatchFrameForHoverOrSelection();
    void unitLabelWidthFollowsText();
    void preferenceSignalsReachTheApplication();
    void analysisTypesTravelQueued();
};

void DialogsWidgetsTest::swatchFrameForHoverOrSelection_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("selected");
    QTest::newRow("plain") << false << false;
    QTest::newRow("hovered") << true << false;
    QTest::newRow("selected") << false << true;
    QTest::newRow("both") << true << true;
}

void DialogsWidgetsTest::swatchFrameForHoverOrSelection()
{
    QFETCH(bool, hover);
    QFETCH(bool, selected);

    QGraphicsScene scene;
    auto *item = new ColorItem;
    // The scene owns the item from here on and deletes it.
    scene.addItem(item);
    item->setData(ColorItem::ColorDataKey, 0xFFD40000u);
    item->setSelected(selected);
    QCOMPARE(item->size(), QSize(16, 16));
    QCOMPARE(item->boundingRect(), QRectF(0, 0, 16, 16));

    // A 16 by 16 item shifted by 2 covers pixels 2 to 17 of the image, which leaves room for a
    // frame at pixel 1 and an untouched edge at pixel 0.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.translate(2, 2);
        QStyleOptionGraphicsItem option;
        // Hovering is passed in through the style option, as the view would do it, so no mouse
        // event is needed.
        if (hover)
            option.state |= QStyle::State_MouseOver;
        item->paint(&painter, &option);
    }
    QCOMPARE(image.pixel(10, 10), 0xFFD40000u);
    const QRgb frame = (hover || selected) ? 0xFF078DF5u : 0u;
    // One pixel outside the fill, and only there.
    QCOMPARE(image.pixel(1, 1), frame);
    QCOMPARE(image.pixel(1, 10), frame);
    QCOMPARE(image.pixel(0, 0), 0u);
}

void DialogsWidgetsTest::unitLabelWidthFollowsText()
{
    LineEditWithText field;
    QCOMPARE(field.unitLabel()->width(), 10);
    QCOMPARE(field.textMargins(), QMargins(4, 0, 10, 0));
    QCOMPARE(field.unitLabel()->focusPolicy(), Qt::NoFocus);
    const QString unit = temperatureUnitText(0);
    field.setUnitText(unit);
    // The label is 10 pixels wider than its text, which also explains the width of 10 without a
    // unit. The right text margin does not grow with it and stays 10.
    QCOMPARE(field.unitLabel()->width(), QFontMetrics(field.font()).horizontalAdvance(unit) + 10);
    QCOMPARE(field.unitLabel()->text(), unit);
    QCOMPARE(field.textMargins(), QMargins(4, 0, 10, 0));
}

void DialogsWidgetsTest::preferenceSignalsReachTheApplication()
{
    auto *server = qobject_cast<TServer *>(QCoreApplication::instance());
    QVERIFY(server);
    // QSignalSpy keeps arguments as QVariant, so both enum types must be registered before the
    // spies record them.
    qRegisterMetaType<InternationalSetting::TempUnitEnum>("InternationalSetting::TempUnitEnum");
    qRegisterMetaType<InternationalSetting::MetricSystemEnum>("InternationalSetting::MetricSystemEnum");
    PreferencesDialog dialog;
    QSignalSpy temp(server, &TServer::signalTempUnitChanged);
    QSignalSpy dist(server, &TServer::signalDistUnitChanged);
    QSignalSpy folder(&dialog, &PreferencesDialog::signalMagmtPathChaged);
    // The test connects nothing itself: the dialog's construction must have linked its unit
    // signals to the application and its folder signal to signalMagmtPathChaged.
    emit dialog.signalTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
    emit dialog.signalDistUnitChanged(InternationalSetting::Meter, InternationalSetting::Feet);
    emit dialog.signalManagePathChanged(QStringLiteral("/data/library/"));
    QCOMPARE(temp.count(), 1);
    QCOMPARE(temp.at(0).at(0).value<InternationalSetting::TempUnitEnum>(), InternationalSetting::Celsius);
    QCOMPARE(temp.at(0).at(1).value<InternationalSetting::TempUnitEnum>(), InternationalSetting::Fahrenheit);
    QCOMPARE(dist.count(), 1);
    QCOMPARE(dist.at(0).at(1).value<InternationalSetting::MetricSystemEnum>(), InternationalSetting::Feet);
    QCOMPARE(folder.count(), 1);
    QCOMPARE(folder.at(0).at(0).toString(), QStringLiteral("/data/library/"));
}

void DialogsWidgetsTest::analysisTypesTravelQueued()
{
    QThread thread;
    TypeReceiver receiver;
    receiver.moveToThread(&thread);
    thread.start();
    TypeSender sender;
    // String-based, as the work area's connections name the types.
    QVERIFY(connect(&sender, SIGNAL(signalValues(Ovrana::PseudoColorMode, Ovrana::ShowTemp, Ovrana::TextShowPos,
                                                 Ovrana::AgcMode)),
                    &receiver,
                    SLOT(onValues(Ovrana::PseudoColorMode, Ovrana::ShowTemp, Ovrana::TextShowPos, Ovrana::AgcMode)),
                    Qt::QueuedConnection));
    // 80.5 and -3.25 have exact float values, so a difference after the trip would come from the
    // copying.
    emit sender.signalValues(PseudoColorMode{4, 80.5f, -3.25f}, ShowTemp{1, 2, 0, 1, 2}, 3, AgcManual);
    QTRY_COMPARE(receiver.calls, 1);
    // The thread must have ended before the fields are read here and before its QThread object is
    // destroyed, which is fatal while it still runs.
    thread.quit();
    thread.wait();
    QCOMPARE(receiver.palette.pseudoColor, 4);
    QCOMPARE(receiver.palette.maxTemp, 80.5f);
    QCOMPARE(receiver.palette.minTemp, -3.25f);
    QCOMPARE(receiver.shown.minimum, 2);
    QCOMPARE(receiver.shown.centre, 2);
    QCOMPARE(receiver.position, 3);
    QCOMPARE(receiver.agc, AgcManual);
    // The short names need a registration of their own, since the connection above uses the
    // qualified ones.
    for (const char *name : {"PseudoColorMode", "ShowTemp", "TextShowPos", "AgcMode"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

int main(int argc, char *argv[])
{
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    DialogsWidgetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs_widgets.moc"
