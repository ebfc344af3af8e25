/*
 * Counts how often each entry of a combo box is chosen, sorts the box by that count and carries
 * the entries over in a file. The count role has to be set before loadItems and attach, because
 * both use it at once: one to label what it reads, the other to set the model's sort role. From
 * then on each activation raises a count and sorts again. The destructor writes the file, but only
 * if a memory key is set by then and the box still exists.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxSortHelper.h"

#include "platform/atomicfile/AtomicFileWriter.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QtEndian>

namespace Ovrana {

namespace {

// A memory file holds a few short entries; anything this large is not one.
constexpr qint64 MaximumMemoryFileBytes = 4 * 1024 * 1024;

// Stored values of simple types only: a container or picture type in a
// damaged or foreign file could ask for any amount of memory.
bool isPlainVariantType(quint32 type)
{
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

// Looks at the type number before the stream decodes anything, so an unlisted type is refused
// before memory is asked for. The number is the first four bytes of a stored variant, big-endian
// as QDataStream writes by default. Reading it from `bytes` leaves the stream position alone, so
// `in >> value` still starts at the type. With 10 bytes and position 8, 8 + 4 > 10 refuses the
// record.
bool readPlainVariant(QDataStream &in, const QByteArray &bytes, QVariant &value)
{
    const qint64 at = in.device()->pos();
    if (at < 0 || at + 4 > bytes.size())
        return false;
    const quint32 type = qFromBigEndian<quint32>(bytes.constData() + at);
    if (!isPlainVariantType(type))
        return false;
    in >> value;
    return in.status() == QDataStream::Ok;
}

} // namespace

ComboBoxSortHelper::ComboBoxSortHelper(QObject *parent)
    : QObject(parent)
{
}

ComboBoxSortHelper::~ComboBoxSortHelper()
{
    if (!m_memoryFileName.isEmpty())
        saveItems();
}

// The digest is 32 hexadecimal digits for any key, so a key holding "/" or ":" still gives a
// usable file name.
QString ComboBoxSortHelper::memoryFileNameOf(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Md5).toHex());
}

QString ComboBoxSortHelper::memoryFolder()
{
    return QDir::fromNativeSeparators(QStandardPaths::standardLocations(QStandardPaths::ConfigLocation).value(0));
}

void ComboBoxSortHelper::attach(QComboBox *box)
{
    if (!box)
        return;
    m_box = box;
    QAbstractItemModel *model = box->model();
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model))
        proxy->setSortRole(m_countRole);
    else if (auto *items = qobject_cast<QStandardItemModel *>(model))
        items->setSortRole(m_countRole);
    sortBox();
    setActive(true);
}

void ComboBoxSortHelper::setActive(bool on)
{
    // Dropping the old connection first keeps repeated calls from counting one choice twice.
    disconnect(m_counting);
    m_counting = {};
    if (on && m_box)
        m_counting = connect(m_box.data(), QOverload<int>::of(&QComboBox::activated), this, [this] { countChoice(); });
}

// With `set` false the earlier pinned value stays; nothing is unpinned.
void ComboBoxSortHelper::setPinnedValue(int value, bool set)
{
    if (set)
        m_pinnedValue = value;
}

// An empty file name means "do not save": the destructor tests for it.
void ComboBoxSortHelper::setMemoryKey(const QString &key, bool remember)
{
    m_memoryFileName = remember ? memoryFileNameOf(key) : QString();
}

void ComboBoxSortHelper::sortBox()
{
    if (m_box && m_box->model())
        m_box->model()->sort(0, Qt::DescendingOrder);
}

void ComboBoxSortHelper::countChoice()
{
    if (!m_box)
        return;
    const int index = m_box->currentIndex();
    bool isInt = false;
    const int count = m_box->itemData(index, m_countRole).toInt(&isInt);
    // An entry without a numeric count is left alone and never starts counting. Otherwise a count
    // of 3 becomes 4, while the pinned entry is put back to PinnedCount and so stays first in the
    // descending sort.
    if (isInt) {
        const bool pinned = m_box->itemData(index, Qt::UserRole).toInt() == m_pinnedValue;
        m_box->setItemData(index, pinned ? PinnedCount : count + 1, m_countRole);
    }
    sortBox();
}

QList<QStandardItem *> ComboBoxSortHelper::loadItems(const QString &key) const
{
    QList<QStandardItem *> items;
    const QString folder = memoryFolder();
    if (folder.isEmpty())
        return items;
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + memoryFileNameOf(key));
    const qint64 size = QFileInfo(file).isFile() ? file.size() : 0;
    if (size <= 0 || size > MaximumMemoryFileBytes || !file.open(QIODevice::ReadOnly))
        return items;
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    // A damaged or foreign file keeps the entries read whole before the
    // break; the first record that does not fit ends the reading.
    while (!in.atEnd()) {
        QVariant text, data, count;
        if (!readPlainVariant(in, bytes, text) || !readPlainVariant(in, bytes, data)
            || !readPlainVariant(in, bytes, count))
            break;
        if (text.isValid() && text.userType() != QMetaType::QString)
            break;
        // A missing count is accepted and stays missing; a count that is present must convert to
        // int.
        bool isInt = !count.isValid();
        if (!isInt)
            count.toInt(&isInt);
        if (!isInt)
            break;
        auto *item = new QStandardItem;
        item->setData(text, Qt::DisplayRole);
        item->setData(data, Qt::UserRole);
        item->setData(count, m_countRole);
        items.append(item);
    }
    return items;
}

void ComboBoxSortHelper::saveItems()
{
    // While the box itself is being destroyed it is no combo box any more.
    QComboBox *box = qobject_cast<QComboBox *>(m_box.data());
    if (!box || !box->model())
        return;
    QAbstractItemModel *model = box->model();
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(model)) {
        // Goes down to the innermost proxy and clears its filter, so rows hidden by that filter
        // are saved too. Rows are then written in that proxy's order, which loadItems gives back.
        while (auto *inner = qobject_cast<QSortFilterProxyModel *>(proxy->sourceModel()))
            proxy = inner;
        proxy->setFilterRegExp(QRegExp());
        model = proxy;
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            // Text, user data and count must keep this order and number, since loadItems reads
            // three variants per entry.
            out << index.data(Qt::DisplayRole) << index.data(Qt::UserRole) << index.data(m_countRole);
        }
    }
    // An unwritable folder leaves the old memory as it was.
    atomicfile::AtomicFileWriter::writeFile(memoryFolder() + QLatin1Char('/') + m_memoryFileName, bytes);
}

} // namespace Ovrana
