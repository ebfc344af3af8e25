/*
 * Draws a bar of four fixed colour bands and lets the user type the thresholds between them. The
 * numbers live in GearManager; the fields only show them. A finished edit travels from the group
 * through onOneGearValueChanged to the manager, whose change signal then refreshes the fields and
 * is passed on as this widget's own signal. Levels and bounds are handed in as degrees Celsius,
 * while the fields work in the manager's current unit.
 */
#include "app/report/editor/TempDiffWarnSettingWidget.h"

#include "app/report/editor/GearGroup.h"
#include "app/report/editor/GearHandle.h"
#include "app/report/editor/GearManager.h"
#include "senv/svc/util/LocaleText.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QPainter>

namespace Ovrana {

namespace {

// The markers start at 4, above the bar that spans 7 to 15, and the fields begin below both at 24.
// HandleSize is used here only to centre a marker on its boundary.
constexpr int BarTop = 7;
constexpr int BarHeight = 8;
constexpr int HandleSize = 16;
constexpr int HandleTop = 4;
constexpr int FieldTop = 24;
constexpr int FieldWidth = 48;
constexpr int FieldHeight = 32;

} // namespace

TempDiffWarnSettingWidget::TempDiffWarnSettingWidget(QWidget *parent)
    : QWidget(parent)
    , m_manager(new GearManager(this))
    , m_bandColors{QColor(0x02, 0xBF, 0x0F), QColor(0x21, 0x96, 0xF3), QColor(0xFF, 0xCC, 0x00),
                   QColor(0xFA, 0x32, 0x39)}
{
    setupUi();
    buildGears();
    // Qt runs these two in the order they were connected, so the fields already show the new
    // numbers when listeners of this widget's signal are called.
    connect(m_manager, &GearManager::signalGearTempChanged, this, &TempDiffWarnSettingWidget::onGearTempChanged);
    connect(m_manager, &GearManager::signalGearTempChanged, this, &TempDiffWarnSettingWidget::signalGearTempChanged);
}

TempDiffWarnSettingWidget::~TempDiffWarnSettingWidget()
{
    // A focused field finishes editing while the children are torn down,
    // after the manager is gone.
    for (GearGroup *group : qAsConst(m_groups))
        disconnect(group, nullptr, this, nullptr);
    // Clearing drops the pointers only; it deletes no group.
    m_groups.clear();
}

void TempDiffWarnSettingWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TempDiffWarnSettingWidget"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("TempDiffWarnSettingWidget", "TempDiffWarnSettingWidget"));
}

void TempDiffWarnSettingWidget::buildGears()
{
    for (int k = 0; k < m_manager->gearCount(); ++k) {
        // Marker k lies between band k and band k + 1, so marker 0 takes the first and second
        // colour.
        auto *handle = new GearHandle(m_bandColors.value(k), m_bandColors.value(k + 1), this);
        handle->setObjectName(QStringLiteral("gearHandle%1").arg(k));
        auto *field = new QDoubleSpinBox(this);
        field->setObjectName(QStringLiteral("gearField%1").arg(k));
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setAlignment(Qt::AlignHCenter);
        // A typed value outside the range is clamped, not thrown away.
        field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        field->setLocale(QLocale());
        field->setFixedSize(FieldWidth, FieldHeight);
        auto *group = new GearGroup(handle, field, this);
        connect(group, &GearGroup::editingFinished, this, &TempDiffWarnSettingWidget::onOneGearValueChanged);
        m_groups.append(group);
        // The group must be in the list by now, because refreshField looks the field up there.
        refreshField(k);
    }
}

// Rereads everything one field shows from the manager; an index without a group is ignored.
void TempDiffWarnSettingWidget::refreshField(int index)
{
    QDoubleSpinBox *field = m_groups.value(index) ? m_groups[index]->field() : nullptr;
    if (!field)
        return;
    const int decimals = m_manager->decimals();
    const double minimum = m_manager->gearMinimum(index);
    const double maximum = m_manager->gearMaximum(index);
    // Decimals and range come before the value because the spin box rounds and clamps on setValue.
    // With an old range of 0 to 10 still in place, a new value of 18 would end up as 10.
    field->setDecimals(decimals);
    field->setRange(minimum, maximum);
    field->setValue(m_manager->gearValue(index));
    field->setToolTip(tr("InputRange%%NPDleOhplGiJyHVw")
                          .arg(localeDoubleText(minimum, 'f', decimals), localeDoubleText(maximum, 'f', decimals)));
}

