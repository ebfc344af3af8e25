#include "platform/tesselcontrol/CComboBox.h"

#include "platform/tesselcontrol/CDropListView.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace TesselControl {

namespace {
// Draws an entry's second text at the right end of its row.
class SecondTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (auto *view = qobject_cast<const CDropListView *>(parent()))
            hint.setHeight(view->itemHeight());
        const QString second = index.data(CComboBox::SecondTextRole).toString();
        if (!second.isEmpty())
            hint.rwidth() += option.fontMetrics.horizontalAdvance(second) + 16;
        return hint;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString second = index.data(CComboBox::SecondTextRole).toString();
        if (second.isEmpty())
            return;
        painter->save();
        QColor color = option.palette.color(QPalette::Text);
        color.setAlpha(150);
        painter->setPen(color);
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, second);
        painter->restore();
    }
};
} // namespace

CComboBox::CComboBox(QWidget *parent)
    : CBaseComboBox(parent)
{
    dropListView()->setItemDelegate(new SecondTextDelegate(dropListView()));
}

void CComboBox::AddItem(const QString &text, const QString &toolTip)
{
    addItem(text);
    if (!toolTip.isEmpty())
        setItemData(count() - 1, toolTip, Qt::ToolTipRole);
}

void CComboBox::AddItem(const QString &text, const QString &secondText, const QVariant &data)
{
    addItem(text, data);
    setItemData(count() - 1, secondText, SecondTextRole);
}

} // namespace TesselControl
