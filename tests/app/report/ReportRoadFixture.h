#ifndef TESTS_APP_REPORT_REPORTROADFIXTURE_H
#define TESTS_APP_REPORT_REPORTROADFIXTURE_H

// A new user's road to a report in the real main window: a radiometric
// picture dropped onto the analysis tab, handed to the report editor, the
// report exported. Dialogs are answered through the widget layer's hooks.
// Used by the end-to-end test, its screenshots and its benchmark.
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinShowInFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTranslator>
#include <QUrl>

#include <functional>
#include <memory>

namespace reportRoad {

// The camera picture of the fixtures with its whole-picture rule, a point
// and a rectangle: the content page gets a picture and a result table.
inline bool writeCameraPicture(const QString &path)
{
    Ovrana::VexoPictureRecordPtr record = Ovrana::toVexoPictureRecord(irFixtures::cameraRecord());
    return record && Ovrana::writeZerfData(record.get(), path.toStdString());
}

// Runs the event loop until `done` holds or `ms` passed.
inline bool waitUntil(const std::function<bool()> &done, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// How the dialogs of the road are answered, and what they showed.
struct Answers
{
    QString folder;             // export folder
    QString name = QStringLiteral("r");
    bool pdf = true;
    bool openFolder = true;     // clicks "OpenFolder" in the success tip
    int templateDialogs = 0;    // template choices confirmed
    int exportDialogs = 0;
    int successTips = 0;
    int failureTips = 0;
    QStringList successButtons; // button texts of the last success tip
    QString successText;
};

inline QPushButton *buttonWithText(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The answering of the road's dialogs, for a handler of a test's own to
// fall back on.
inline std::function<void(QDialog *)> dialogAnswerer(const std::shared_ptr<Answers> &answers)
{
    return [answers](QDialog *dialog) {
        const QString kind = QString::fromLatin1(dialog->metaObject()->className());
        auto *withBottom = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog);
        if (kind == QLatin1String("Ovrana::ChooseTemplateDialog")) {
            ++answers->templateDialogs;
            // The chooser's own confirm button, else the bottom bar's.
            if (auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmBtn")))
                confirm->click();
            else if (withBottom)
                withBottom->GetConfirmBtn()->click();
            return;
        }
        if (auto *exporter = qobject_cast<Ovrana::ExportDocumentDialog *>(dialog)) {
            ++answers->exportDialogs;
            if (auto *name = exporter->findChild<QLineEdit *>(QStringLiteral("pDocNameLineEdit")))
                name->setText(answers->name);
            if (auto *folder = exporter->findChild<QLineEdit *>(QStringLiteral("pFilePathLineEdit")))
                folder->setText(answers->folder);
            // The format whose file name ends as wanted, whatever its wording.
            auto *format = exporter->findChild<QComboBox *>(QStringLiteral("pFormatComboBox"));
            const QString suffix = answers->pdf ? QStringLiteral(".pdf") : QStringLiteral(".odt");
            for (int row = 0; format && row < format->count(); ++row) {
                format->setCurrentIndex(row);
                if (exporter->filePath().endsWith(suffix))
                    break;
            }
            exporter->GetConfirmBtn()->click();
            return;
        }
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (!tip)
            return;
        if (tip->contentTitle() == Ovrana::ExportReportWidget::tr("Succeeded")) {
            ++answers->successTips;
            answers->successButtons.clear();
            answers->successText = tip->contentText();
            for (QPushButton *button : tip->findChildren<QPushButton *>())
                answers->successButtons << button->text();
            QPushButton *open = buttonWithText(tip, Ovrana::ExportReportWidget::tr("OpenFolder"));
            if (answers->openFolder && open)
                open->click();
            else
                tip->GetConfirmBtn()->click();
            return;
        }
        if (tip->contentTitle() == Ovrana::ExportReportWidget::tr("ExportingFailed"))
            ++answers->failureTips;
        // Anything else (the leave question, overwrite questions) is answered "Yes".
        if (QPushButton *yes = buttonWithText(tip, Ovrana::ExportReportWidget::tr("Yes")))
            yes->click();
        else
            tip->GetConfirmBtn()->click();
    };
}

inline void answerDialogs(const std::shared_ptr<Answers> &answers)
{
    TesselControl::setSuppressedModalHandler(dialogAnswerer(answers));
}

// The main window as the program starts it, shown at a desktop size, once
// its deferred set-up has made the analysis window and the report editor.
inline std::unique_ptr<Ovrana::EditorMainFrame> startMainWindow()
{
    Ovrana::TServer *server = Ovrana::TServer::instance();
    if (!server || !server->createManagers())
        return nullptr;
    auto frame = std::make_unique<Ovrana::EditorMainFrame>();
    frame->init();
    frame->resize(1600, 1000);
    frame->show();
    Ovrana::EditorMainFrame *window = frame.get();
    if (!waitUntil([window] {
            return window->analysisWindow() && window->exportReportWidget()
                   && window->exportReportWidget()->isInitialized();
        }))
        return nullptr;
    // The store lists the seven shipped templates in the background after
    // start-up; a user's first click comes later than that.
    Ovrana::ExportReportWidget *editor = window->exportReportWidget();
    if (!waitUntil([editor] { return editor->templateModel() && editor->templateModel()->rowCount() >= 7; }))
        return nullptr;
    return frame;
}

// The main window of a test that exports and looks at the pages: in
// English as a user reads them, its dialogs answered, exports going to
// `exportFolder` and the file manager left closed.
inline std::unique_ptr<Ovrana::EditorMainFrame> startExportingWindow(QTranslator &english,
                                                                     const std::shared_ptr<Answers> &answers,
                                                                     const QString &exportFolder)
{
    if (!english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        return nullptr;
    QCoreApplication::installTranslator(&english);
    winplatform::setShowInFolderRecorderForTests([](const QString &, const winplatform::ShowInFolderCall &) {});
    answers->folder = exportFolder;
    answers->openFolder = false;
    answerDialogs(answers);
    return startMainWindow();
}

inline Ovrana::WorkAreaWidget *workArea(Ovrana::EditorMainFrame *frame)
{
    return frame->analysisWindow() ? frame->analysisWindow()->workArea() : nullptr;
}

// Drops the files onto the analysis canvas, as from a file manager, and
// waits until each has its card.
inline bool dropIntoAnalysis(Ovrana::EditorMainFrame *frame, const QStringList &paths)
{
    frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    Ovrana::WorkAreaWidget *area = workArea(frame);
    if (!area)
        return false;
    Ovrana::ThumbnailWidget *strip = area->thumbnailWidget();
    const int before = strip->count();
    QWidget *viewport = area->workWidget()->infraredDiagram()->graphicsView()->viewport();
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPoint pos = viewport->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return waitUntil([&] { return strip->count() == before + paths.size() && strip->currentItem(); }, 60000);
}

// Every card of the analysis strip taken off, as its close buttons do.
inline bool emptyStrip(Ovrana::WorkAreaWidget *area)
{
    Ovrana::ThumbnailWidget *strip = area->thumbnailWidget();
    while (strip->count() > 0) {
        const int before = strip->count();
        emit strip->signalWillRemovedItem(strip->currentItem() ? strip->currentItem() : strip->itemAt(0));
        if (!waitUntil([&] { return strip->count() < before; }))
            return false;
    }
    return true;
}

// The page list's entry types, top to bottom.
inline QList<int> entryTypes(Ovrana::ExportReportWidget *editor)
{
    QList<int> types;
    if (Ovrana::EntryContainer *container = editor->entryContainer()) {
        for (Ovrana::EntryItem *entry : container->entryItems())
            types << entry->type();
    }
    return types;
}

// Generation has ended: `pages` entries, no busy overlay over the editor.
inline bool waitForPages(Ovrana::ExportReportWidget *editor, int pages, int ms = 60000)
{
    return waitUntil(
        [&] {
            Ovrana::EntryContainer *container = editor->entryContainer();
            Ovrana::ProgressWidget *progress = editor->progressWidget();
            return container && container->count() == pages && (!progress || !progress->isVisible());
        },
        ms);
}

// The analysis tool bar's report button, as the user clicks it.
inline bool clickReportButton(Ovrana::EditorMainFrame *frame)
{
    if (!frame->analysisWindow())
        return false;
    auto *button = frame->analysisWindow()->toolBar()->findChild<QAbstractButton *>(QStringLiteral("m_pExportReportBtn"));
    if (!button)
        return false;
    button->click();
    return true;
}

// The whole hand-over: the fixture picture written into `folder`, dropped,
// handed to the editor, and its cover, summary, content and appendix pages
// generated.
inline bool openRoadReport(Ovrana::EditorMainFrame *frame, const QString &folder)
{
    const QString picture = folder + QStringLiteral("/substation_T2.jpg");
    return writeCameraPicture(picture) && dropIntoAnalysis(frame, {picture}) && clickReportButton(frame)
           && waitForPages(frame->exportReportWidget(), 4);
}

// Exports the open report as the answers say; true once the success tip
// was shown.
inline bool exportOpenReport(Ovrana::ExportReportWidget *editor, const std::shared_ptr<Answers> &answers, int ms = 120000)
{
    const int before = answers->successTips;
    if (!editor->exportAction())
        return false;
    editor->exportAction()->trigger();
    return waitUntil([&] { return answers->successTips > before || answers->failureTips > 0; }, ms)
           && answers->successTips > before;
}

} // namespace reportRoad

#endif // TESTS_APP_REPORT_REPORTROADFIXTURE_H
