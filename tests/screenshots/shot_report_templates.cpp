// The save-as-template dialog over the shipped templates, with the page to
// save as its thumbnail and a new title typed.
#include "ReportTemplateShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/SaveAsTemplateDialog.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CLineEdit.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTranslator>

static ScreenshotRegistration saveAsTemplateShot(
    "report_save_as_template", [](int argc, char **argv, const QString &out) {
        QApplication app(argc, argv);
        QTranslator english;
        if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
            app.installTranslator(&english);
        QTemporaryDir folder;
        auto store = shippedTemplateStore(folder.path());
        // The page being saved: the large radiometric layout's preview.
        const QPixmap page(folder.filePath(QStringLiteral("LargeRadiometric.png")));

        Ovrana::SaveAsTemplateDialog dialog;
        dialog.setTemplateModel(store->templateModel());
        dialog.setThumbnail(page);
        dialog.nameEdit()->setText(QStringLiteral("Switchgear Q3"));
        return saveWidgetShot(&dialog, out) ? 0 : 1;
    });
