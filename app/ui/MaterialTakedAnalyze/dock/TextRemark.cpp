/*
 * Builds a small fixed form, a tool button beside a read-only text field, and switches the field
 * on or off with the remark it is given. The constructor must have run before setRemarkText, which
 * relies on the field it creates.
 */
#include "app/ui/MaterialTakedAnalyze/dock/TextRemark.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ovrana {

TextRemark::TextRemark(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TextRemark"));
    resize(150, 91);
    // Equal to the initial size, so a layout around it cannot stretch the form.
    setMaximumSize(150, 91);
    setWindowTitle(tr("TextRemark"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    widget->setMaximumSize(150, 91);
    auto *grid = new QGridLayout(widget);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    // Created without a parent, like the column below; addLayout hands each over to the layout
    // that contains it.
    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(8, 3, 8, 5);
    auto *column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    m_toolButton = new QToolButton(widget);
    m_toolButton->setObjectName(QStringLiteral("TextRemarkToolButton"));
    m_toolButton->setFixedSize(24, 24);
    m_toolButton->setText(QString());
    column->addWidget(m_toolButton);
    // The expanding spacer takes the spare height and keeps the button at the top.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(column);
    m_textEdit = new QTextEdit(widget);
    m_textEdit->setObjectName(QStringLiteral("TextRemarkEdit"));
    m_textEdit->setStyleSheet(QString());
    m_textEdit->setReadOnly(true);
    row->addWidget(m_textEdit);
    grid->addLayout(row, 0, 0);
    outer->addWidget(widget);
}

void TextRemark::setRemarkText(QString text)
{
    // Hiding leaves the former text in the field, so visibility tells whether there is a remark.
    if (text.isEmpty()) {
        m_textEdit->hide();
        return;
    }
    m_textEdit->setText(text);
    // Needed because an earlier empty remark may have hidden the field.
    m_textEdit->show();
}

} // namespace Ovrana
