#ifndef PLATFORM_TESSELCONTROL_CRANGECALENDARPOPUP_H
#define PLATFORM_TESSELCONTROL_CRANGECALENDARPOPUP_H

#include <QDateTime>
#include <QFrame>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace TesselControl {

// The calendar pair of the range field: a begin and an end calendar with
// times, today and this-week shortcuts and a confirm button that checks the
// range (not in the future, end not before begin) before it is taken.
class CRangeCalendarPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CRangeCalendarPopup(QWidget *parent = nullptr);

    void setRange(const QDateTime &begin, const QDateTime &end);
    QDateTime begin() const;
    QDateTime end() const;
    QString errorText() const;
    QPushButton *confirmButton() const;
    QPushButton *todayButton() const;
    QPushButton *weekButton() const;
    // The month heading of one side (0 begin, 1 end) in the program's texts.
    QString monthHeading(int side) const;

signals:
    void rangeConfirmed(const QDateTime &begin, const QDateTime &end);

private:
    void onConfirm();
    void refreshHeadings();

    QCalendarWidget *m_calendars[2] = {nullptr, nullptr};
    QTimeEdit *m_times[2] = {nullptr, nullptr};
    QLabel *m_headings[2] = {nullptr, nullptr};
    QLabel *m_error = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_today = nullptr;
    QPushButton *m_week = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CRANGECALENDARPOPUP_H
