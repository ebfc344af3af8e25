// The analysis tool bar with a camera picture on show: interval highlight
// with its two bounds, the fused display mode of a picture with a visible
// photo, and the line tool chosen.
#include "ScreenshotRegistry.h"

#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBarFixture.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

// Style sheets write the `::` of a C++ class name as `--`, hence TesselControl--CPrimaryButton.
// The selectors after `#` match object names; if a widget is renamed its rule silently stops
// applying.
const char *darkStyle = "QWidget{background-color:#1E2128; color:#FFFFFF;}"
                        "QPushButton,QToolButton{border:none;background:transparent;}"
                        "QPushButton:checked,QToolButton:checked{background:#2A2F38;border-radius:2px;}"
                        "TesselControl--CPrimaryButton{background:#2F8CFF;border-radius:2px;padding:0 12px;}"
                        "QDoubleSpinBox,QComboBox{background:#2A2F38;border:1px solid #3A404B;min-height:30px;"
                        "padding:0 6px;}"
                        "QFrame#m_pMaxMinLine{background:#8A93A0;}"
                        "QFrame#line,QFrame#line_2,QFrame#line_3,QFrame#line_4{color:#3A404B;}";

// Prepares a picture, shows the bar in a bare window and picks the line tool before saving. Names
// and temperature unit are set first, so that the widgets start from known settings.
int shootToolBar(int argc, char **argv, const QString &out)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    Ovrana::InternationalSetting().setTempUnit(0);
    toolBarFixture::Pictures pictures;
    const int id = pictures.add(toolBarFixture::highlighted(17, 24.5f, 41.0f));
    // The photo is added before the display mode is changed, since the fused mode combines the
    // heat picture with a visible one.
    toolBarFixture::giveVisiblePhoto(pictures.picture(id), true);
    pictures.picture(id)->setDisplayMode(1);

    // Declared before the window, so it is still alive when the bar, a child of the window, is
    // destroyed.
    Ovrana::TabWindow tab;
    QWidget window;
    window.setStyleSheet(QLatin1String(darkStyle));
    auto *bar = new Ovrana::ToolBar(&window);
    bar->initMenuActions(&tab);
    // The window has no layout, so it has to be sized to the bar by hand or the bar could be cut
    // off.
    window.resize(bar->size());
    window.show();
    // Comes before the click because click() does nothing on a disabled button, and the bar needs
    // its picture first.
    bar->onUpdateToolBar(id, 0);
    // The button is looked up by object name; if it is not found, the shot is taken without a
    // chosen tool and still counts as a success.
    if (auto *line = bar->findChild<QAbstractButton *>(QStringLiteral("m_pDrawLineRuleBtn")))
        line->click();
    return saveWidgetShot(&window, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration toolBarShot("toolbar", [](int argc, char **argv, const QString &out) {
    return shootToolBar(argc, argv, out);
});
