// The report editor's unit tool bar as a user meets it: pictures analysed
// first, the report opened from the analysis tab's Report button, the window
// then resized, maximised and restored. At every size each unit button is
// painted inside the row, or reachable through the overflow arrow.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "app/report/editor/ToolBarWidget.h"
#include "app/report/editor/ToolButtonsManagerWidget.h"
#include "platform/tesselcontrol/CMenu.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// The unit buttons of the strip, in the order of adding.
QList<QToolButton *> unitButtons(const ToolButtonsManagerWidget *row)
{
    QList<QToolButton *> buttons;
    for (QWidget *widget : row->rowWidgets() + row->overflowWidgets()) {
        if (auto *button = qobject_cast<QToolButton *>(widget))
            buttons << button;
    }
    return buttons;
}

// Share of the pixels of `area` in the window's picture that differ from
// the row's own background.
double paintedShare(const QImage &shot, const QRect &area, QRgb background)
{
    int painted = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background))
                    + qAbs(qBlue(pixel) - qBlue(background))
                > 24)
                ++painted;
        }
    }
    return area.isEmpty() ? 0.0 : double(painted) / (area.width() * area.height());
}

} // namespace

class ReportUnitToolBarRoadTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportUnitToolBarRoadTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyUnitButtonAfterTheAnalysisTab();
    void everySize_data();
    void everySize();
    void maximisedAndRestored();

private:
    ToolButtonsManagerWidget *row() const { return m_frame->exportReportWidget()->toolBarWidget()->buttonRow(); }
    // Empty when every unit button is painted in the row or sits in the
    // overflow menu behind a painted arrow; else what is wrong.
    QString unreachableButtons() const;
    void resizeFrame(const QSize &size);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
};

void ReportUnitToolBarRoadTest::initTestCase()
{
    reportRoad::answerDialogs(m_answers);
    m_frame = reportRoad::startMainWindow();
    QVERIFY(m_frame);
    resizeFrame(QSize(1366, 768));
}

void ReportUnitToolBarRoadTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void ReportUnitToolBarRoadTest::resizeFrame(const QSize &size)
{
    m_frame->showNormal();
    m_frame->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_COMPARE(m_frame->size(), size);
}

QString ReportUnitToolBarRoadTest::unreachableButtons() const
{
    ToolButtonsManagerWidget *strip = row();
    const QImage shot = m_frame->screen()->grabWindow(m_frame->winId()).toImage();
    const QRect rowArea(strip->mapTo(m_frame.get(), QPoint(0, 0)), strip->size());
    // Left of the first button lies the gap before the row: its background.
    const QPoint gap = rowArea.topLeft() + QPoint(-4, rowArea.height() / 2);
    if (!QRect(QPoint(0, 0), shot.size()).contains(rowArea))
        return QStringLiteral("the row lies outside the window");
    const QRgb background = shot.pixel(gap);
    QStringList wrong;
    for (QToolButton *button : unitButtons(strip)) {
        const QString name = button->defaultAction()->text();
        if (strip->rowWidgets().contains(button)) {
            const QRect area(button->mapTo(m_frame.get(), QPoint(0, 0)), button->size());
            QRect free = rowArea;
            if (strip->overflowButton()->isVisible())
                free.setRight(rowArea.left() + strip->overflowButton()->x() - 1);
            if (!button->isVisible() || area.isEmpty() || !free.contains(area))
                wrong << name + QStringLiteral(" not placed in the row");
            else if (paintedShare(shot, area, background) < 0.05)
                wrong << name + QStringLiteral(" not painted");
            continue;
        }
        // In the overflow menu: behind a painted arrow at the row's end.
        QToolButton *arrow = strip->overflowButton();
        const QRect arrowArea(arrow->mapTo(m_frame.get(), QPoint(0, 0)), arrow->size());
        auto *rowAction = qobject_cast<QWidgetAction *>(arrow->menu() ? arrow->menu()->actions().value(0) : nullptr);
        if (!arrow->isVisible() || !rowArea.contains(arrowArea) || paintedShare(shot, arrowArea, background) < 0.02)
            wrong << name + QStringLiteral(" overflowed, no arrow");
        else if (!rowAction || button->parentWidget() != rowAction->defaultWidget()
                 || rowAction->defaultWidget()->layout()->indexOf(button) < 0)
            wrong << name + QStringLiteral(" not in the overflow menu");
    }
    return wrong.join(QStringLiteral(", "));
}

void ReportUnitToolBarRoadTest::everyUnitButtonAfterTheAnalysisTab()
{
    // The analysis tab is shown and painted before the editor ever is.
    const QStringList pictures{m_folder + QStringLiteral("/a.jpg"), m_folder + QStringLiteral("/b.jpg")};
    for (const QString &picture : pictures)
        QVERIFY(reportRoad::writeCameraPicture(picture));
    QVERIFY(reportRoad::dropIntoAnalysis(m_frame.get(), pictures));
    QVERIFY(!m_frame->exportReportWidget()->isVisible());
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    // Cover, summary, a page per picture, appendix.
    QVERIFY(reportRoad::waitForPages(m_frame->exportReportWidget(), 5));
    QVERIFY(m_frame->exportReportWidget()->isVisible());

    QCOMPARE(unitButtons(row()).size(), 13);
    QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(), QString(), 5000);
    // Wide enough for all: no arrow.
    QVERIFY(row()->overflowWidgets().isEmpty());
}

void ReportUnitToolBarRoadTest::everySize_data()
{
    QTest::addColumn<QList<QSize>>("sizes");

    QTest::newRow("1920x1080") << QList<QSize>{{1920, 1080}};
    QTest::newRow("narrow, then 1366x768") << QList<QSize>{{640, 768}, {1366, 768}};
    QTest::newRow("narrower in steps") << QList<QSize>{{1000, 700}, {760, 700}, {560, 700}, {700, 700}};
    QTest::newRow("narrow to wide at once") << QList<QSize>{{560, 600}, {1920, 1080}};
}

void ReportUnitToolBarRoadTest::everySize()
{
    QFETCH(QList<QSize>, sizes);
    if (!m_frame->exportReportWidget()->isVisible())
        QSKIP("the report did not open");
    for (const QSize &size : sizes) {
        resizeFrame(size);
        QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(), QString(), 5000);
        // The strip holds every unit button from a window of about 900
        // pixels up; narrower ones overflow.
        QCOMPARE(row()->overflowWidgets().isEmpty(), size.width() >= 1000);
    }
    resizeFrame(QSize(1366, 768));
    QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(), QString(), 5000);
    QVERIFY(row()->overflowWidgets().isEmpty());
}

void ReportUnitToolBarRoadTest::maximisedAndRestored()
{
    if (!m_frame->exportReportWidget()->isVisible())
        QSKIP("the report did not open");
    auto *maximise = m_frame->findChild<QPushButton *>(QStringLiteral("pMaxWinBtn"));
    QVERIFY(maximise);
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(maximise, Qt::LeftButton);
        QTRY_VERIFY(m_frame->isMaximized());
        QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(), QString(), 5000);
        QTest::mouseClick(maximise, Qt::LeftButton);
        QTRY_VERIFY(!m_frame->isMaximized());
        QTRY_COMPARE_WITH_TIMEOUT(unreachableButtons(), QString(), 5000);
    }
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        ReportUnitToolBarRoadTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_unit_toolbar_road.moc"
