/*
 * Shows a date-time range in two read-only fields and lets the user change it through a calendar
 * popup. A mouse release on either field is caught by the event filter and opens the popup; its
 * confirmed range comes back through SetDateTimeRange, the same way in as for callers. m_begin and
 * m_end hold the range, and refreshText rewrites the fields from them after each change.
 */
#include "platform/tesselcontrol/CRangeDateTimeEdit.h"

#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CRangeCalendarPopup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace TesselControl {

QString CRangeDateTimeEdit::m_beginPlaceholder = QStringLiteral("All");
QString CRangeDateTimeEdit::m_endPlaceholder = QStringLiteral("All");

CRangeDateTimeEdit::CRangeDateTimeEdit(QWidget *parent)
    : QFrame(parent)
    , m_beginEdit(new CLineEdit(this))
    , m_endEdit(new CLineEdit(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_beginEdit->setObjectName(QStringLiteral("beginEdit"));
    m_endEdit->setObjectName(QStringLiteral("endEdit"));
    for (CLineEdit *edit : {m_beginEdit, m_endEdit}) {
        edit->setReadOnly(true);
        edit->setClickSelectionText(false);
        // The fields' mouse events go through eventFilter, so a click on either opens the
        // calendar.
        edit->installEventFilter(this);
    }
    auto *separator = new QLabel(QStringLiteral("~"), this);
    row->addWidget(m_beginEdit, 1);
    row->addWidget(separator);
    row->addWidget(m_endEdit, 1);
    refreshText();
}

CRangeDateTimeEdit::~CRangeDateTimeEdit() = default;

bool CRangeDateTimeEdit::SetDateTimeRange(const QDateTime &begin, const QDateTime &end)
{
    // The order is checked only when both bounds are set; an open bound goes with any other, and
    // equal bounds are accepted.
    if (begin.isValid() && end.isValid() && end < begin)
        return false;
    m_begin = begin;
    m_end = end;
    refreshText();
    // Emitted on each accepted call, even when the range is the same as before.
    emit SignalDateTimeRangeChanged(m_begin, m_end);
    return true;
}

void CRangeDateTimeEdit::GetDateTimeRange(QDateTime &begin, QDateTime &end) const
{
    begin = m_begin;
    end = m_end;
}

void CRangeDateTimeEdit::ClearContent()
{
    // Remembered before the bounds are reset, so clearing an empty field emits nothing.
    const bool had = hasRange();
    m_begin = QDateTime();
    m_end = QDateTime();
    refreshText();
    if (had)
        emit SignalDateTimeRangeChanged(m_begin, m_end);
}

bool CRangeDateTimeEdit::hasRange() const
{
    return m_begin.isValid() || m_end.isValid();
}

QString CRangeDateTimeEdit::displayFormat()
{
    return QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

void CRangeDateTimeEdit::showCalendar()
{
    // Created on first use and then reused, so calendarPopup returns null until the first
    // showCalendar.
    if (!m_popup) {
        m_popup = new CRangeCalendarPopup(this);
        connect(m_popup, &CRangeCalendarPopup::rangeConfirmed, this,
                [this](const QDateTime &begin, const QDateTime &end) { SetDateTimeRange(begin, end); });
    }
    // A null bound is skipped by setRange, so that side keeps what the popup last showed.
    m_popup->setRange(m_begin, m_end);
    // The popup is a window of its own, so it needs global coordinates; this puts it at the
    // field's lower left corner.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
}

CRangeCalendarPopup *CRangeDateTimeEdit::calendarPopup() const
{
    return m_popup;
}

bool CRangeDateTimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_beginEdit || watched == m_endEdit) && event->type() == QEvent::MouseButtonRelease
        && isEnabled()) {
        showCalendar();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CRangeDateTimeEdit::refreshText()
{
    // Reading the static placeholders here lets a changed text appear at the next refresh.
    m_beginEdit->setPlaceholder(m_beginPlaceholder);
    m_endEdit->setPlaceholder(m_endPlaceholder);
    m_beginEdit->setText(m_begin.isValid() ? m_begin.toString(displayFormat()) : QString());
    m_endEdit->setText(m_end.isValid() ? m_end.toString(displayFormat()) : QString());
}

} // namespace TesselControl
