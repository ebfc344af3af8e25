#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHCHECKBOX_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHCHECKBOX_H

#include "app/ui/MaterialTakedAnalyze/dialogs/CheckComboItem.h"

#include <QComboBox>
#include <QList>

class QListView;
class QStandardItem;
class QStandardItemModel;

namespace Ovrana {

// A combo box whose drop-down list is a list of check boxes; the list stays
// open while entries are ticked and closes on a click outside it.
class ComboBoxWithCheckBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBoxWithCheckBox(QWidget *parent = nullptr);

    void addCheckItem(const QString &text, bool checked, const QVariant &data);
    void addCheckItems(const QList<CheckComboItem> &items);
    QList<CheckComboItem> checkItems() const;
    QStandardItem *itemAt(int row) const;
    void setItemChecked(int row, bool checked);

    void hidePopup() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onSelectActivated(int index);
    void onMoursePressEdit();

private:
    QStandardItemModel *standardModel() const;
    void toggle(QStandardItem *item);

    QListView *m_listView = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COMBOBOXWITHCHECKBOX_H
