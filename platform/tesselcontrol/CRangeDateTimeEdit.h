#ifndef PLATFORM_TESSELCONTROL_CRANGEDATETIMEEDIT_H
#define PLATFORM_TESSELCONTROL_CRANGEDATETIMEEDIT_H

#include <QDateTime>
#include <QFrame>

namespace TesselControl {

class CLineEdit;
class CRangeCalendarPopup;

// A begin and an end date-time in one field. A click opens a calendar pair;
// an open bound shows its placeholder. Both bounds are null while the field
// is empty.
class CRangeDateTimeEdit : public QFrame
{
    Q_OBJECT

public:
    explicit CRangeDateTimeEdit(QWidget *parent = nullptr);
    ~CRangeDateTimeEdit() override;

    // Refused (false, nothing changes) when the end lies before the begin.
    bool SetDateTimeRange(const QDateTime &begin, const QDateTime &end);
    void GetDateTimeRange(QDateTime &begin, QDateTime &end) const;
    void ClearContent();
    bool hasRange() const;
    void showCalendar();
    CRangeCalendarPopup *calendarPopup() const;

    // Texts shown while a bound is open; set on the GUI thread.
    static QString m_beginPlaceholder;
    static QString m_endPlaceholder;
    static QString displayFormat();

signals:
    void SignalDateTimeRangeChanged(const QDateTime &begin, const QDateTime &end);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshText();

    CLineEdit *m_beginEdit = nullptr;
    CLineEdit *m_endEdit = nullptr;
    CRangeCalendarPopup *m_popup = nullptr;
    QDateTime m_begin;
    QDateTime m_end;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CRANGEDATETIMEEDIT_H
