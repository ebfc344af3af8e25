#ifndef APP_REPORT_EDITOR_GEARGROUP_H
#define APP_REPORT_EDITOR_GEARGROUP_H

#include <QObject>

class QDoubleSpinBox;

namespace Ovrana {

class GearHandle;

// One threshold of the range bar: its marker and the field it is typed into.
class GearGroup : public QObject
{
    Q_OBJECT

public:
    GearGroup(GearHandle *handle, QDoubleSpinBox *field, QObject *parent = nullptr);

    GearHandle *handle() const;
    QDoubleSpinBox *field() const;

signals:
    void editingFinished();

private:
    GearHandle *m_handle;
    QDoubleSpinBox *m_field;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_GEARGROUP_H
