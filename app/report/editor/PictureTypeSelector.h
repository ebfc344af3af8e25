#ifndef APP_REPORT_EDITOR_PICTURETYPESELECTOR_H
#define APP_REPORT_EDITOR_PICTURETYPESELECTOR_H

#include <QWidget>

namespace TesselControl {
class CComboBox;
class CLabel;
}

namespace Ovrana {

// The picture kind of a picture cell: automatic, ordinary picture, display
// image, visible-light photo; the entry index is the kind.
class PictureTypeSelector : public QWidget
{
    Q_OBJECT
public:
    explicit PictureTypeSelector(QWidget *parent = nullptr);

    int currentIndex() const;
    // Emits signalCurIndexChanged when the entry changes.
    void setCurrentIndex(int index);
    TesselControl::CComboBox *comboBox() const { return m_comboBox; }

signals:
    void signalCurIndexChanged(int t_index);

private:
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CComboBox *m_comboBox = nullptr;
};

} // namespace Ovrana

#endif
