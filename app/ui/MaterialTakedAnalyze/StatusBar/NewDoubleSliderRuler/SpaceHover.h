#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SPACEHOVER_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SPACEHOVER_H

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace Ovrana {

// The bar between the ruler's handles; dragging it moves both limits.
class SpaceHover : public QWidget
{
    Q_OBJECT

public:
    explicit SpaceHover(QWidget *parent = nullptr);
    ~SpaceHover() override;

    void setColor(const QColor &color);
    // The handles' current positions, copied at a press.
    void setPositions(int left, int right);
    int leftAtPress() const { return m_leftAtPress; }
    int rightAtPress() const { return m_rightAtPress; }
    int travel() const { return m_travel; }

signals:
    void signalSpacerMoved();
    // 3 when the pointer enters, 0 when it leaves.
    void signalShowTips(int witch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_color;
    QPoint m_pressPos;
    QPoint m_lastMove;
    bool m_pressed = false;
    int m_left = 0;
    int m_right = 0;
    int m_leftAtPress = 0;
    int m_rightAtPress = 0;
    int m_travel = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SPACEHOVER_H
