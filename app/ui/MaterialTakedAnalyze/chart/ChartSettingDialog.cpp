/*
 * Lets the user type a group count and pick a bar colour from a fixed list, and hands both back as
 * plain integers. The constructor builds the form inside the widget supplied by the base dialog
 * and fills the list from colourTexts. A caller presets the fields with the setters, runs the
 * dialog and, on acceptance, reads groupNumber() and color(). The input widgets hold the only copy
 * of both values.
 */
#include "app/ui/MaterialTakedAnalyze/chart/ChartSettingDialog.h"

#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

const char *const colourTexts[] = {"#FFFFFF", "#000000", "#D40000", "#FF0000", "#FFBE00", "#FFEF00", "#08FF00",
                                   "#00B442", "#00B2F6", "#0070C6", "#6661FF", "#001F64", "#7B25A6"};

} // namespace

ChartSettingDialog::ChartSettingDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    QWidget *form = GetSetUpUiWidget();
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ChartSettingDialog"));
    form->resize(250, 150);
    form->setMinimumSize(250, 150);
    form->setWindowTitle(tr("ChartSettingDialog"));
    auto *vertical = new QVBoxLayout(form);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    vertical->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    auto *label = new TesselControl::CLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setFixedWidth(80);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setText(tr("Number"));
    grid->addWidget(label, 0, 0);
    m_pNumber = new TesselControl::CLineEdit(form);
    m_pNumber->setObjectName(QStringLiteral("m_pNumber"));
    m_pNumber->setMinimumHeight(32);
    m_pNumber->setMaximumWidth(150);
    grid->addWidget(m_pNumber, 0, 1);
    auto *label2 = new TesselControl::CLabel(form);
    label2->setObjectName(QStringLiteral("label_2"));
    label2->setFixedWidth(80);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2->setText(tr("Color"));
    grid->addWidget(label2, 1, 0);
    m_pColorCombox = new TesselControl::CBaseComboBox(form);
    m_pColorCombox->setObjectName(QStringLiteral("m_pColorCombox"));
    m_pColorCombox->setMinimumHeight(32);
    m_pColorCombox->setMaximumWidth(150);
    m_pColorCombox->setIconSize(QSize(60, 20));
    m_pColorCombox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    grid->addWidget(m_pColorCombox, 1, 1);
    vertical->addLayout(grid);
    vertical->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    setFixedSize(280, 250);
    // Typing is limited to digits, so no sign or decimal point can be entered.
    m_pNumber->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_pNumber));
    connect(GetConfirmBtn(), &QPushButton::clicked, this, &ChartSettingDialog::onConfirm);
    connect(GetCancelBtn(), &QPushButton::clicked, this, &ChartSettingDialog::onCancel);
    for (const char *text : colourTexts) {
        const QString name = QString::fromLatin1(text);
        // The item data is the colour without alpha: "#FF0000" loses its first character, and
        // "FF0000" read in base 16 gives 16711680. setColor() searches for this number and color()
        // returns it.
        const uint value = name.mid(1).toUInt(nullptr, 16);
        QPixmap swatch(60, 20);
        swatch.fill(QColor(name));
        m_pColorCombox->addItem(QIcon(swatch), name, value);
    }
    m_pColorCombox->setCurrentIndex(0);
}

void ChartSettingDialog::setGroupNumber(const int &n)
{
    m_pNumber->setText(QString::number(n));
}

void ChartSettingDialog::setColor(const uint &colour)
{
    // The whole number must match, so a colour carrying an alpha byte, such as 0xFFFF0000, does
    // not find the entry stored as 0xFF0000.
    const int index = m_pColorCombox->findData(colour, Qt::UserRole);
    if (index >= 0)
        m_pColorCombox->setCurrentIndex(index);
}

int ChartSettingDialog::groupNumber() const
{
    bool ok = false;
    // The conversion also fails beyond the int range, so 99999999999 gives 0 just as an empty
    // field does.
    const int n = m_pNumber->text().toInt(&ok, 10);
    return ok ? n : 0;
}

uint ChartSettingDialog::color() const
{
    return m_pColorCombox->currentData(Qt::UserRole).toUInt();
}

void ChartSettingDialog::onConfirm()
{
    done(QDialog::Accepted);
}

void ChartSettingDialog::onCancel()
{
    // The edited fields keep their values here too, so the caller has to check the result code
    // before reading them.
    done(QDialog::Rejected);
}

} // namespace Ovrana
