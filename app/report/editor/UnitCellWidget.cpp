/*
 * Stacks a title over a one-line editor and reports the editor's text when editing finishes. The
 * signal carries the text alone, so a listener that needs the grid cell reads it from
 * cellPosition(), which must be set beforehand and which this code does not use itself.
 */
#include "app/report/editor/UnitCellWidget.h"

#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ovrana {

UnitCellWidget::UnitCellWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UnitCellWidget"));
    resize(334, 80);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new TesselControl::CLabel(this);
    m_title->setObjectName(QStringLiteral("unitTitle"));
    m_title->setFixedHeight(24);
    layout->addWidget(m_title);
    m_edit = new TesselControl::CLineEdit(this);
    m_edit->setObjectName(QStringLiteral("contentLineEdt"));
    layout->addWidget(m_edit);
    setWindowTitle(QCoreApplication::translate("UnitCellWidget", "UnitCellWidget"));
    m_edit->setPlaceholder(tr("PleaseEnterThe"));
    QMetaObject::connectSlotsByName(this);
    // The lambda reads the text when the signal fires, not when it is connected. Passing this as
    // context ends the connection when the widget is destroyed.
    connect(m_edit, &TesselControl::CLineEdit::SignalEditingFinished, this,
            [this] { emit signalEditFinished(m_edit->text()); });
}

void UnitCellWidget::setText(const QString &text)
{
    m_edit->setText(text);
}

QString UnitCellWidget::text() const
{
    return m_edit->text();
}

void UnitCellWidget::setLabelText(const QString &text)
{
    m_title->setText(text);
}

} // namespace Ovrana
