#ifndef TESTS_APP_REPORT_REPORTPICTURECHECK_H
#define TESTS_APP_REPORT_REPORTPICTURECHECK_H

// The report picture against the canvas image it comes from, and the road
// of a new user whose report tests need the preferences: a library named on
// first start, a temperature unit picked in the preferences, a report made
// from the analysis tab and left again.
#include "tests/app/frame/AnalysisTabDriver.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/frame/TabWindow.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/report/model/ReportRuleShapes.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QTest>
#include <QTranslator>

#include <map>
#include <memory>

namespace reportPicture {

// Where the report draws its own rules and their names: every pixel that
// drawing changes on a black and on a white picture, and its neighbours.
inline QImage ruleMask(const QSize &size, const std::map<int, Ovrana::Rule *> &rules)
{
    QImage black(size, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage onBlack = black;
    QImage onWhite = white;
    Ovrana::drawRuleShapes(onBlack, rules);
    Ovrana::drawRuleShapes(onWhite, rules);
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (onBlack.pixel(x, y) == black.pixel(x, y) && onWhite.pixel(x, y) == white.pixel(x, y))
                continue;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (mask.valid(x + dx, y + dy))
                        mask.setPixel(x + dx, y + dy, 255);
                }
            }
        }
    }
    return mask;
}

inline bool samePixel(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct Comparison
{
    int outsideDiffering = 0; // pixels outside the mask unlike the thermal image
    int insideDiffering = 0;  // pixels under the mask unlike the thermal image
    QPoint first{-1, -1};
};

// The report picture against the thermal image it comes from: alike to the
// pixel everywhere but where the report draws its own rules.
inline Comparison compareWithThermal(const QImage &report, const QImage &thermal, const QImage &mask)
{
    Comparison result;
    for (int y = 0; y < thermal.height(); ++y) {
        for (int x = 0; x < thermal.width(); ++x) {
            const bool alike = samePixel(report.pixel(x, y), thermal.pixel(x, y), 1);
            if (mask.constScanLine(y)[x] != 0) {
                result.insideDiffering += alike ? 0 : 1;
            } else if (!alike) {
                if (result.outsideDiffering++ == 0)
                    result.first = QPoint(x, y);
            }
        }
    }
    return result;
}

inline int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += samePixel(a.pixel(x, y), b.pixel(x, y), 1) ? 0 : 1;
    }
    return count;
}

// A first start asks for a library folder, which the preferences need: the
// user names one in `folder` and declines the example pictures.
inline bool createFirstLibrary(Ovrana::EditorMainFrame *frame, const std::shared_ptr<reportRoad::Answers> &answers,
                               const QString &folder)
{
    if (!QTest::qWaitFor([&] { return frame->findChild<Ovrana::CreateMaterialLibDlg *>() != nullptr; }, 10000))
        return false;
    Ovrana::CreateMaterialLibDlg *library = frame->findChild<Ovrana::CreateMaterialLibDlg *>();
    const auto answerer = reportRoad::dialogAnswerer(answers);
    TesselControl::setSuppressedModalHandler([answerer](QDialog *dialog) {
        if (auto *offer = qobject_cast<Ovrana::ExamplePicDownloadDlg *>(dialog))
            offer->GetCancelBtn()->click();
        else
            answerer(dialog);
    });
    QTest::keyClicks(library->ui.NameEdit, QStringLiteral("Site A"));
    library->ui.PathEdit->SetDirectory(folder);
    library->GetConfirmBtn()->click();
    reportRoad::answerDialogs(answers);
    return reportRoad::waitUntil([&] { return frame->findChild<Ovrana::CreateMaterialLibDlg *>() == nullptr; });
}

// The preferences' unit field, as the user picks the unit worded by the
// key `unitKey` from its menu; true once the dialog took it.
inline bool chooseTemperatureUnit(Ovrana::EditorMainFrame *frame, const std::shared_ptr<reportRoad::Answers> &answers,
                                  const char *unitKey)
{
    bool chosen = false;
    const auto answerer = reportRoad::dialogAnswerer(answers);
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *preferences = qobject_cast<Ovrana::PreferencesDialog *>(dialog);
        if (!preferences) {
            answerer(dialog);
            return;
        }
        const int index = preferences->tempUnitComb->findText(Ovrana::PreferencesDialog::tr(unitKey));
        chosen = index >= 0;
        preferences->tempUnitComb->setCurrentIndex(index);
        preferences->GetConfirmBtn()->click();
    });
    auto *tab = qobject_cast<Ovrana::TabWindow *>(frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    if (tab)
        tab->getAction<Ovrana::TabWindow::ConfigMenu>(2)->trigger();
    reportRoad::answerDialogs(answers);
    return tab && chosen;
}

