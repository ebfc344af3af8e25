#ifndef APP_REPORT_EDITOR_RELATEDTEMPRULESELECTWIDGET_H
#define APP_REPORT_EDITOR_RELATEDTEMPRULESELECTWIDGET_H

#include <QVariant>
#include <QWidget>

#include <map>

namespace TesselControl {
class CComboBox;
class CLabel;
}

namespace Ovrana {

class Rule;

// Chooses a rule of the linked picture by name; the entry data is the id.
class RelatedTempRuleSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RelatedTempRuleSelectWidget(QWidget *parent = nullptr);

    // Replaces the entries, in ascending id order, and selects none.
    void setRules(const std::map<int, Rule *> &rules);
    // Selects and emits signalActive.
    void activateIndex(int index);
    void setCurrentIndex(int index);
    int findRule(int ruleId) const;
    QVariant itemData(int index, int role = Qt::UserRole) const;
    TesselControl::CComboBox *comboBox() const { return m_comboBox; }

signals:
    void signalActive(int index);

private:
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CComboBox *m_comboBox = nullptr;
};

} // namespace Ovrana

#endif
