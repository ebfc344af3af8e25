#include "platform/tesselcontrol/CAbstractItemView.h"

#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace TesselControl {

CAbstractItemView::CAbstractItemView(QAbstractItemView *view)
    : m_view(view)
    , m_scrollBarDelegate(new CScrollBarDelegate(view))
{
}

CAbstractItemView::~CAbstractItemView() = default;

CScrollBarDelegate *CAbstractItemView::scrollBarDeleate() const
{
    return m_scrollBarDelegate;
}

void CAbstractItemView::setColumnResizeToContents(int column)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(m_view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(m_view))
        header = table->horizontalHeader();
    if (!header || column < 0)
        return;
    if (column < header->count()) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        return;
    }
    // No such column before the model is set: applied once it exists.
    auto *pending = new QObject(header);
    QObject::connect(header, &QHeaderView::sectionCountChanged, pending, [header, column, pending](int, int count) {
        if (column >= count)
            return;
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        pending->deleteLater();
    });
}

} // namespace TesselControl
