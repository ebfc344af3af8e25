// The template chooser over a folder of templates read by the store, and
// the template setting panel beside a content page with its popover.
#include "ReportShotFixtures.h"
#include "ReportTemplateChooserShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateSettingWidget.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTranslator>

namespace {

// The application in English with the shot templates listed by a store.
struct TemplateShotApp
{
    TemplateShotApp(int &argc, char **argv)
        : app(argc, argv)
    {
        if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
            QCoreApplication::installTranslator(&english);
        templates = std::make_unique<ShotTemplateStore>();
    }
    bool ready() const { return templates->ready; }
    Ovrana::ReportTemplateMgr &store() const { return *templates->store; }

    QApplication app;
    QTranslator english;
    std::unique_ptr<ShotTemplateStore> templates;
};

} // namespace

static ScreenshotRegistration chooserShot("report_template_chooser", [](int argc, char **argv, const QString &out) {
    TemplateShotApp shotApp(argc, argv);
    if (!shotApp.ready())
        return 1;
    Ovrana::ReportTemplateMgr &store = shotApp.store();

    Ovrana::ChooseTemplateDialog dialog;
    Ovrana::ReportTemplateInfo choice;
    choice.setCoverName(Ovrana::ReportTemplateMgr::builtinTitle(QStringLiteral("Default")));
    choice.templateName = QStringLiteral("Tank A.2");
    choice.setAskEachTime(false);
    dialog.setModels(store.coverModel(), store.templateModel(), choice);
    dialog.showRememberCheck(true);
    dialog.enableContextMenu(true);
    // The program's dark style, which the item names are drawn for.
    dialog.setStyleSheet(QStringLiteral("QListView{background:#262B33;}"));
    return saveWidgetShot(&dialog, out) ? 0 : 1;
});

// The panel beside the page view it previews; with `withPopover` the
// popover of the replace button instead.
static int templatePanelShot(int argc, char **argv, const QString &out, bool withPopover)
{
    TemplateShotApp shotApp(argc, argv);
    if (!shotApp.ready())
        return 1;
    Ovrana::ReportTemplateMgr &store = shotApp.store();
    const QString title = Ovrana::ReportTemplateMgr::builtinTitle(QStringLiteral("DoubleRadioAndCommon"));

    // The editor's page view and the panel share the scene, as in the editor.
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;} QLabel{color:#DDE1E6;}"));
    auto *row = new QHBoxLayout(&window);
    auto *view = new Ovrana::ReportEditView;
    auto *scene = new Ovrana::ReportScene(view);
    view->setReportScene(scene);
    Ovrana::ContentPageItemObj *page = shotTemplatePage(title);
    view->setPage(page);
    row->addWidget(view, 1);
    auto *panel = new Ovrana::ReportTemplateSettingWidget;
    panel->setTemplateModel(store.templateModel());
    panel->setPreviewScene(scene);
    panel->setCurrentPage(page);
    row->addWidget(panel, 0, Qt::AlignTop);
    window.resize(1260, 820);

    bool saved = false;
    if (withPopover) {
        window.show();
        QCoreApplication::processEvents();
        // Shown, never run: the shot must not wait for a click.
        std::unique_ptr<TesselControl::CPopoverDialog> popover = panel->createTemplatePopover();
        saved = popover && saveWidgetShot(popover.get(), out);
    } else {
        saved = saveWidgetShot(&window, out);
    }
    view->setPage(nullptr);
    delete page;
    return saved ? 0 : 1;
}

static ScreenshotRegistration panelShot("report_template_panel", [](int argc, char **argv, const QString &out) {
    return templatePanelShot(argc, argv, out, false);
});

static ScreenshotRegistration popoverShot("report_template_popover", [](int argc, char **argv, const QString &out) {
    return templatePanelShot(argc, argv, out, true);
});