QList<double> TempDiffWarnSettingWidget::gearTemperatures() const
{
    return m_manager->levelsInCelsius();
}

void TempDiffWarnSettingWidget::setGearTemperatures(const QList<double> &levels, int tempUnit)
{
    // One bad value or an unknown unit spoils the whole list.
    for (double level : levels) {
        if (!m_manager->canHold(level, tempUnit))
            return;
    }
    // An empty list passes the check and reaches setLevels too, but leaves both bounds as they
    // are.
    m_manager->setLevels(levels, tempUnit);
    if (!levels.isEmpty()) {
        m_manager->setLowerBound(levels.first());
        m_manager->setUpperBound(levels.last());
    }
    // Called directly, so the fields are refreshed whether or not the manager signals a change.
    onGearTempChanged();
}

void TempDiffWarnSettingWidget::setTempUnit(int tempUnit)
{
    if (tempUnit == m_manager->tempUnit())
        return;
    m_manager->setTempUnit(tempUnit);
    onGearTempChanged();
}

int TempDiffWarnSettingWidget::decimals() const
{
    return m_manager->decimals();
}

void TempDiffWarnSettingWidget::setDecimals(int decimals)
{
    // Fewer than one decimal is ignored, not raised to one.
    if (decimals < 1)
        return;
    m_manager->setDecimals(decimals);
    onGearTempChanged();
}

void TempDiffWarnSettingWidget::setGearValue(int index, double value)
{
    m_manager->setGearValue(index, value);
}

void TempDiffWarnSettingWidget::setLowerBound(double celsius)
{
    m_manager->setLowerBound(celsius);
}

void TempDiffWarnSettingWidget::setUpperBound(double celsius)
{
    m_manager->setUpperBound(celsius);
}

double TempDiffWarnSettingWidget::lowerBound() const
{
    return m_manager->lowerBound();
}

double TempDiffWarnSettingWidget::upperBound() const
{
    return m_manager->upperBound();
}

int TempDiffWarnSettingWidget::lastLevelIndex() const
{
    return m_manager->lastLevelIndex();
}

GearManager *TempDiffWarnSettingWidget::gearManager() const
{
    return m_manager;
}

QList<GearGroup *> TempDiffWarnSettingWidget::gearGroups() const
{
    return m_groups;
}

void TempDiffWarnSettingWidget::onOneGearValueChanged()
{
    // The edited group is found through sender(), so a direct call finds none, gets -1 and does
    // nothing.
    const int index = m_groups.indexOf(qobject_cast<GearGroup *>(sender()));
    if (index < 0)
        return;
    m_manager->setGearValue(index, m_groups[index]->field()->value());
}

// Goes through each field, not just the edited one, because limits, decimals and unit are all
// reread from the manager.
void TempDiffWarnSettingWidget::onGearTempChanged()
{
    for (int k = 0; k < m_groups.size(); ++k)
        refreshField(k);
}

void TempDiffWarnSettingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    // The bands stay where they are whatever the thresholds.
    const int starts[] = {0, w / 6, w / 2, (w / 6) * 5};
    // At a width of 400 the starts are 0, 66, 200 and 330 and the widths 66, 133, 133 and 66.
    // Integer division shifts edges by a few pixels, and where bands overlap the later one is
    // painted on top.
    const int widths[] = {w / 6, w / 3, w / 3, w / 6};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(m_bandColors.value(i));
        painter.drawRoundedRect(QRect(starts[i], BarTop, widths[i], BarHeight), 4, 4, Qt::AbsoluteSize);
    }
}

void TempDiffWarnSettingWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // These must match the starts of the last three bands in paintEvent. At a width of 400 the
    // first boundary is 66, which puts its marker at 58 and its field at 42.
    const int boundaries[] = {w / 6, w / 2, (w / 6) * 5};
    for (int k = 0; k < m_groups.size() && k < int(sizeof boundaries / sizeof *boundaries); ++k) {
        GearGroup *group = m_groups[k];
        group->handle()->move(boundaries[k] - HandleSize / 2, HandleTop);
        group->handle()->show();
        group->field()->move(boundaries[k] - FieldWidth / 2, FieldTop);
        group->field()->show();
    }
}

} // namespace Ovrana
