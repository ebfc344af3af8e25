#ifndef APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARRESOURCES_H
#define APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARRESOURCES_H

#include <QIcon>
#include <QString>

namespace Ovrana {

// Registers the tool bar's pictures (":/Editor/ToolBar/Images/ToolBar/..."
// and ":/Editor/Images/common_color.png"); safe to repeat.
void initToolBarResources();

// The tool bar picture `name` ("icon_dot") with "_nor.svg" for the normal and
// active and "_dis.svg" for the disabled mode, at side x side pixels.
QIcon toolBarIcon(const QString &name, int side = 32);
// Its "_sel.svg" picture, the look of a checked tool.
QIcon toolBarCheckedIcon(const QString &name, int side = 32);
// The circle/ellipse button's picture after the circle or the ellipse was
// chosen; disabled it shows the plain oval.
QIcon ellipseToolIcon(bool ellipse);

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARRESOURCES_H
