/*
 * Ties together three scales: real values, integer positions and pixels. The positions are the
 * stored state; values are derived from them through the range, and rectangles through the
 * widget's size. A resize therefore changes no value, while a new range changes the values but not
 * the positions.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_DOUBLESLIDERRULER_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_DOUBLESLIDERRULER_H

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ovrana {

class SliderHandle;
class SliderTip;
class SpaceHover;

// Two-handle ruler of the manual lower and upper palette limit. Handles sit
// on integer positions 0..100000, mapped to real values through the decimal
// precision; every visible move is reported once, one event-loop pass later,
// through signalSliderValueChanged with both limits.
class DoubleSliderRuler : public QWidget
{
    Q_OBJECT

public:
    // Both ends of the position scale are valid positions; m_k and the pixel ratios are derived
    // from this span.
    static constexpr int PositionMinimum = 0;
    static constexpr int PositionMaximum = 100000;

    // A precision outside 0..9 is bounded to it.
    DoubleSliderRuler(QWidget *parent = nullptr, int precision = 2, const QString &unit = QString());
    ~DoubleSliderRuler() override;

    void setRange(double min, double max);
    // Sets the band drawn behind the handles; it does not limit where they can go.
    void setTargetMarks(double low, double high);
    // Ignored when low > high.
    void setValues(double low, double high);
    void setUnit(const QString &unit);
    QString unit() const { return m_unit; }

    // Neither conversion checks its argument against the range.
    int positionOf(double value) const;
    double valueOf(int position) const;
    // Positions and values read here change only once a posted move has been applied, not when
    // setValues() returns.
    int leftPosition() const { return m_leftValue; }
    int rightPosition() const { return m_rightValue; }
    int lowerMarkPosition() const { return m_lowerMark; }
    int upperMarkPosition() const { return m_upperMark; }
    double leftSliderValue() const { return valueOf(m_leftValue); }
    double rightSliderValue() const { return valueOf(m_rightValue); }
    // Positions per scaled unit, where a scaled unit is one step of the precision.
    double scale() const { return m_k; }
    double offset() const { return m_offset; }

    // The rectangles are in the ruler's own coordinates and as of the last layout.
    QRect grooveRect() const { return m_grooveRect; }
    QRect bandRect() const { return m_bandRect; }
    QRect spanRect() const { return m_spanRect; }
    SliderHandle *handle(int which) const;
    SliderTip *tip(int which) const;
    QLabel *valueLabel(int which) const;
    SpaceHover *spaceHover() const { return m_spaceHover; }

signals:
    // Carries values converted back from positions, so they can differ slightly from those passed
    // to setValues().
    void signalSliderValueChanged(double leftSliderValue, double rightSliderValue);

private slots:
    void onSliderMoved(int witch);
    void onShowTips(int witch);
    void onDoubleClickTips(int witch);
    void onSpacerMoved();
    void onSliderTipValueChanged(int witch, double value);
    void onTipTabSwitch(const QString &objName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Expects clamped positions; equal ones are ignored without a signal.
    void moveHandles(int left, int right);
    void applyPositions(int left, int right);
    // Zero while the groove has no usable length.
    double spanPerPixel() const;
    // `other` is the position of the opposite handle, from which the minimum distance is kept.
    int clampLeft(int value, int other) const;
    int clampRight(int value, int other) const;
    void layoutRuler();
    void refresh();
    void showTip(int which, bool shown);
    void hideTips();

    int m_minimum = PositionMinimum;
    int m_maximum = PositionMaximum;
    // The starting marks and handles enclose the middle half of the scale.
    int m_lowerMark = 25000;
    int m_upperMark = 75000;
    int m_leftValue = 25000;
    int m_rightValue = 75000;
    QString m_unit;
    int m_precision;
    // Ten to the power of the precision: 100 for precision 2.
    double m_S;
    // Affects only what is shown, not the rounding of positions.
    int m_labelDecimals = 1;
    // Before the first range the positions are the scaled values themselves.
    double m_offset = 0;
    double m_k = 1;
    // In pixels, not positions; spanPerPixel() converts it.
    int m_minimumDistance = 5;
    QColor m_grooveColor;
    QColor m_bandColor;
    QColor m_barColor;
    // Set by layoutRuler() and read by refresh() and paintEvent(), so they are out of date until
    // it has run after a change.
    QRect m_grooveRect;
    QRect m_bandRect;
    QRect m_spanRect;
    QRect m_leftTipRegion;
    QRect m_rightTipRegion;
    bool m_leftTipActive = false;
    bool m_rightTipActive = false;
    bool m_bothTipsShown = false;

    // Children of the ruler, created in its constructor and deleted by Qt along with it.
    SpaceHover *m_spaceHover = nullptr;
    SliderHandle *m_leftHandle = nullptr;
    SliderHandle *m_rightHandle = nullptr;
    QLabel *m_leftLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    SliderTip *m_leftTip = nullptr;
    SliderTip *m_rightTip = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_DOUBLESLIDERRULER_H
