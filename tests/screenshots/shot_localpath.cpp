// The local path bar over a deep fixture folder, its breadcrumb folding the
// leading folders behind the ellipsis.
#include "ScreenshotRegistry.h"

#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

// Shows the bar alone, 520 pixels wide, and opens a folder four levels below a temporary one.
static ScreenshotRegistration localPathShot("library_local_path_bar", [](int argc, char **argv, const QString &out) {
    QTemporaryDir config;
    // Set before QApplication exists, so settings go to a temporary folder and not to the user's
    // own. `config` is declared before `app` and so outlives it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    app.setStyleSheet(QStringLiteral("QWidget { background: #1B1F26; color: rgba(255,255,255,230); }"
                                     "QComboBox, QLineEdit { background: #20252D; border: 1px solid #20252D; }"));
    QTemporaryDir pictures;
    const QString deep = pictures.path() + QStringLiteral("/Survey 2026/Substation North/Transformer bay 3/Phase B");
    QDir().mkpath(deep);
    Ovrana::LocalFileToolBar bar;
    bar.setUpBar();
    bar.resize(520, 40);
    bar.show();
    // The bar gets its real width before the path opens; the second call lets the new crumbs be
    // laid out.
    QCoreApplication::processEvents();
    bar.openPath(deep);
    QCoreApplication::processEvents();
    return saveWidgetShot(&bar, out) ? 0 : 1;
});
