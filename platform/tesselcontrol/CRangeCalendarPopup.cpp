/*
 * Popup with two calendar columns, side 0 for the begin and side 1 for the end, each holding month
 * navigation, a calendar and a time field. The widgets themselves hold the chosen range: setRange
 * writes it into them, and begin and end read it back. The shortcuts only fill in a range; the
 * confirm button checks it, then either shows an error and stays open or emits rangeConfirmed and
 * hides.
 */
#include "platform/tesselcontrol/CRangeCalendarPopup.h"

#include "platform/tesselcontrol/CBeginEndCalendarWidget.h"
#include "platform/tesselcontrol/CCalendarTimeWidget.h"
#include "platform/tesselcontrol/CCalendarWidget.h"
#include "platform/tesselcontrol/CMonthTimeEditPopup.h"
#include "platform/tesselcontrol/CPushButton.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace TesselControl {

CRangeCalendarPopup::CRangeCalendarPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_error(new QLabel(this))
    , m_confirm(new CPushButton(this))
    , m_today(new CPushButton(this))
    , m_week(new CPushButton(this))
{
    setObjectName(QStringLiteral("rangeCalendarPopup"));
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    // The titles and button texts are read once here, so later changes to those static strings
    // don't reach a popup that already exists.
    const QString titles[2] = {CBeginEndCalendarWidget::m_beginTitle, CBeginEndCalendarWidget::m_endTitle};
    for (int side = 0; side < 2; ++side) {
        auto *title = new QLabel(titles[side], this);
        auto *previous = new QToolButton(this);
        previous->setText(QStringLiteral("<"));
        previous->setAutoRaise(true);
        auto *next = new QToolButton(this);
        next->setText(QStringLiteral(">"));
        next->setAutoRaise(true);
        m_headings[side] = new QLabel(this);
        m_headings[side]->setAlignment(Qt::AlignCenter);
        m_calendars[side] = new QCalendarWidget(this);
        // The built-in navigation bar is replaced by the two arrow buttons and a heading, whose
        // month names come from the program's own texts.
        m_calendars[side]->setNavigationBarVisible(false);
        m_calendars[side]->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_times[side] = new QTimeEdit(this);
        m_times[side]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        // The defaults span whole days, from the first second of the begin day to the last second
        // of the end day.
        m_times[side]->setTime(side == 0 ? QTime(0, 0) : QTime(23, 59, 59));
        auto *navigation = new QHBoxLayout;
        navigation->addWidget(previous);
        navigation->addWidget(m_headings[side], 1);
        navigation->addWidget(next);
        auto *column = new QVBoxLayout;
        column->addWidget(title);
        column->addLayout(navigation);
        column->addWidget(m_calendars[side]);
        column->addWidget(m_times[side]);
        grid->addLayout(column, 0, side);
        QCalendarWidget *calendar = m_calendars[side];
        connect(previous, &QToolButton::clicked, calendar, &QCalendarWidget::showPreviousMonth);
        connect(next, &QToolButton::clicked, calendar, &QCalendarWidget::showNextMonth);
        // The page also changes when setRange selects a date in another month, so the heading
        // follows that as well as the arrows.
        connect(calendar, &QCalendarWidget::currentPageChanged, this, &CRangeCalendarPopup::refreshHeadings);
    }
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setStyleSheet(QStringLiteral("color:#FE356E;"));
    m_error->setWordWrap(true);
    // The message has a row of its own that keeps its place while hidden,
    // so neither the buttons nor the popup move when it appears.
    QSizePolicy errorPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    errorPolicy.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(errorPolicy);
    // Leaves room for two lines of wrapped text.
    m_error->setFixedHeight(2 * m_error->fontMetrics().lineSpacing());
    m_error->hide();
    m_today->setText(CCalendarTimeWidget::m_today);
    m_week->setText(CCalendarTimeWidget::m_week);
    m_confirm->setText(CCalendarTimeWidget::m_confirm);
    grid->addWidget(m_error, 1, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_today);
    bottom->addWidget(m_week);
    bottom->addStretch(1);
    bottom->addWidget(m_confirm);
    grid->addLayout(bottom, 2, 0, 1, 2);
    connect(m_today, &QPushButton::clicked, this, [this] {
        const QDate today = QDate::currentDate();
        setRange(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)));
    });
    connect(m_week, &QPushButton::clicked, this, [this] {
        const QDate today = QDate::currentDate();
        // dayOfWeek counts from Monday as 1, so on a Wednesday (3) this adds 1 - 3 = -2 days and
        // lands on Monday. The range ends today rather than on Sunday, because onConfirm refuses
        // an end date after today.
        setRange(QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)));
    });
    connect(m_confirm, &QPushButton::clicked, this, &CRangeCalendarPopup::onConfirm);
    // Fills the headings for the first time. refreshHeadings reads both sides, so it has to come
    // after the loop that creates them.
    refreshHeadings();
}

