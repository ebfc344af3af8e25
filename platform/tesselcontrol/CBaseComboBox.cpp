#include "platform/tesselcontrol/CBaseComboBox.h"

#include "platform/tesselcontrol/CDropListView.h"
#include "platform/tesselcontrol/CIconPushButton.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace TesselControl {

CBaseComboBox::CBaseComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_listView(new CDropListView(this))
    , m_arrowButton(new CIconPushButton(this))
    , m_clearButton(new CIconPushButton(this))
{
    setView(m_listView);
    m_arrowButton->setObjectName(QStringLiteral("arrowButton"));
    m_arrowButton->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/arrow-down.svg")));
    m_arrowButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/clear.svg")));
    m_clearButton->hide();
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        setCurrentIndex(-1);
        if (lineEdit())
            lineEdit()->clear();
    });
}

void CBaseComboBox::setItemEnable(int index, bool enabled)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (!items || index < 0 || index >= count())
        return;
    if (QStandardItem *item = items->item(index, modelColumn()))
        item->setEnabled(enabled);
}

bool CBaseComboBox::isItemEnabled(int index) const
{
    if (index < 0 || index >= count())
        return false;
    return model()->flags(model()->index(index, modelColumn(), rootModelIndex())).testFlag(Qt::ItemIsEnabled);
}

void CBaseComboBox::setListViewExpand(bool expand, int width)
{
    m_expand = expand;
    m_expandWidth = width;
}

void CBaseComboBox::setModel(QAbstractItemModel *model)
{
    QComboBox::setModel(model);
}

CDropListView *CBaseComboBox::dropListView() const
{
    return m_listView;
}

void CBaseComboBox::setClearEnable(bool enable)
{
    m_clearEnable = enable;
    setAttribute(Qt::WA_Hover, enable);
    if (!enable)
        showClearButton(false);
}

bool CBaseComboBox::clearEnable() const
{
    return m_clearEnable;
}

void CBaseComboBox::setClickComboBoxHide(bool hide)
{
    m_clickHides = hide;
}

bool CBaseComboBox::clickComboBoxHide() const
{
    return m_clickHides;
}

void CBaseComboBox::showPopup()
{
    showListView();
}

void CBaseComboBox::hidePopup()
{
    hideListView();
}

void CBaseComboBox::showListView()
{
    m_listView->setMinimumWidth(m_expand && m_expandWidth > width() ? m_expandWidth : 0);
    QComboBox::showPopup();
    emit signalListViewShown();
}

void CBaseComboBox::hideListView()
{
    QComboBox::hidePopup();
    emit signalListViewHidden();
}

CIconPushButton *CBaseComboBox::arrowButton() const
{
    return m_arrowButton;
}

CIconPushButton *CBaseComboBox::clearButton() const
{
    return m_clearButton;
}

bool CBaseComboBox::event(QEvent *event)
{
    // With clearing allowed, the clear button takes the arrow's place while
    // the mouse is over a combo box that holds a choice.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        showClearButton(m_clearEnable && isEnabled() && currentIndex() >= 0);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        showClearButton(false);
        break;
    default:
        break;
    }
    return QComboBox::event(event);
}

bool CBaseComboBox::eventFilter(QObject *watched, QEvent *event)
{
    return QComboBox::eventFilter(watched, event);
}

void CBaseComboBox::showClearButton(bool show)
{
    m_clearButton->setVisible(show);
    m_arrowButton->setVisible(!show);
}

void CBaseComboBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    placeButtons();
}

void CBaseComboBox::mousePressEvent(QMouseEvent *event)
{
    if (!m_clickHides && m_listView->isVisible()) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void CBaseComboBox::placeButtons()
{
    const int side = qMin(24, height());
    const QRect box(width() - side - 4, (height() - side) / 2, side, side);
    m_arrowButton->setGeometry(box);
    m_clearButton->setGeometry(box);
}

} // namespace TesselControl
