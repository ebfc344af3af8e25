/*
 * Lets the user choose which rule values are drawn over a picture and where. The setters copy the
 * rules' settings into two table models and keep the rule pointers; edits stay in the models until
 * accept() writes them back through those pointers, so the rules must live until then. The overlay
 * mode is 0 for off, 1 for along the rule and 2 for the upper left corner. The switch, the
 * position box and m_mode all express it, and accept() settles the final value for the getters.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/SetDisplayDialog.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffRuleDisplayDelegate.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffRuleDisplayTableModel.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayDelegate.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayTableModel.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CSwitchControl.h"
#include "platform/tesselcontrol/CTableView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Qt check state of a title to the overlay's option value.
std::int32_t optionOf(int state)
{
    // Checked (2) becomes 1, partly checked (1) becomes 2 and unchecked stays 0, so the two
    // numberings must not be mixed.
    return state == 2 ? 1 : state == 1 ? 2 : 0;
}

} // namespace

SetDisplayDialog::SetDisplayDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_ruleModel(new TempRuleDisplayTableModel(this))
    , m_tempDiffModel(new TempDiffRuleDisplayTableModel(2, this))
{
    // Creates the switch and the tables, so it must run before the connect below and before any
    // setter is called.
    buildForm();
    setFixedSize(674, 435);
    SetTitle(tr("TheSuperpositionOfInvBwYLXkJ"));
    SetCloseBtnVisible(true);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    setBtnLayout(12, 12, 12, 12);
    connect(m_switch, &TesselControl::CSwitchControl::toggled, this, &SetDisplayDialog::onOpenDisplaySwitchBtn);
}

void SetDisplayDialog::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("SetDisplayDialog"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 36, 0, 0);
    column->setSpacing(16);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *openLabel = new TesselControl::CLabel(form);
    openLabel->setObjectName(QStringLiteral("OpenDisplayLabel"));
    openLabel->setFixedSize(177, 24);
    openLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    openLabel->setText(tr("TheSuperpositionOfInvBwYLXkJ"));
    m_switch = new TesselControl::CSwitchControl(form);
    m_switch->setObjectName(QStringLiteral("OpenDisplaySwitch"));
    m_switch->setFixedSize(48, 24);
    top->addWidget(openLabel);
    top->addWidget(m_switch);
    top->addStretch();
    column->addLayout(top);

    auto *frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("frame"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(16);
    auto label = [frame](const char *name, const QString &text, Qt::Alignment vertical) {
        auto *made = new TesselControl::CLabel(frame);
        made->setObjectName(QLatin1String(name));
        made->setFixedWidth(177);
        made->setAlignment(Qt::AlignRight | vertical);
        made->setText(text);
        return made;
    };
    m_positionLabel = label("PositionLabel", tr("Position"), Qt::AlignVCenter);
    m_positionLabel->setFixedHeight(32);
    m_positionComboBox = new TesselControl::CBaseComboBox(frame);
    m_positionComboBox->setObjectName(QStringLiteral("PositionComboBox"));
    m_positionComboBox->setFixedSize(240, 32);
    // The item data is the overlay mode, while the index runs the other way: index 0 is mode 2 and
    // index 1 is mode 1. setDisplayMode() and the switch slot select by index, so reordering these
    // entries means changing them too.
    m_positionComboBox->addItem(tr("TheUpperLeftCorner"), 2);
    m_positionComboBox->addItem(tr("AlongRuleDisplayugxEGOiYoFSQ"), 1);
    grid->addWidget(m_positionLabel, 0, 0);
    grid->addWidget(m_positionComboBox, 0, 1, Qt::AlignLeft);

    m_ruleInfoLabel = label("RuleInfoLabel", tr("RulesOfTheInformation"), Qt::AlignTop);
    m_ruleTable = new TesselControl::CTableView(frame);
    m_ruleTable->setObjectName(QStringLiteral("RuleInfoTableView"));
    // The height is four rows of 36 plus one pixel, one row more than the three rules
    // setRuleDisplay() counts on. The width holds five columns of 86 (430) with two pixels to
    // spare.
    m_ruleTable->setFixedSize(432, 145);
    m_ruleTable->setModel(m_ruleModel);
    m_ruleTable->setItemDelegate(new TempRuleDisplayDelegate(m_ruleTable));
    m_ruleTable->setAlternatingRowColors(false);
    m_ruleTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ruleTable->horizontalHeader()->hide();
    m_ruleTable->verticalHeader()->hide();
    m_ruleTable->verticalHeader()->setDefaultSectionSize(36);
    for (int c = 0; c < 5; ++c)
        m_ruleTable->setColumnWidth(c, 86);
    grid->addWidget(m_ruleInfoLabel, 1, 0);
    grid->addWidget(m_ruleTable, 1, 1, Qt::AlignLeft);

    m_tempDiffLabel = label("TempDiffLabel", QStringLiteral("Delta"), Qt::AlignTop);
    m_tempDiffTable = new TesselControl::CTableView(frame);
    m_tempDiffTable->setObjectName(QStringLiteral("TempDiffRuleInfoTableView"));
    // Two rows of 24 plus one pixel. setTempDiffRuleDisplay() reads this height back when it
    // shrinks the dialog.
    m_tempDiffTable->setFixedSize(432, 49);
    m_tempDiffTable->setModel(m_tempDiffModel);
    m_tempDiffTable->setItemDelegate(new TempDiffRuleDisplayDelegate(m_tempDiffTable));
    m_tempDiffTable->setAlternatingRowColors(false);
    m_tempDiffTable->setNoDataPixmap(QPixmap());
    m_tempDiffTable->horizontalHeader()->hide();
    m_tempDiffTable->verticalHeader()->hide();
    m_tempDiffTable->verticalHeader()->setDefaultSectionSize(24);
    m_tempDiffTable->setColumnWidth(0, 214);
    m_tempDiffTable->setColumnWidth(1, 214);
    grid->addWidget(m_tempDiffLabel, 2, 0);
    grid->addWidget(m_tempDiffTable, 2, 1, Qt::AlignLeft);
    column->addWidget(frame);
    // Takes up what the height reductions free.
    column->addStretch(1);
    SetContentWnd(form);
}

void SetDisplayDialog::showSettings(bool on)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{m_positionLabel, m_positionComboBox, m_ruleInfoLabel,
                                                            m_ruleTable, m_tempDiffTable})
        widget->setVisible(on);
    // Without the second condition, turning the switch on would bring back the label that
    // setTempDiffRuleDisplay() hid for an empty set.
    m_tempDiffLabel->setVisible(on && m_hasTempDiffRules);
}

// Only reads `mode`, although it takes it by non-const reference. A value other than 0, 1 or 2 is
// stored but leaves the widgets as they are.
void SetDisplayDialog::setDisplayMode(int &mode)
{
    m_mode = mode;
    if (mode == 0) {
        m_switch->setToggle(false);
        // An already-off switch reports nothing: hide here too.
        m_mode = 0;
        showSettings(false);
    } else if (mode == 1) {
        m_switch->setToggle(true);
        // Must follow setToggle(): switching on runs onOpenDisplaySwitchBtn(), which selects index
        // 0 and sets m_mode to 2. The index chosen here overrides that, and accept() takes the
        // mode from the box.
        m_positionComboBox->setCurrentIndex(1);
    } else if (mode == 2) {
        m_switch->setToggle(true);
        m_positionComboBox->setCurrentIndex(0);
    }
}

void SetDisplayDialog::setRuleDisplay(std::map<int, Rule *> rules)
{
    if (!m_ruleModel)
        return;
    const int n = int(rules.size());
    if (n < 3) {
        // Removes 36 pixels for each rule short of three. With one rule d is 72, so the dialog
        // goes from 435 to 363 and the table from 145 to 73. The cut is taken from the current
        // height, so a second call with few rules would shrink both again.
        const int d = 36 * (3 - n);
        setFixedHeight(height() - d);
        m_ruleTable->setFixedHeight(m_ruleTable->height() - d);
    }
    // Kept so that accept() can find each rule by the id its row carries.
    m_rules = std::move(rules);
    QList<TempRuleDisplayItem> rows;
    for (const auto &entry : m_rules) {
        if (!entry.second)
            continue;
        const RuleSettings settings = entry.second->getSettings();
        TempRuleDisplayItem row;
        row.name = QString::fromStdString(settings.name);
        row.id = entry.first;
        using S = TempRuleDisplayItem;
        // `applies` says whether a value makes sense for the rule, `shown` whether it is switched
        // on. Centre applies to rule 0 alone, and difference to every type except Rule::Point.
        row.applies[S::Maximum] = row.applies[S::Minimum] = row.applies[S::Average] = 1;
        row.applies[S::Centre] = entry.first == 0 ? 1 : 0;
        row.applies[S::Difference] = entry.second->type() == Rule::Point ? 0 : 1;
        row.shown[S::Maximum] = settings.showMax ? 1 : 0;
        row.shown[S::Minimum] = settings.showMin ? 1 : 0;
        row.shown[S::Average] = settings.showAverage ? 1 : 0;
        // Masked by the id as well, so a showCentre stored on any other rule starts as off in its
        // row.
        row.shown[S::Centre] = entry.first == 0 && settings.showCentre ? 1 : 0;
        row.shown[S::Difference] = settings.showDifference ? 1 : 0;
        rows.append(row);
    }
    m_ruleModel->setItems(rows);
}

void SetDisplayDialog::setTempDiffRuleDisplay(std::map<int, ArithmeticRule *> rules)
{
    if (!m_tempDiffModel)
        return;
    m_tempDiffRules = std::move(rules);
    if (m_tempDiffRules.empty()) {
        m_hasTempDiffRules = false;
        m_tempDiffLabel->hide();
        // The 16 is the grid's vertical spacing above the table: 49 + 16 takes 65 pixels off the
        // dialog. Like the cut in setRuleDisplay(), it is relative to the current height.
        setFixedHeight(height() - (m_tempDiffTable->height() + 16));
        return;
    }
    m_hasTempDiffRules = true;
    // Follows the switch, so this method and setDisplayMode() can be called in either order.
    m_tempDiffLabel->setVisible(m_switch->isToggled());
    QList<TempDiffRuleDisplayItem> cells;
    for (const auto &entry : m_tempDiffRules) {
        if (!entry.second)
            continue;
        const ArithmeticRuleSettings settings = entry.second->getSettings();
        cells.append({QString::fromStdString(settings.name), entry.first, settings.showInOverlay != 0});
    }
    m_tempDiffModel->setItems(cells);
}

// Filled by accept() while the switch is on; until then it holds its initial values.
DisplayOption SetDisplayDialog::getDisplayOption() const
{
    return m_option;
}

// A new choice in the position box reaches m_mode only in accept(), so read it after the dialog
// has been accepted.
int SetDisplayDialog::getDisplayMode() const
{
    return m_mode;
}

// The model is a child of the dialog and is deleted with it.
TempRuleDisplayTableModel *SetDisplayDialog::ruleModel() const
{
    return m_ruleModel;
}

TempDiffRuleDisplayTableModel *SetDisplayDialog::tempDiffModel() const
{
    return m_tempDiffModel;
}

void SetDisplayDialog::onOpenDisplaySwitchBtn(bool on)
{
    showSettings(on);
    if (on) {
        // Switching on always starts at the upper left corner, even if the other position was
        // selected before the switch went off.
        m_mode = 2;
        m_positionComboBox->setCurrentIndex(0);
    } else {
        m_mode = 0;
    }
}

void SetDisplayDialog::accept()
{
    // With the switch off, no rule is written and m_option stays as it was, so the choice of
    // values survives for the next time; the slot has already set m_mode to 0.
    if (m_switch->isToggled()) {
        m_mode = m_positionComboBox->currentData().toInt();
        for (const TempRuleDisplayItem &row : m_ruleModel->items()) {
            // Matched by id and not by row number, because null rules get no row and the positions
            // may differ.
            const auto found = m_rules.find(row.id);
            if (found == m_rules.end() || !found->second)
                continue;
            // Starts from the rule's current settings and replaces just the five display flags, so
            // the name and the other settings are kept.
            RuleSettings settings = found->second->getSettings();
            settings.showMax = row.shown[TempRuleDisplayItem::Maximum];
            settings.showMin = row.shown[TempRuleDisplayItem::Minimum];
            settings.showAverage = row.shown[TempRuleDisplayItem::Average];
            settings.showCentre = row.shown[TempRuleDisplayItem::Centre];
            settings.showDifference = row.shown[TempRuleDisplayItem::Difference];
            found->second->setSettings(settings);
        }
        const QList<QPair<QString, int>> titles = m_ruleModel->titles();
        // Entry 0 is skipped and the five values follow from 1 to 5, so the model must supply at
        // least six titles.
        m_option.maximum = optionOf(titles.at(1).second);
        m_option.minimum = optionOf(titles.at(2).second);
        m_option.average = optionOf(titles.at(3).second);
        m_option.centre = optionOf(titles.at(4).second);
        m_option.difference = optionOf(titles.at(5).second);
        for (const TempDiffRuleDisplayItem &cell : m_tempDiffModel->items()) {
            const auto found = m_tempDiffRules.find(cell.id);
            if (found == m_tempDiffRules.end() || !found->second)
                continue;
            ArithmeticRuleSettings settings = found->second->getSettings();
            // The temperature difference rules are written back the same way, with the overlay
            // flag as the one setting changed.
            settings.showInOverlay = cell.shown ? 1 : 0;
            found->second->setSettings(settings);
        }
    }
    // Comes last so that the mode, the options and the rules are up to date when the dialog
    // reports that it was accepted.
    TesselControl::CBaseDialogWithBottom::accept();
}

} // namespace Ovrana
