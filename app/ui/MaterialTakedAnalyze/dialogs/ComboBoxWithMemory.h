#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHMEMORY_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHMEMORY_H

#include <QComboBox>
#include <QString>
#include <QVariant>

class QSortFilterProxyModel;
class QStandardItemModel;

namespace Ovrana {

class ComboBoxSortHelper;

// A combo box that lists the entries chosen most often first and remembers
// them, with their counts, from one construction to the next under its key.
class ComboBoxWithMemory : public QComboBox
{
    Q_OBJECT

public:
    enum Role { KindRole = Qt::UserRole + 8, CountRole = Qt::UserRole + 10 };
    enum Kind { OrdinaryKind = 0, PinnedKind = 1 };

    ComboBoxWithMemory(QWidget *parent, const QString &key);
    ~ComboBoxWithMemory() override;

    // Kind 1 pins the entry first.
    void addMemoryItem(const QString &text, const QVariant &data, int kind);

    ComboBoxSortHelper *sortHelper() const { return m_sortHelper; }
    QStandardItemModel *sourceModel() const { return m_sourceModel; }
    QSortFilterProxyModel *proxyModel() const { return m_proxyModel; }

private:
    QString m_key;
    ComboBoxSortHelper *m_sortHelper = nullptr;
    QStandardItemModel *m_sourceModel = nullptr;
    QSortFilterProxyModel *m_proxyModel = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHMEMORY_H