void CRangeCalendarPopup::setRange(const QDateTime &begin, const QDateTime &end)
{
    const QDateTime bounds[2] = {begin, end};
    for (int side = 0; side < 2; ++side) {
        // An open bound leaves its side showing the date and time it had before.
        if (!bounds[side].isValid())
            continue;
        m_calendars[side]->setSelectedDate(bounds[side].date());
        m_times[side]->setTime(bounds[side].time());
    }
    // An earlier message was about the replaced values.
    m_error->hide();
}

QDateTime CRangeCalendarPopup::begin() const
{
    return QDateTime(m_calendars[0]->selectedDate(), m_times[0]->time());
}

QDateTime CRangeCalendarPopup::end() const
{
    return QDateTime(m_calendars[1]->selectedDate(), m_times[1]->time());
}

QString CRangeCalendarPopup::errorText() const
{
    // isHidden tells whether the label itself was hidden, so the answer doesn't depend on the
    // popup being on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

QPushButton *CRangeCalendarPopup::confirmButton() const
{
    return m_confirm;
}

QPushButton *CRangeCalendarPopup::todayButton() const
{
    return m_today;
}

QPushButton *CRangeCalendarPopup::weekButton() const
{
    return m_week;
}

QString CRangeCalendarPopup::monthHeading(int side) const
{
    return side == 0 || side == 1 ? m_headings[side]->text() : QString();
}

void CRangeCalendarPopup::onConfirm()
{
    const QDateTime now = QDateTime::currentDateTime();
    QString error;
    // The begin is compared with the current moment but the end only by date, so that today's
    // range up to 23:59:59 passes. At 15:00, a begin of 16:00 today is refused while an end of
    // 23:59:59 today is accepted. The first failed check supplies the message, and equal bounds
    // pass.
    if (begin() > now)
        error = CBeginEndCalendarWidget::m_currentError;
    else if (end().date() > now.date())
        error = CBeginEndCalendarWidget::m_endFutureError;
    else if (end() < begin())
        error = CBeginEndCalendarWidget::m_beginEndError;
    if (!error.isEmpty()) {
        m_error->setText(error);
        m_error->show();
        return;
    }
    m_error->hide();
    // Receivers connected directly run while the popup is still open; it hides once they return.
    emit rangeConfirmed(begin(), end());
    hide();
}

void CRangeCalendarPopup::refreshHeadings()
{
    const QStringList months = CMonthTimeEditPopup::monthFormat();
    for (int side = 0; side < 2; ++side) {
        const int month = m_calendars[side]->monthShown();
        const QString year = QString::number(m_calendars[side]->yearShown()) + CCalendarWidget::m_yearFormat;
        // Months count from 1 and the list from 0, so March (3) reads entry 2; a missing entry
        // gives an empty name.
        m_headings[side]->setText(QStringLiteral("%1 %2").arg(months.value(month - 1), year));
    }
}

} // namespace TesselControl