// The main window of a report-picture test, started in English in a fresh
// home with its first library named, and the road's steps on it.
struct PictureRoad
{
    QString folder;
    QTranslator english;
    std::unique_ptr<Ovrana::EditorMainFrame> frame;
    std::shared_ptr<reportRoad::Answers> answers = std::make_shared<reportRoad::Answers>();

    explicit PictureRoad(QString home)
        : folder(std::move(home))
    {
    }

    bool start()
    {
        frame = reportRoad::startExportingWindow(english, answers, folder + QStringLiteral("/exports"));
        return frame && QDir().mkpath(answers->folder)
               && Ovrana::InternationalSetting().setTempUnit(Ovrana::InternationalSetting::Celsius)
               && createFirstLibrary(frame.get(), answers, folder);
    }

    void finish()
    {
        TesselControl::setSuppressedModalHandler({});
        winplatform::setShowInFolderRecorderForTests({});
        frame.reset();
    }

    Ovrana::ExportReportWidget *editor() const { return frame->exportReportWidget(); }
    Ovrana::WorkAreaWidget *area() const { return reportRoad::workArea(frame.get()); }
    Ovrana::DiagramScene *scene() const { return area()->workWidget()->infraredDiagram()->scene(); }

    // The example picture `example` copied to `name`, opened in the
    // analysis tab with a rectangle drawn on it; its thermal image as the
    // canvas shows it, null when a step did not come.
    QImage openWithDrawnRule(const QString &name, const QString &example = QStringLiteral("Coffee_cup.jpg"))
    {
        const QString copy = analysisTab::copyExample(folder, example);
        const QString path = folder + QLatin1Char('/') + name;
        QFile::remove(path);
        if (copy.isEmpty() || !QFile::rename(copy, path))
            return QImage();
        if (!reportRoad::dropIntoAnalysis(frame.get(), {path}))
            return QImage();
        if (!reportRoad::waitUntil([&] { return analysisTab::currentPicture(area()) && scene()->pictureItem(); }))
            return QImage();
        Ovrana::IRTakedMaterial *picture = analysisTab::currentPicture(area());
        const std::size_t rules = picture->rules().size();
        if (!analysisTab::drawRule(area(), frame->analysisWindow()->toolBar(), 7,
                                   {analysisTab::pictureAt(area(), 0.25, 0.3), analysisTab::pictureAt(area(), 0.6, 0.75)})
            || !reportRoad::waitUntil([&] { return picture->rules().size() == rules + 1; }))
            return QImage();
        return scene()->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The report editor left, the strip emptied: where every case starts.
    bool emptyAnalysisTab()
    {
        return (!editor()->isVisible() || leaveReport()) && reportRoad::emptyStrip(area());
    }

    // The analysis tab's Report button; the content page's main cell once
    // the pages are made and have read their picture again from its file
    // (the picture's queued jobs have run), null when they did not come.
    Ovrana::RadiometricCellItem *reportFromAnalysis()
    {
        Ovrana::TakedMaterial *picture = analysisTab::currentPicture(area());
        if (!picture || !reportRoad::clickReportButton(frame.get()) || !reportRoad::waitForPages(editor(), 4)
            || !reportRoad::waitUntil([picture] { return picture->queuedJobCount() == 0; }))
            return nullptr;
        for (Ovrana::EntryItem *entry : editor()->entryContainer()->entryItems()) {
            if (auto *page = qobject_cast<Ovrana::ContentPageItemObj *>(entry->page()))
                return page->mainRadiometricCell();
        }
        return nullptr;
    }

    // The editor's quit, its question answered; back on the analysis tab.
    bool leaveReport()
    {
        QAction *quit = editor()->quitAction();
        if (!quit)
            return false;
        quit->trigger();
        if (!reportRoad::waitUntil([&] { return !editor()->isVisible(); }))
            return false;
        frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
        return true;
    }
};

} // namespace reportPicture

#endif // TESTS_APP_REPORT_REPORTPICTURECHECK_H
