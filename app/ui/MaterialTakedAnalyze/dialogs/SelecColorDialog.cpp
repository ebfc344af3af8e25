/*
 * Offers two combo boxes filled from the same palette, one for the normal colour and one for the
 * alarm colour. Each entry carries its colour as a 32-bit number in the item data, and that number
 * links everything: the setters search for it and the getters turn it back into a QColor. The
 * dialog stores no colour of its own, so the current entries are the result.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/SelecColorDialog.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/RuleColours.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QGridLayout>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

void selectColour(QComboBox *box, const QColor &color)
{
    // rgb() always reports full opacity, so a half-transparent red is looked up as 0xFFFF0000. A
    // palette entry can be found only if it is stored opaque.
    const int entry = box->findData(QVariant(quint32(color.rgb())));
    if (entry < 0)
        return;
    // Preselecting an entry must not look like a choice by the user, so the box emits no change
    // signal here.
    const QSignalBlocker block(box);
    box->setCurrentIndex(entry);
}

QColor currentColour(const QComboBox *box)
{
    // A box without a current entry has no data, which reads as 0 and gives a fully transparent
    // black.
    return QColor::fromRgba(box->currentData().toUInt());
}

} // namespace

SelecColorDialog::SelecColorDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("SelecColorDialog"));
    form->resize(449, 131);
    form->setWindowTitle(tr("SelecColorDialog"));
    auto *column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setVerticalSpacing(8);
    column->addLayout(grid);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Builds one labelled row and returns its box. Qt makes the first entry added current, so that
    // colour stays selected until a setter finds a match.
    auto addRow = [&](int row, const char *labelName, const QString &text, const char *boxName) {
        auto *label = new TesselControl::CLabel(form);
        label->setObjectName(QLatin1String(labelName));
        label->setText(text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(80);
        label->setMaximumWidth(160);
        auto *box = new TesselControl::CComboBox(form);
        box->setObjectName(QLatin1String(boxName));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->setMinimumHeight(32);
        box->setIconSize(QSize(80, 20));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        for (const quint32 colour : ruleColourPalette()) {
            // The swatch has the same 4:1 shape as the 80 x 20 icon size, so it scales down
            // without distortion.
            QPixmap swatch(200, 50);
            swatch.fill(QColor::fromRgba(colour));
            // The text shows only red, green and blue, such as "#FF0000"; the data keeps the full
            // number that selectColour() compares.
            box->addItem(QIcon(swatch), QColor::fromRgba(colour).name().toUpper(), QVariant(colour));
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    m_pColorCombox = addRow(0, "label_2", tr("Color"), "m_pColorCombox");
    m_pAlarmColorCombox = addRow(1, "label_3", tr("TheAlarmColorzPhhsHvcS"), "m_pAlarmColorCombox");
    SetContentWnd(form);

    setFixedSize(370, 200);
    SetTitle(tr("Color"));
    SetCloseBtnVisible(true);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    ReConnect(this, &SelecColorDialog::onConfirm);
}

void SelecColorDialog::setColor(const QColor &color)
{
    selectColour(m_pColorCombox, color);
}

void SelecColorDialog::setAlarmColor(const QColor &color)
{
    selectColour(m_pAlarmColorCombox, color);
}

QColor SelecColorDialog::getColor() const
{
    return currentColour(m_pColorCombox);
}

QColor SelecColorDialog::getAlarmColor() const
{
    return currentColour(m_pAlarmColorCombox);
}

void SelecColorDialog::onConfirm()
{
    accept();
}

} // namespace Ovrana
