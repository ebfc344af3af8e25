#include "platform/tesselcontrol/CBeginEndCalendarWidget.h"

namespace TesselControl {

QString CBeginEndCalendarWidget::m_beginTitle = QStringLiteral("StartTime");
QString CBeginEndCalendarWidget::m_endTitle = QStringLiteral("EndTime");
QString CBeginEndCalendarWidget::m_currentError = QStringLiteral("The start time is later than now.");
QString CBeginEndCalendarWidget::m_endFutureError = QStringLiteral("The end date is after today.");
QString CBeginEndCalendarWidget::m_beginEndError = QStringLiteral("The end time shall not be earlier than the start time.");

} // namespace TesselControl
