/*
 * Declares a strip that owns two fixed buttons and delegates the widgets added later to a separate
 * row between them.
 */
#ifndef APP_REPORT_EDITOR_TOOLBARWIDGET_H
#define APP_REPORT_EDITOR_TOOLBARWIDGET_H

#include <QList>
#include <QWidget>

class QAction;
class QToolButton;

namespace Ovrana {

class ToolButtonsManagerWidget;

// The report editor's strip: Quit, the unit buttons (overflowing into a
// menu when narrow) and Export.
class ToolBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarWidget(QWidget *parent = nullptr);

    QAction *addWidget(QWidget *widget);
    void addSeparator();
    QList<QAction *> buttonActions() const;

    QAction *addToolButton(QToolButton *button);
    // Another name for buttonActions, so the fixed quit and export buttons are not in the list.
    QList<QAction *> toolActions() const { return buttonActions(); }

    // The strip connects neither button itself; a user of the class connects to them through these
    // accessors.
    QToolButton *quitButton() const { return m_quitButton; }
    QToolButton *exportButton() const { return m_exportButton; }
    ToolButtonsManagerWidget *buttonRow() const { return m_buttonRow; }

private:
    // Created once in the constructor as children of the strip, so Qt deletes them with it.
    QToolButton *m_quitButton = nullptr;
    ToolButtonsManagerWidget *m_buttonRow = nullptr;
    QToolButton *m_exportButton = nullptr;
};

} // namespace Ovrana

#endif
