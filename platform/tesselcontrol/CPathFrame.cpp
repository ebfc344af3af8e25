#include "platform/tesselcontrol/CPathFrame.h"

#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/TesselGui.h"

#include <QDir>
#include <QHBoxLayout>

namespace TesselControl {

CPathFrame::CPathFrame(QWidget *parent)
    : QFrame(parent)
    , m_edit(new CLineEdit(this))
    , m_button(new CIconPushButton(this))
{
    m_edit->setObjectName(QStringLiteral("pathSelEdit"));
    m_button->setObjectName(QStringLiteral("pathSelBtn"));
    m_button->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/folder.svg")));
    m_button->setFixedSize(32, 32);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &CPathFrame::onBrowse);
}

void CPathFrame::SetFileMode(QFileDialog::FileMode mode)
{
    m_fileMode = mode;
}

QFileDialog::FileMode CPathFrame::FileMode() const
{
    return m_fileMode;
}

void CPathFrame::SetDirectory(const QString &directory)
{
    m_edit->setText(directory);
}

QString CPathFrame::GetDirectory() const
{
    return m_edit->text();
}

CLineEdit *CPathFrame::GetPathSelEdit() const
{
    return m_edit;
}

QPushButton *CPathFrame::GetPathSelBtn() const
{
    return m_button;
}

void CPathFrame::SetCaption(const QString &caption)
{
    m_caption = caption;
}

void CPathFrame::onBrowse()
{
    const QString chosen = choosePath(this, m_caption, QDir::fromNativeSeparators(m_edit->text()), m_fileMode);
    if (chosen.isEmpty())
        return;
    m_edit->setText(QDir::toNativeSeparators(chosen));
    emit SignalPathSelected(chosen);
}

} // namespace TesselControl
