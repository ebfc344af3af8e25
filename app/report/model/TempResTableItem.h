#ifndef APP_REPORT_MODEL_TEMPRESTABLEITEM_H
#define APP_REPORT_MODEL_TEMPRESTABLEITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace Ovrana {

// One statistic of a rule as the table lists it.
struct TempResStatEntry
{
    enum Kind { Maximum = 1, Minimum = 2, Average = 3, Centre = 4, Difference = 5 };
    int kind = 0;
    bool available = true;
    bool shown = false;
    float value = 0;
    int condition = 0;
};

// One measurement or temperature-difference rule and the values it lists.
struct TempResRuleEntry
{
    QString name;
    int id = 0;
    int shapeType = 0;
    int kind = 0;
    bool shown = true;
    QMap<int, TempResStatEntry> values;
};

// Table of the measured temperatures of the rules of the linked picture,
// one value per row.
class TempResTableItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::TempResTable };
    static constexpr int Code = ReportItemCode::TempResTable;

    explicit TempResTableItem(QGraphicsItem *parent = nullptr);
    ~TempResTableItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    void onTempUnitChanged(int previous, int current) override;
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // Takes the options afresh from the rules of the linked picture.
    void refreshFromPicture();
    // Rewrites the rows from the options without reading the picture.
    void refill();

    QMap<int, TempResRuleEntry> &ruleColumnOptions() { return m_ruleOptions; }
    QMap<int, TempResRuleEntry> &ruleDisplayOptions() { return m_differenceOptions; }

    // The label of a value kind, translated in the given context.
    static QString valueLabel(int kind, const char *context);

private:
    // A shown flag by rule id and value kind; kind 0 is the rule's own row
    // (point and temperature-difference rules).
    using FlagKey = QPair<int, int>;

    // A number already in the display unit, with its condition symbol and
    // the unit's text.
    static QString valueText(double shown, int condition, int unit);
    // A temperature held in Celsius, in the display unit.
    static double shownTemperature(float celsius, int unit);
    // The rule's maximum minus its minimum as the table shows them.
    static double shownDifference(const TempResRuleEntry &entry, int unit);
    // The flags the user set otherwise than the rules' settings had them.
    void noteChoices();
    // Puts the user's flags back over those the settings gave; drops those
    // of rules the picture no longer has when it answered with its rules.
    void applyChoices(bool rulesRead, bool differencesRead);
    void forgetChoices();

    QMap<int, TempResRuleEntry> m_ruleOptions;
    QMap<int, TempResRuleEntry> m_differenceOptions;
    // The flags as the settings gave them at the last refresh.
    QMap<FlagKey, bool> m_ruleDefaults;
    QMap<int, bool> m_differenceDefaults;
    // What the user chose in the panel; it outlasts every refresh.
    QMap<FlagKey, bool> m_ruleChoices;
    QMap<int, bool> m_differenceChoices;
};

} // namespace Ovrana

#endif
