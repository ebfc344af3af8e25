#ifndef TESTS_SCREENSHOTS_LIBRARYTOOLBARSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYTOOLBARSHOTFIXTURES_H

#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CRangeDateTimeEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>

// Applies a red-tag filter over a date range through the tab's filter
// panel, then opens the panel again with those fields still filled and a
// name being typed: the tool bar shows the active filter icon above it.
inline void showFilterPanelOpen(Ovrana::MaterialsMgmt &tab, const QDate &from, const QDate &to)
{
    Ovrana::FilterStateWidget *panel = tab.filterPanel();
    Ovrana::MgmtToolBar *bar = tab.toolBar();
    if (!panel || !bar)
        return;
    bar->FilterBtn->click();
    panel->DuringDateTimeEdit->SetDateTimeRange(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59)));
    panel->ColorTagComboBox->setCurrentIndex(1);
    panel->FilterBtn->click();
    QCoreApplication::processEvents();
    bar->FilterBtn->click();
    panel->MaterialNameEdit->setText(QStringLiteral("Roof"));
}

#endif // TESTS_SCREENSHOTS_LIBRARYTOOLBARSHOTFIXTURES_H
