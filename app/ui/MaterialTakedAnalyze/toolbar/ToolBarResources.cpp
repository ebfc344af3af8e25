/*
 * Builds the tool bar's icons from compiled-in pictures whose paths combine a base name with a
 * state suffix. Each icon builder first runs initToolBarResources(), so callers need no set-up of
 * their own before asking for an icon.
 */
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBarResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerToolBarResources()
{
    Q_INIT_RESOURCE(ToolBar);
}

namespace Ovrana {

void initToolBarResources()
{
    static std::once_flag once;
    // Calls from several threads are fine too: one of them registers while the others wait until
    // it has finished.
    std::call_once(once, registerToolBarResources);
}

namespace {
// The two-argument arg() fills both places in one pass: "icon_dot" with "nor" ends in
// "icon_dot_nor.svg", and a percent sign in the name would not be expanded again.
QString picture(const QString &name, const char *state)
{
    return QStringLiteral(":/Editor/ToolBar/Images/ToolBar/%1_%2.svg").arg(name, QLatin1String(state));
}
} // namespace

QIcon toolBarIcon(const QString &name, int side)
{
    initToolBarResources();
    QIcon icon;
    const QSize size(side, side);
    icon.addFile(picture(name, "nor"), size, QIcon::Normal);
    icon.addFile(picture(name, "nor"), size, QIcon::Active);
    icon.addFile(picture(name, "dis"), size, QIcon::Disabled);
    return icon;
}

QIcon toolBarCheckedIcon(const QString &name, int side)
{
    initToolBarResources();
    QIcon icon;
    icon.addFile(picture(name, "sel"), QSize(side, side), QIcon::Normal);
    icon.addFile(picture(name, "dis"), QSize(side, side), QIcon::Disabled);
    return icon;
}

QIcon ellipseToolIcon(bool ellipse)
{
    initToolBarResources();
    const QSize size(32, 32);
    const QString normal = picture(ellipse ? QStringLiteral("icon_alloval2") : QStringLiteral("icon_alloval"), "nor");
    QIcon icon;
    icon.addFile(normal, size, QIcon::Normal);
    icon.addFile(normal, size, QIcon::Active);
    icon.addFile(picture(QStringLiteral("icon_oval"), "dis"), size, QIcon::Disabled);
    return icon;
}

} // namespace Ovrana
