#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXSORTHELPER_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXSORTHELPER_H

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QStandardItem;

namespace Ovrana {

// Orders a combo box's entries by how often each was chosen, keeps one
// pinned entry first and, on destruction, remembers the entries in a file
// of the configuration folder named by the MD5 digest of a key.
class ComboBoxSortHelper : public QObject
{
    Q_OBJECT

public:
    // Count given to the pinned entry; no choosing reaches it.
    static constexpr int PinnedCount = 1061109567;
    static constexpr int DefaultCountRole = 263;

    explicit ComboBoxSortHelper(QObject *parent = nullptr);
    ~ComboBoxSortHelper() override;

    void attach(QComboBox *box);
    void setActive(bool on);
    void setCountRole(int role) { m_countRole = role; }
    int countRole() const { return m_countRole; }
    void setPinnedValue(int value, bool set);
    int pinnedValue() const { return m_pinnedValue; }
    void setMemoryKey(const QString &key, bool remember);
    QString memoryFileName() const { return m_memoryFileName; }

    // The remembered entries of `key`, in file order, as new items (the
    // caller owns them): text, user data and count under the count role.
    QList<QStandardItem *> loadItems(const QString &key) const;

    // File name of a key's memory: lower-case hexadecimal MD5 of its Latin-1
    // bytes; and the folder the memory files live in.
    static QString memoryFileNameOf(const QString &key);
    static QString memoryFolder();

private:
    void countChoice();
    void sortBox();
    void saveItems();

    QPointer<QComboBox> m_box;
    int m_countRole = DefaultCountRole;
    QString m_memoryFileName;
    int m_pinnedValue = -1;
    QMetaObject::Connection m_counting;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXSORTHELPER_H
