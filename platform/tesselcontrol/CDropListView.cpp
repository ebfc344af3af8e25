#include "platform/tesselcontrol/CDropListView.h"

#include <QStyledItemDelegate>

namespace TesselControl {

namespace {
// Every row gets the list's item height.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(CDropListView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        hint.setHeight(m_view->itemHeight());
        return hint;
    }

private:
    CDropListView *m_view;
};
} // namespace

CDropListView::CDropListView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("dropListView"));
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

void CDropListView::setItemHeight(int height)
{
    m_itemHeight = qMax(1, height);
    doItemsLayout();
}

int CDropListView::itemHeight() const
{
    return m_itemHeight;
}

QSize CDropListView::viewportSizeHint() const
{
    return QListView::viewportSizeHint();
}

} // namespace TesselControl
