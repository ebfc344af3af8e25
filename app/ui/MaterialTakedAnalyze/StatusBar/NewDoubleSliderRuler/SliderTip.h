#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERTIP_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERTIP_H

#include <QString>
#include <QWidget>

namespace TesselControl {
class CDoubleSpinBox;
}

namespace Ovrana {

// Value tip above a ruler handle: a spin box over a small arrow, in a
// frameless window of its own. Return commits the typed value, Escape and
// loss of focus restore the last committed one, Tab asks for the other tip.
class SliderTip : public QWidget
{
    Q_OBJECT

public:
    SliderTip(int which, int decimals, QWidget *parent = nullptr);

    int which() const { return m_which; }
    void setRange(double minimum, double maximum);
    void setUnit(const QString &unit);
    // Shown and remembered as committed, rounded to the label decimals.
    void setValue(double value);
    double committedValue() const { return m_committed; }
    void setArrowOffset(int offset);
    int arrowOffset() const { return m_arrowOffset; }
    // Activates the window; with `select` the spin box takes the focus with
    // its text selected, without it the spin box loses the focus.
    void focusTip(bool select);
    TesselControl::CDoubleSpinBox *spinBox() const { return m_spinBox; }

signals:
    void valueChanged(int witch, double value);
    void tabSwitch(const QString &tabName);

public slots:
    void onSpinboxValueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void restoreCommitted();

    int m_which;
    int m_decimals;
    int m_arrowOffset = 0;
    int m_arrowHeight = 5;
    QString m_unit;
    double m_committed = 0;
    TesselControl::CDoubleSpinBox *m_spinBox = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERTIP_H
