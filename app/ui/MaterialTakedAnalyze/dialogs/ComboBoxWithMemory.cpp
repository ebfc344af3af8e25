#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxWithMemory.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxSortHelper.h"

#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace Ovrana {

ComboBoxWithMemory::ComboBoxWithMemory(QWidget *parent, const QString &key)
    : QComboBox(parent)
    , m_key(key)
    , m_sortHelper(new ComboBoxSortHelper(this))
{
    // Counts are loaded under the role they are kept and sorted by; loaded
    // under another role they would read as no count and never grow.
    m_sortHelper->setCountRole(CountRole);
    const QList<QStandardItem *> remembered = m_sortHelper->loadItems(key);
    setView(new QListView);
    auto *initial = qobject_cast<QStandardItemModel *>(model());
    for (QStandardItem *item : remembered)
        initial->appendRow(item);

    m_sourceModel = new QStandardItemModel(this);
    m_proxyModel = new QSortFilterProxyModel(this);
    for (int row = 0; row < initial->rowCount(); ++row) {
        QStandardItem *item = initial->takeItem(row, 0);
        if (!item)
            continue;
        if (item->data(KindRole).toInt() == PinnedKind)
            m_sortHelper->setPinnedValue(item->data(Qt::UserRole).toInt(), true);
        m_sourceModel->setItem(row, 0, item);
    }
    m_proxyModel->setSourceModel(m_sourceModel);
    m_proxyModel->setDynamicSortFilter(false);
    m_proxyModel->setSortRole(CountRole);
    m_proxyModel->setFilterRole(Qt::UserRole);
    setModel(m_proxyModel);
    m_sortHelper->attach(this);
}

ComboBoxWithMemory::~ComboBoxWithMemory()
{
    m_sortHelper->setMemoryKey(m_key, true);
    delete m_sortHelper;
}

void ComboBoxWithMemory::addMemoryItem(const QString &text, const QVariant &data, int kind)
{
    auto *item = new QStandardItem(text);
    item->setData(data, Qt::UserRole);
    item->setData(kind, KindRole);
    item->setData(kind == PinnedKind ? ComboBoxSortHelper::PinnedCount : 0, CountRole);
    if (kind == PinnedKind)
        m_sortHelper->setPinnedValue(data.toInt(), true);
    m_sourceModel->appendRow(item);
    // The list shows the pinned entry first from the start, not only after
    // the first choice.
    m_proxyModel->sort(0, Qt::DescendingOrder);
}

} // namespace Ovrana
