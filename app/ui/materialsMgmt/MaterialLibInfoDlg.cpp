/*
 * Fills the content widget of a dialog with four rows, each a caption beside a value. The
 * constructor runs setupUi first, which creates the labels, and then initUi, which writes to them,
 * so the two cannot be swapped. Captions are set once in initUi, while setLibInfo replaces the
 * values.
 */
#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"

#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVariant>

namespace Ovrana {

MaterialLibInfoDlg::MaterialLibInfoDlg(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    setupUi(GetSetUpUiWidget());
    initUi();
}

// The outer grid has three rows and three columns. The label grid takes the middle cell, and
// expanding spacers above, below, left and right share the spare room, which keeps the labels
// centred.
void MaterialLibInfoDlg::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("MaterialLibInfoDlg"));
    gridLayout_2 = new QGridLayout(form);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);

    // Created without a parent; addLayout below hands it to the outer grid.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setHorizontalSpacing(16);
    gridLayout->setVerticalSpacing(9);
    // A margin of -1 leaves left and right at the style's default, while top and bottom are 0.
    gridLayout->setContentsMargins(-1, 0, -1, 0);

    // Takes the label pointers by reference, so each call fills two members of the dialog. With
    // rows 16 high and gaps of 9, the four rows need 4 * 16 + 3 * 9 = 91 pixels.
    auto makeRow = [&](int row, TesselControl::CLabel *&caption, const char *captionName,
                       TesselControl::CLabel *&value, const char *valueName) {
        caption = new TesselControl::CLabel(form);
        caption->setObjectName(QString::fromLatin1(captionName));
        caption->setFixedHeight(16);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setProperty("strText", QStringLiteral("Label"));
        gridLayout->addWidget(caption, row, 0);
        value = new TesselControl::CLabel(form);
        value->setObjectName(QString::fromLatin1(valueName));
        value->setFixedHeight(16);
        value->setProperty("strText", QStringLiteral("Label"));
        gridLayout->addWidget(value, row, 1);
    };
    makeRow(0, CreateTimeLabel, "CreateTimeLabel", CreateTime, "CreateTime");
    makeRow(1, ModifyTimeLabel, "ModifyTimeLabel", ModifyTime, "ModifyTime");
    makeRow(2, LibLimitLabel, "LibLimitLabel", LibLimit, "LibLimit");
    makeRow(3, CurNumLabel, "CurNumLabel", CurNum, "CurNum");

    gridLayout_2->addLayout(gridLayout, 1, 1);
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    gridLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    form->setWindowTitle(QCoreApplication::translate("MaterialLibInfoDlg", "MaterialLibInfoDlg"));
}

void MaterialLibInfoDlg::initUi()
{
    setFixedSize(332, 202);
    SetCancelBtnVisible(false);
    SetCloseBtnVisible(true);
    GetCloseBtn()->setToolTip(QString());
    setBtnSize(24, 24);

    SetTitle(tr("BasicInformation"));
    SetTitleHeight(36);

    SetConfirmBtnText(tr("ConfirmVRJ8P15E"));
    GetConfirmBtn()->setToolTip(QString());
    setBtnLayout(226, 12, 10, 12);

    CreateTimeLabel->SetText(tr("CreationTimedniEGhIl"));
    ModifyTimeLabel->SetText(tr("ModifyTheTimeHkkjmLmZH"));
    LibLimitLabel->SetText(tr("TheGalleryCapacityhmJCzWpyVN"));
    CurNumLabel->SetText(tr("TheCurrentNumberOfaLVMKxPpyT"));
    // The values stay blank until setLibInfo is called.
    CreateTime->SetText(QString());
    ModifyTime->SetText(QString());
    LibLimit->SetText(QString());
    CurNum->SetText(QString());
}

// Shows the texts as given and may be called again to refresh them. All four parameters have the
// same type, so the compiler will not notice swapped arguments: capacity goes to LibLimit and
// count to CurNum.
void MaterialLibInfoDlg::setLibInfo(const QString &createTime, const QString &modifyTime, const QString &capacity,
                                    const QString &count)
{
    CreateTime->SetText(createTime);
    ModifyTime->SetText(modifyTime);
    LibLimit->SetText(capacity);
    CurNum->SetText(count);
}

} // namespace Ovrana
