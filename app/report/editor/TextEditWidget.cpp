/*
 * Puts a caption above a multi-line text box and passes the box's text on when the focus leaves
 * it. The constructor builds the form, then sets the edit type and makes the focus-out connection.
 * From there the text travels through onEditFinished to signalEditFinished, which is what an owner
 * connects to.
 */
#include "app/report/editor/TextEditWidget.h"

#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace Ovrana {

TextEditWidget::TextEditWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TextEditWidget"));
    resize(270, 261);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_label, 0, 0);
    m_textEdit = new TesselControl::CFieldTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("pTextEdit"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // setSizePolicy replaces the whole policy, so the box's own height-for-width flag is copied
    // into the new one first.
    policy.setHeightForWidth(m_textEdit->sizePolicy().hasHeightForWidth());
    m_textEdit->setSizePolicy(policy);
    // 16777215 is Qt's limit for a widget's size, so the width stays free and only the height is
    // capped, at 92 pixels.
    m_textEdit->setMaximumSize(16777215, 92);
    grid->addWidget(m_textEdit, 1, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    setWindowTitle(QCoreApplication::translate("TextEditWidget", "TextEditWidget"));
    m_label->setText(QCoreApplication::translate("TextEditWidget", "ContentFPJWQHEQ"));
    QMetaObject::connectSlotsByName(this);
    applyEditType();
    connectFocusOut();
}

void TextEditWidget::connectFocusOut()
{
    // A repeated call adds no second connection, so one loss of focus still gives one
    // signalEditFinished.
    connect(m_textEdit, &TesselControl::CTextEdit::SignalFousOut, this, &TextEditWidget::onEditFinished,
            Qt::UniqueConnection);
}

void TextEditWidget::applyEditType()
{
    m_textEdit->setTextEditType(1);
}

void TextEditWidget::onEditFinished(QString strText)
{
    emit signalEditFinished(strText);
}

void TextEditWidget::setText(const QString &text)
{
    // Plain: a cell text that looks like markup must come back unchanged.
    m_textEdit->setPlainText(text);
}

QString TextEditWidget::text() const
{
    return m_textEdit->toPlainText();
}

} // namespace Ovrana
