#ifndef PLATFORM_TESSELCONTROL_CBEGINENDCALENDARWIDGET_H
#define PLATFORM_TESSELCONTROL_CBEGINENDCALENDARWIDGET_H

#include <QString>

namespace TesselControl {

// Two calendars for a begin and an end; titles and error texts. Set on the GUI thread.
class CBeginEndCalendarWidget
{
public:
    static QString m_beginTitle;
    static QString m_endTitle;
    // A start after the current time.
    static QString m_currentError;
    // An end on a day after today.
    static QString m_endFutureError;
    static QString m_beginEndError;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CBEGINENDCALENDARWIDGET_H
