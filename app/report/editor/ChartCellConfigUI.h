#ifndef APP_REPORT_EDITOR_CHARTCELLCONFIGUI_H
#define APP_REPORT_EDITOR_CHARTCELLCONFIGUI_H

#include "app/report/editor/ConfigUI.h"

#include <QPointer>
#include <QSize>

#include <map>

class QVBoxLayout;

namespace TesselControl {
class CLabel;
}

namespace Ovrana {

class ChartCellItem;
class RadiometricCellItem;
class RelatedPicSelectWidget;
class RelatedTempRuleSelectWidget;
class Rule;
class WidthAndHeightSettingWidget;

// What the curve and the histogram panel share: title, size, the picture
// the chart follows and the rule it shows.
class ChartCellConfigUI : public ConfigUI
{
    Q_OBJECT
public:
    explicit ChartCellConfigUI(ChartCellItem *cell);

    void buildPanel(QWidget *container) override;

    // Null while the panel is not built.
    TesselControl::CLabel *titleLabel() const;
    WidthAndHeightSettingWidget *sizeWidget() const;
    RelatedPicSelectWidget *picSelectWidget() const;
    RelatedTempRuleSelectWidget *ruleSelectWidget() const;

public slots:
    // The cell follows the picture of that selector entry and takes the rule
    // the panel then picks.
    void onRelatePicSelected(int index);
    // The cell shows the rule of that selector entry.
    void onRelateRuleSelected(int index);

protected:
    struct Form
    {
        const char *context;    // object name and translation context
        QSize size;
        const char *titleKey;
        const char *layoutName;
    };
    virtual Form form() const = 0;
    // The panel's chart cell, null when the cell is of another kind.
    virtual ChartCellItem *chartCell() const = 0;
    virtual bool askRules(RadiometricCellItem *picture, std::map<int, Rule *> &rules) const = 0;
    virtual int cellRuleId() const = 0;
    virtual void setCellRuleId(int ruleId) = 0;
    // The rule entry chosen after a new picture.
    virtual int entryAfterPictureChosen() const = 0;
    // Widgets below the rule selector, spacer included; filled from the cell
    // and connected after the shared part.
    virtual void buildExtra(QWidget *container, QVBoxLayout *main) = 0;
    virtual void fillExtra() {}
    virtual void connectExtra() {}

private:
    // Fills the rule selector from the picture; without rules it is
    // emptied and disabled.
    bool fillRules(RadiometricCellItem *picture);

    QPointer<TesselControl::CLabel> m_titleLabel;
    QPointer<WidthAndHeightSettingWidget> m_sizeWidget;
    QPointer<RelatedPicSelectWidget> m_picSelectWidget;
    QPointer<RelatedTempRuleSelectWidget> m_ruleSelectWidget;
};

} // namespace Ovrana

#endif
