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
    widget->setParent(this);
    if (auto *button = qobject_cast<QToolButton *>(widget))
        button->setDefaultAction(action);
    else
        connect(action, &QAction::changed, this, &ToolButtonsManagerWidget::onActionChanged);
    appendWidget(widget);
    return action;
}

void ToolButtonsManagerWidget::addSeparator()
{
    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("pSeparator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(1, 32);
    appendWidget(separator);
}

void ToolButtonsManagerWidget::appendWidget(QWidget *widget)
{
    // Once something overflowed, later widgets follow it: the overflow list
    // stays a tail of the order of adding.
    if (!m_overflowWidgets.isEmpty()) {
        m_overflowWidgets.append(widget);
        fillMenuRow();
        return;
    }
    m_rowWidgets.append(widget);
    if (width() >= usedWidth()) {
        pruneMenuRow();
    } else {
        m_rowWidgets.removeLast();
        m_overflowWidgets.append(widget);
        fillMenuRow();
    }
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

int ToolButtonsManagerWidget::usedWidth() const
{
    int used = 0;
    for (QWidget *widget : m_rowWidgets)
        used += widget->width() + Spacing;
    return used;
}

void ToolButtonsManagerWidget::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int oldW = event->oldSize().isValid() ? event->oldSize().width() : -1;
    const int h = event->size().height();
    int used = usedWidth();

    if (w < oldW) {
        if (w - OverflowButtonWidth < used && !m_rowWidgets.isEmpty()) {
            do {
                QWidget *last = m_rowWidgets.takeLast();
                used -= last->width() + Spacing;
                m_overflowWidgets.prepend(last);
            } while (used > w && !m_rowWidgets.isEmpty());
            fillMenuRow();
        }
    } else if (used < w - OverflowButtonWidth) {
        while (!m_overflowWidgets.isEmpty()) {
            QWidget *first = m_overflowWidgets.first();
            if (used + first->width() + Spacing >= w)
                break;
            m_overflowWidgets.removeFirst();
            m_rowWidgets.append(first);
            first->show();
            used += first->width() + Spacing;
        }
        pruneMenuRow();
    }

    if (m_overflowWidgets.isEmpty()) {
        m_overflowButton->hide();
    } else {
        m_overflowButton->show();
        m_overflowButton->resize(OverflowButtonWidth, h);
        m_overflowButton->move(w - OverflowButtonWidth, 0);
    }

    int x = 0;
    for (QWidget *widget : qAsConst(m_rowWidgets)) {
        widget->show();
        widget->move(x, (h - widget->height()) / 2);
        x += widget->width() + Spacing;
    }
    QWidget::resizeEvent(event);
}

void ToolButtonsManagerWidget::fillMenuRow()
{
    if (m_overflowWidgets.isEmpty())
        return;
    for (int i = 0; i < m_overflowWidgets.size(); ++i) {
        QWidget *widget = m_overflowWidgets.at(i);
        if (m_menuLayout->indexOf(widget) == i)
            continue;
        if (m_menuLayout->indexOf(widget) >= 0)
            m_menuLayout->removeWidget(widget);
        widget->setParent(m_menuRow);
        m_menuLayout->insertWidget(i, widget);
        widget->show();
    }
    updateMenuWidth();
}

void ToolButtonsManagerWidget::pruneMenuRow()
{
    if (m_rowWidgets.isEmpty())
        return;
    for (int i = m_menuLayout->count() - 1; i >= 0; --i) {
        QWidget *widget = m_menuLayout->itemAt(i)->widget();
        if (widget && !m_overflowWidgets.contains(widget)) {
            m_menuLayout->removeWidget(widget);
            widget->setParent(this);
        }
    }
    updateMenuWidth();
}

void ToolButtonsManagerWidget::updateMenuWidth()
{
    const QMargins margins = m_menuLayout->contentsMargins();
    int width = m_overflowWidgets.size() * m_menuLayout->spacing() + margins.left() + margins.right();
    for (QWidget *widget : qAsConst(m_overflowWidgets))
        width += widget->width();
    m_overflowMenu->setFixedWidth(width);
}

} // namespace Ovrana
