/*
 * Places added widgets side by side and moves those that do not fit into a menu behind an arrow
 * button. Two lists hold them: the row list followed by the overflow list is the order of adding,
 * and that must hold after each change. Adding, showing and resizing while visible lead to layOut,
 * which splits the joined list by width, has syncMenuRow bring the menu in line, then positions
 * the row.
 */
#include "app/report/editor/ToolButtonsManagerWidget.h"

#include "app/report/editor/ReportEditorResources.h"
#include "platform/tesselcontrol/CMenu.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace Ovrana {

ToolButtonsManagerWidget::ToolButtonsManagerWidget(QWidget *parent)
    : QWidget(parent)
{
    initReportEditorResources();

    m_overflowButton = new QToolButton(this);
    m_overflowButton->setObjectName(QStringLiteral("m_pShowHidenWidgetBtn"));
    m_overflowButton->setFixedWidth(OverflowButtonWidth);
    QIcon arrow;
    arrow.addFile(QStringLiteral(":/Editor/Button/Images/Button/common_angles_right_sm.svg"), QSize(), QIcon::Normal, QIcon::Off);
    m_overflowButton->setIcon(arrow);
    m_overflowButton->setPopupMode(QToolButton::InstantPopup);
    m_overflowButton->hide();

    m_overflowMenu = new TesselControl::CMenu(m_overflowButton);
    // Created without a parent because the widget action takes ownership of it through
    // setDefaultWidget.
    m_menuRow = new QWidget;
    m_menuRow->setObjectName(QStringLiteral("m_pHideWidgetContent"));
    m_menuLayout = new QHBoxLayout(m_menuRow);
    auto *rowAction = new QWidgetAction(m_overflowMenu);
    rowAction->setDefaultWidget(m_menuRow);
    m_overflowMenu->addAction(rowAction);
    m_overflowButton->setMenu(m_overflowMenu);
}

QAction *ToolButtonsManagerWidget::addWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto *action = new QAction(this);
    m_actionWidgets.insert(action, widget);
    // Reparenting hides a widget in Qt; the layOut call below shows it again, in the row or in the
    // menu row.
    widget->setParent(this);
    // The new action is blank and defines the button's text and icon from here on, so the caller
    // sets these on the returned action. Other widgets have no default action, and onActionChanged
    // copies the properties to them instead.
    if (auto *button = qobject_cast<QToolButton *>(widget))
        button->setDefaultAction(action);
    else
        connect(action, &QAction::changed, this, &ToolButtonsManagerWidget::onActionChanged);
    // At the end of the order; the layout decides where it goes.
    m_overflowWidgets.append(widget);
    layOut(width(), height());
    return action;
}

