/*
 * Lays out two caption and value rows in a grid and fills them from a pair of strings. The
 * constructor builds all four labels once; setTexts() afterwards only changes their text and
 * visibility, so it can be called again for another picture.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/DeviceMoreInfoTip.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Ovrana {

DeviceMoreInfoTip::DeviceMoreInfoTip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceMoreInfoTip"));
    resize(292, 70);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowTitle(tr("DeviceMoreInfoTip"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the panel would lack its fill and border. The sheet selects by object name, so that name
    // must stay the same as the one set above.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#DeviceMoreInfoTip { background: #2C333B; border: 1px solid #4B5562; }"
                                 "QLabel { color: rgba(255, 255, 255, 0.85); }"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    // Captions have a fixed height of 16 and are at most 200 wide, aligned right so that they end
    // next to their values.
    auto caption = [this](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setMinimumSize(0, 16);
        label->setMaximumSize(200, 16);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    auto value = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    m_serialNoLabel = caption("serialNoLabel", tr("TheSerialNumberuFqfkekG"));
    m_serialNoVarLabel = value("serialNoVarLabel");
    m_deviceTypeLabel = caption("deviceTypeLabel", tr("EquipmentModel"));
    m_deviceTypeVarLabel = value("deviceTypeVarLabel");
    grid->addWidget(m_serialNoLabel, 0, 0);
    grid->addWidget(m_serialNoVarLabel, 0, 1);
    grid->addWidget(m_deviceTypeLabel, 1, 0);
    grid->addWidget(m_deviceTypeVarLabel, 1, 1);
    // The expanding spacer in the third row takes the spare height and keeps both text rows
    // together at the top.
    grid->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
}

void DeviceMoreInfoTip::setTexts(const QPair<QString, QString> &texts)
{
    const QPair<QLabel *, QLabel *> rows[2] = {{m_serialNoLabel, m_serialNoVarLabel},
                                              {m_deviceTypeLabel, m_deviceTypeVarLabel}};
    const QString values[2] = {texts.first, texts.second};
    for (int row = 0; row < 2; ++row) {
        // Caption and value are shown or hidden together: ("A1", "") shows the first row and hides
        // the second. A hidden value label keeps its old text until a non-empty one arrives.
        const bool shown = !values[row].isEmpty();
        rows[row].first->setVisible(shown);
        rows[row].second->setVisible(shown);
        if (shown)
            rows[row].second->setText(values[row]);
    }
}

} // namespace Ovrana
