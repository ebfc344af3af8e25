/*
 * Shows the options of a rule-result table as a two-level check tree and writes clicks back into
 * them. setTableItem copies the options into items and stores ids and kinds in their roles;
 * onTempResModelChanged uses those roles to find the option again, updates it and has the table
 * refill. The tree is a snapshot, so setTableItem must be called again after the options change
 * elsewhere. The table is not owned and has to outlive its use here.
 */
#include "app/report/editor/TempResultWidget.h"

#include "app/report/model/TempResTableItem.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CTreeView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QStandardItemModel>

namespace Ovrana {

namespace {

// The caller owns the new item until it is appended to a parent or to the model.
QStandardItem *checkItem(const QString &text, bool checked)
{
    auto *item = new QStandardItem(text);
    item->setCheckable(true);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Unchecked with no checked child, checked with all, partial otherwise.
void deriveCheckState(QStandardItem *parent)
{
    int checked = 0;
    for (int i = 0; i < parent->rowCount(); ++i)
        checked += parent->child(i)->checkState() == Qt::Checked ? 1 : 0;
    // Testing for zero first also leaves a parent without children unchecked; otherwise 0 of 0
    // would count as all. Two checked children of five give the partial state.
    if (checked == 0)
        parent->setCheckState(Qt::Unchecked);
    else if (checked == parent->rowCount())
        parent->setCheckState(Qt::Checked);
    else
        parent->setCheckState(Qt::PartiallyChecked);
}

// The value labels in this widget's own context.
[[maybe_unused]] const char *const valueKeys[] = {
    QT_TRANSLATE_NOOP("TempResultWidget", "TheHighTemperatureUJTTMQCHkZ"),
    QT_TRANSLATE_NOOP("TempResultWidget", "TheLowTemperatureneVDMxkXB"),
    QT_TRANSLATE_NOOP("TempResultWidget", "TheAverageTemperatureLrWRIyq"),
    QT_TRANSLATE_NOOP("TempResultWidget", "TheCenterTemperaturexoAZtzJd"),
    QT_TRANSLATE_NOOP("TempResultWidget", "TemperatureDifference"),
};

} // namespace

TempResultWidget::TempResultWidget(QWidget *parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TempResultWidget"));
    resize(400, 296);
    setStyleSheet(QString());
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // Replaces the margins of 11 set above, just as the separate horizontal spacing replaces the
    // common 6.
    grid->setContentsMargins(0, 0, 0, 0);
    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumSize(0, 20);
    m_label->setMaximumSize(16777215, 20);
    grid->addWidget(m_label, 0, 0);
    m_treeView = new TesselControl::CTreeView(this);
    m_treeView->setObjectName(QStringLiteral("m_pTempResView"));
    grid->addWidget(m_treeView, 1, 0);
    setWindowTitle(QCoreApplication::translate("TempResultWidget", "TempResultWidget"));
    m_label->setText(QCoreApplication::translate("TempResultWidget", "AccordingToItemYQVaqjdvcZ"));
    QMetaObject::connectSlotsByName(this);

    m_treeView->setModel(m_model);
    m_treeView->header()->hide();
    m_treeView->setColumnResizeToContents(0);
    // Listens to clicks rather than to the model's itemChanged, which would also fire for check
    // states set by code.
    connect(m_treeView, &QAbstractItemView::clicked, this, &TempResultWidget::onTempResModelChanged);
}

void TempResultWidget::setTableItem(TempResTableItem *cell)
{
    // Clearing deletes the old items. With a null cell the tree stays empty and the slot ignores
    // clicks.
    m_model->clear();
    m_cell = cell;
    if (!cell)
        return;
    const char *context = "TempResultWidget";
    // The map is walked in ascending key order, and qAsConst keeps the loop from detaching the
    // table's own map.
    for (const TempResRuleEntry &entry : qAsConst(cell->ruleColumnOptions())) {
        // Entries of shape type 2 are left to the second loop, which gathers them under one parent
        // below the other rules.
        if (entry.shapeType == 2)
            continue;
        auto *ruleItem = checkItem(entry.name, false);
        ruleItem->setData(RuleItem, KindRole);
        ruleItem->setData(entry.id, IdRole);
        for (const TempResStatEntry &value : entry.values) {
            auto *child = checkItem(TempResTableItem::valueLabel(value.kind, context), value.shown);
            child->setAutoTristate(true);
            child->setData(value.kind, ValueKindRole);
            ruleItem->appendRow(child);
        }
        // Must follow the loop, since the state is worked out from the children; the unchecked
        // state given at creation is only a start value.
        deriveCheckState(ruleItem);
        m_model->appendRow(ruleItem);
    }
    QStandardItem *points = nullptr;
    for (const TempResRuleEntry &entry : qAsConst(cell->ruleColumnOptions())) {
        if (entry.shapeType != 2)
            continue;
        // The group is created on the first match, so no empty heading appears when there is none.
        if (!points) {
            points = checkItem(tr("SomeRulesBhYEMrrbCy"), false);
            points->setData(PointGroup, KindRole);
        }
        auto *child = checkItem(entry.name, entry.shown);
        child->setData(entry.id, IdRole);
        child->setData(TempResStatEntry::Average, ValueKindRole);
        points->appendRow(child);
    }
    if (points) {
        deriveCheckState(points);
        m_model->appendRow(points);
    }
    QStandardItem *differences = nullptr;
    // This group comes from a different map than the two loops above. Its KindRole later tells the
    // slot which map a child's id belongs to.
    for (const TempResRuleEntry &entry : qAsConst(cell->ruleDisplayOptions())) {
        if (entry.kind != 1)
            continue;
        if (!differences) {
            differences = checkItem(tr("TemperatureDifference"), false);
            differences->setData(DifferenceGroup, KindRole);
        }
        auto *child = checkItem(entry.name, entry.shown);
        child->setData(entry.id, IdRole);
        child->setData(TempResStatEntry::Average, ValueKindRole);
        differences->appendRow(child);
    }
    if (differences) {
        deriveCheckState(differences);
        m_model->appendRow(differences);
    }
    m_treeView->expandAll();
}

void TempResultWidget::onTempResModelChanged(QModelIndex index)
{
    if (!index.isValid() || !m_cell)
        return;
    QStandardItem *item = m_model->itemFromIndex(index);
    if (!item)
        return;
    // A partially checked box counts as set.
    const bool set = item->checkState() != Qt::Unchecked;
    // Both are references into the table, so the writes below change its options directly.
    QMap<int, TempResRuleEntry> &rules = m_cell->ruleColumnOptions();
    QMap<int, TempResRuleEntry> &differences = m_cell->ruleDisplayOptions();
    // An item with a parent stands for a single value or entry; one without is a whole rule or
    // group.
    if (QStandardItem *parent = item->parent()) {
        const int id = item->data(IdRole).toInt();
        switch (parent->data(KindRole).toInt()) {
        case RuleItem: {
            // A value item carries only its kind, and the rule's id sits on the parent. A click on
            // a value of kind 3 under rule 7 thus changes values[3] of rule 7.
            auto rule = rules.find(parent->data(IdRole).toInt());
            const int kind = item->data(ValueKindRole).toInt();
            // Checking contains first keeps operator[] from inserting an empty entry for an
            // unknown key, as in the group cases below.
            if (rule != rules.end() && rule->values.contains(kind))
                rule->values[kind].shown = set;
            break;
        }
        case PointGroup:
            if (rules.contains(id))
                rules[id].shown = set;
            break;
        case DifferenceGroup:
            if (differences.contains(id))
                differences[id].shown = set;
            break;
        default:
            break;
        }
    } else {
        switch (item->data(KindRole).toInt()) {
        case RuleItem: {
            auto rule = rules.find(item->data(IdRole).toInt());
            if (rule != rules.end()) {
                // The rule's own state is written to all its values.
                for (TempResStatEntry &value : rule->values)
                    value.shown = set;
            }
            break;
        }
        case PointGroup:
        case DifferenceGroup: {
            QMap<int, TempResRuleEntry> &map = item->data(KindRole).toInt() == PointGroup ? rules : differences;
            // Unlike a rule, a group copies each child's own check state instead of its own.
            for (int i = 0; i < item->rowCount(); ++i) {
                QStandardItem *child = item->child(i);
                const int id = child->data(IdRole).toInt();
                if (map.contains(id))
                    map[id].shown = child->checkState() != Qt::Unchecked;
            }
            break;
        }
        default:
            break;
        }
    }
    // Comes last, so that the table is refilled from the updated options.
    m_cell->refill();
}

} // namespace Ovrana
