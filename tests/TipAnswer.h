#ifndef TESTS_TIPANSWER_H
#define TESTS_TIPANSWER_H

#include "platform/tesselcontrol/CModalTipDialog.h"

#include <QPushButton>
#include <QString>
#include <QtTest>

// Shows a modal tip on the screen and answers it as a user does: "confirm",
// "cancel" or "close" clicks that button with the pointer, "escape" presses
// the key. Returns once the tip has closed.
inline void answerTipOnScreen(TesselControl::CModalTipDialog *tip, const QString &how)
{
    tip->show();
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    if (how == QLatin1String("escape"))
        QTest::keyClick(tip, Qt::Key_Escape);
    else if (how == QLatin1String("confirm"))
        QTest::mouseClick(tip->GetConfirmBtn(), Qt::LeftButton);
    else if (how == QLatin1String("cancel"))
        QTest::mouseClick(tip->GetCancelBtn(), Qt::LeftButton);
    else
        QTest::mouseClick(tip->GetCloseBtn(), Qt::LeftButton);
    QTRY_VERIFY(!tip->isVisible());
}

#endif // TESTS_TIPANSWER_H
