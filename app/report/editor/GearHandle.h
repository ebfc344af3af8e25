#ifndef APP_REPORT_EDITOR_GEARHANDLE_H
#define APP_REPORT_EDITOR_GEARHANDLE_H

#include <QColor>
#include <QWidget>

namespace Ovrana {

// Round marker at a band boundary of the range bar, shaded from the colour
// of the band on its left to the colour of the band on its right.
class GearHandle : public QWidget
{
    Q_OBJECT

public:
    GearHandle(const QColor &leftColor, const QColor &rightColor, QWidget *parent = nullptr);

    QColor leftColor() const;
    QColor rightColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_leftColor;
    QColor m_rightColor;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_GEARHANDLE_H
