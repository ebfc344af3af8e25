#ifndef APP_REPORT_EDITOR_TOOLBUTTONSMANAGERWIDGET_H
#define APP_REPORT_EDITOR_TOOLBUTTONSMANAGERWIDGET_H

#include <QList>
#include <QMap>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QToolButton;

namespace TesselControl {
class CMenu;
}

namespace Ovrana {

// A row of buttons placed by hand; the ones that do not fit move, from the
// right end, into a menu behind a narrow arrow button and come back in order
// when the row widens. Which ones fit follows from the width alone, decided
// when the row is laid out while shown.
class ToolButtonsManagerWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Spacing = 8;
    static constexpr int OverflowButtonWidth = 16;

    explicit ToolButtonsManagerWidget(QWidget *parent = nullptr);

    // The widget becomes a child of the row; a tool button takes the
    // returned action as its default action. Null for a null widget.
    QAction *addWidget(QWidget *widget);
    void addSeparator();

    // Default actions of the tool buttons in the order they were added.
    QList<QAction *> buttonActions() const;

    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    QList<QWidget *> overflowWidgets() const { return m_overflowWidgets; }
    QToolButton *overflowButton() const { return m_overflowButton; }
    TesselControl::CMenu *overflowMenu() const { return m_overflowMenu; }
    QWidget *menuRow() const { return m_menuRow; }

public slots:
    void onActionChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // How many widgets, from the left, the row holds at this width.
    int rowCountAt(int width) const;
    // Splits the widgets between the row and the menu by the width and
    // places them.
    void layOut(int width, int height);
    void syncMenuRow();
    void updateMenuWidth();

    QList<QWidget *> m_rowWidgets;
    QList<QWidget *> m_overflowWidgets;
    QMap<QAction *, QWidget *> m_actionWidgets;
    QToolButton *m_overflowButton = nullptr;
    TesselControl::CMenu *m_overflowMenu = nullptr;
    QWidget *m_menuRow = nullptr;
    QHBoxLayout *m_menuLayout = nullptr;
};

} // namespace Ovrana

#endif
