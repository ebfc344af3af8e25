/*
 * Lays out two labels in a row, a translated caption set once and a count that onUpdateSelectedNum
 * rewrites. The count is stored as well as shown, so selectedNum() answers without parsing label
 * text.
 */
#include "app/ui/materialsMgmt/MgmtStatusBar.h"

#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace Ovrana {

MgmtStatusBar::MgmtStatusBar(QWidget *parent)
    : QWidget(parent)
{
    // setupUi creates the labels that initUi then fills, so the order is fixed.
    setupUi();
    initUi();
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
}

void MgmtStatusBar::setupUi()
{
    setObjectName(QStringLiteral("MgmtStatusBar"));
    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(11, 11, 11, 11);
    selectName = new TesselControl::CLabel(this);
    selectName->setObjectName(QStringLiteral("selectName"));
    horizontalLayout->addWidget(selectName);
    selectNum = new TesselControl::CLabel(this);
    selectNum->setObjectName(QStringLiteral("selectNum"));
    horizontalLayout->addWidget(selectNum);
    horizontalLayout->addItem(new QSpacerItem(447, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setWindowTitle(QCoreApplication::translate("MgmtStatusBar", "MgmtStatusBar"));
    // Style sheet selectors write the namespace separator :: as two dashes.
    setStyleSheet(QStringLiteral("Ovrana--MgmtStatusBar{background:#1F242C;border:1px solid #13161A;border-left:none;}"));
}

void MgmtStatusBar::initUi()
{
    selectName->SetText(tr("NumberOfMaterialChecoRrsoNP"));
    selectNum->SetText(QStringLiteral("%1").arg(m_selectedNum));
}

void MgmtStatusBar::onUpdateSelectedNum(int newNum)
{
    m_selectedNum = newNum;
    selectNum->SetText(QStringLiteral("%1").arg(newNum));
}

} // namespace Ovrana