void ToolButtonsManagerWidget::addSeparator()
{
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("pSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(1, 32);
    // A separator takes part in the split like a button, but has no action and so is absent from
    // buttonActions.
    m_overflowWidgets.append(separator);
    layOut(width(), height());
}

QList<QAction *> ToolButtonsManagerWidget::buttonActions() const
{
    QList<QAction *> actions;
    for (const QList<QWidget *> *list : {&m_rowWidgets, &m_overflowWidgets}) {
        for (QWidget *widget : *list) {
            if (auto *button = qobject_cast<QToolButton *>(widget)) {
                if (button->defaultAction())
                    actions.append(button->defaultAction());
            }
        }
    }
    return actions;
}

void ToolButtonsManagerWidget::onActionChanged()
{
    // sender() is null when the slot is called directly; the lookup then finds no widget and the
    // slot returns.
    auto *action = qobject_cast<QAction *>(sender());
    QWidget *widget = m_actionWidgets.value(action);
    if (!widget)
        return;
    widget->setEnabled(action->isEnabled());
    widget->setFont(action->font());
    widget->setStatusTip(action->statusTip());
    widget->setToolTip(action->toolTip());
    widget->setVisible(action->isVisible());
    widget->setWhatsThis(action->whatsThis());
}

int ToolButtonsManagerWidget::rowCountAt(int width) const
{
    const QList<QWidget *> widgets = m_rowWidgets + m_overflowWidgets;
    // Starts one gap below zero because the last widget needs no gap after it. Three widgets 32
    // wide give -8 + 3 * 40 = 112, so a width of 112 holds them all without the arrow.
    int end = -Spacing;
    for (QWidget *widget : widgets)
        end += widget->width() + Spacing;
    if (end <= width)
        return widgets.size();
    // The arrow takes the right end: the widgets that end before it stay.
    const int limit = width - OverflowButtonWidth;
    // With those three widgets and a width of 100, the limit is 84: the first two end at 32 and 72
    // and stay, the third would end at 112, so the count is 2.
    int count = 0;
    for (int x = 0; count < widgets.size() && x + widgets.at(count)->width() <= limit; ++count)
        x += widgets.at(count)->width() + Spacing;
    return count;
}

void ToolButtonsManagerWidget::layOut(int width, int height)
{
    // The joined list is taken before either member is overwritten, so the order of adding
    // survives the new split.
    QList<QWidget *> widgets = m_rowWidgets + m_overflowWidgets;
    const int count = rowCountAt(width);
    m_rowWidgets = widgets.mid(0, count);
    m_overflowWidgets = widgets.mid(count);
    // Runs after the split, which it reads, and before the placing below: widgets it takes out of
    // the menu are hidden by the reparenting and need the show() there.
    syncMenuRow();

    if (m_overflowWidgets.isEmpty()) {
        m_overflowButton->hide();
    } else {
        m_overflowButton->resize(OverflowButtonWidth, height);
        m_overflowButton->move(width - OverflowButtonWidth, 0);
        m_overflowButton->show();
    }
    int x = 0;
    for (QWidget *widget : qAsConst(m_rowWidgets)) {
        // Centres the widget vertically: one 24 high in a row of 32 goes to y = 4.
        widget->move(x, (height - widget->height()) / 2);
        widget->show();
        x += widget->width() + Spacing;
    }
}

void ToolButtonsManagerWidget::resizeEvent(QResizeEvent *event)
{
    // A hidden row is resized, among other times, while its window is
    // rendered (a shadow of a window is painted from its contents): widgets
    // moved back into it then would take the row's passing paint state for
    // good and stay blank. Its showing lays it out.
    if (isVisible())
        layOut(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void ToolButtonsManagerWidget::showEvent(QShowEvent *event)
{
    // Makes up for resizes that resizeEvent skipped while the row was hidden.
    layOut(width(), height());
    QWidget::showEvent(event);
}

void ToolButtonsManagerWidget::syncMenuRow()
{
    // Widgets back in the row leave the menu row; they show once placed.
    for (int i = m_menuLayout->count() - 1; i >= 0; --i) {
        // The loop runs backwards because removing an item shifts the ones after it.
        QWidget *widget = m_menuLayout->itemAt(i)->widget();
        if (widget && !m_overflowWidgets.contains(widget)) {
            m_menuLayout->removeWidget(widget);
            widget->setParent(this);
        }
    }
    for (int i = 0; i < m_overflowWidgets.size(); ++i) {
        QWidget *widget = m_overflowWidgets.at(i);
        // Widgets already in place are left alone. If the menu holds C, D and B overflows too, B
        // is inserted at 0, and C and D are then found at 1 and 2.
        if (m_menuLayout->indexOf(widget) == i)
            continue;
        // Taken out first, so that index i is counted without the widget's old place.
        if (m_menuLayout->indexOf(widget) >= 0)
            m_menuLayout->removeWidget(widget);
        widget->setParent(m_menuRow);
        m_menuLayout->insertWidget(i, widget);
        widget->show();
    }
    updateMenuWidth();
}

void ToolButtonsManagerWidget::updateMenuWidth()
{
    const QMargins margins = m_menuLayout->contentsMargins();
    // Counts one gap per widget: two widgets 32 wide with a spacing of 6 and side margins of 9
    // give 12 + 18 + 64 = 94.
    int width = m_overflowWidgets.size() * m_menuLayout->spacing() + margins.left() + margins.right();
    for (QWidget *widget : qAsConst(m_overflowWidgets))
        width += widget->width();
    m_overflowMenu->setFixedWidth(width);
}

} // namespace Ovrana
