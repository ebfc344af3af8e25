#include "platform/tesselcontrol/CBaseDialog.h"

#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/tesselcontrol/StaticTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace TesselControl {

namespace {
StaticTexts s_toolTips(QStringList{QStringLiteral("Close"), QStringLiteral("Minimize"), QStringLiteral("Maximize"),
                                   QStringLiteral("Restore")});
}

CBaseDialog::CBaseDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_frameLayout(new QVBoxLayout(this))
    , m_titleBar(new QWidget(this))
    , m_titleLabel(new QLabel(m_titleBar))
    , m_closeButton(new CIconPushButton(m_titleBar))
    , m_setUpUiWidget(new QWidget(this))
{
    // A band of one pixel around the children, where paintEvent draws the
    // edge: the children's own backgrounds would cover it.
    m_frameLayout->setContentsMargins(1, 1, 1, 1);
    m_frameLayout->setSpacing(0);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(40);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_closeButton->setObjectName(QStringLiteral("closeBtn"));
    m_closeButton->setFixedSize(32, 32);
    m_closeButton->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/close.svg")));
    m_closeButton->setToolTip(s_toolTips.at(0));
    m_closeButton->hide();
    auto *titleRow = new QHBoxLayout(m_titleBar);
    titleRow->setContentsMargins(16, 0, 4, 0);
    titleRow->addWidget(m_titleLabel, 1);
    titleRow->addWidget(m_closeButton);
    m_setUpUiWidget->setObjectName(QStringLiteral("setUpUiWidget"));
    m_frameLayout->addWidget(m_titleBar);
    m_frameLayout->addWidget(m_setUpUiWidget, 1);
    m_titleBar->installEventFilter(this);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CBaseDialog::SetTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString CBaseDialog::Title() const
{
    return m_titleLabel->text();
}

void CBaseDialog::SetCloseBtnVisible(bool visible)
{
    m_closeButton->setVisible(visible);
}

QPushButton *CBaseDialog::GetCloseBtn() const
{
    return m_closeButton;
}

QWidget *CBaseDialog::GetSetUpUiWidget() const
{
    return m_setUpUiWidget;
}

void CBaseDialog::HideTitle()
{
    m_titleBar->hide();
}

void CBaseDialog::SetTitleHeight(int height)
{
    m_titleBar->setFixedHeight(qMax(0, height));
}

void CBaseDialog::SetContentWnd(QWidget *content)
{
    if (content == m_contentWnd)
        return;
    auto *layout = qobject_cast<QVBoxLayout *>(m_setUpUiWidget->layout());
    if (!layout && !m_setUpUiWidget->layout()) {
        layout = new QVBoxLayout(m_setUpUiWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (m_contentWnd && m_setUpUiWidget->layout()) {
        m_setUpUiWidget->layout()->removeWidget(m_contentWnd);
        m_contentWnd->hide();
    }
    m_contentWnd = content;
    if (!content)
        return;
    content->setParent(m_setUpUiWidget);
    m_setUpUiWidget->layout()->addWidget(content);
    content->show();
}

QWidget *CBaseDialog::ContentWnd() const
{
    return m_contentWnd;
}

void CBaseDialog::setBtnSize(const QSize &size)
{
    if (size.isValid())
        m_closeButton->setFixedSize(size);
}

void CBaseDialog::setBtnSize(int width, int height)
{
    setBtnSize(QSize(width, height));
}

int CBaseDialog::exec()
{
    return runModal(this);
}

void CBaseDialog::setToolTipStrings(const QStringList &texts)
{
    s_toolTips.set(texts, "CBaseDialog::setToolTipStrings");
}

QStringList CBaseDialog::toolTipStrings()
{
    return s_toolTips.get();
}

QVBoxLayout *CBaseDialog::frameLayout() const
{
    return m_frameLayout;
}

bool CBaseDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog has no system caption: its title bar moves it.
    if (watched == m_titleBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragOffset = mouse->globalPos() - frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging)
                move(static_cast<QMouseEvent *>(event)->globalPos() - m_dragOffset);
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CBaseDialog::paintEvent(QPaintEvent *event)
{
    // Style sheets fill a dialog's background but draw no border of a
    // dialog on their own; the style draws both when asked here.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}

} // namespace TesselControl
