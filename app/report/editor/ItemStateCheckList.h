#ifndef APP_REPORT_EDITOR_ITEMSTATECHECKLIST_H
#define APP_REPORT_EDITOR_ITEMSTATECHECKLIST_H

#include <QMap>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QVBoxLayout;

namespace Ovrana {

// A caption above one check box per table item; the box id is the item key.
// Every toggle is reported, whether a click or setItemStates made it.
class ItemStateCheckList : public QWidget
{
    Q_OBJECT
public:
    // Nothing for an empty map; otherwise each box whose id is a key takes
    // that key's flag.
    void setItemStates(const QMap<int, bool> &states);
    QButtonGroup *buttonGroup() const { return m_group; }
    QAbstractButton *box(int id) const;

signals:
    void signalItemStateChanged(int id, bool state);

protected:
    explicit ItemStateCheckList(QWidget *parent = nullptr);
    QVBoxLayout *boxLayout() const { return m_layout; }
    // Ticks the box, puts it into the group with the id and below the
    // widgets added so far.
    void addBox(QCheckBox *box, int id);

private:
    QVBoxLayout *m_layout = nullptr;
    QButtonGroup *m_group = nullptr;
};

} // namespace Ovrana

#endif
