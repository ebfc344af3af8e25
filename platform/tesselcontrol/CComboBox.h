#ifndef PLATFORM_TESSELCONTROL_CCOMBOBOX_H
#define PLATFORM_TESSELCONTROL_CCOMBOBOX_H

#include "platform/tesselcontrol/CBaseComboBox.h"

namespace TesselControl {

// Combo box whose entries may carry a tool tip or a second, right-aligned
// text in the drop list.
class CComboBox : public CBaseComboBox
{
    Q_OBJECT

public:
    // Role of the second text of an entry.
    static constexpr int SecondTextRole = Qt::UserRole + 100;

    explicit CComboBox(QWidget *parent = nullptr);

    void AddItem(const QString &text, const QString &toolTip = QString());
    void AddItem(const QString &text, const QString &secondText, const QVariant &data);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CCOMBOBOX_H
