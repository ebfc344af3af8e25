#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERHANDLE_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERHANDLE_H

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace Ovrana {

// One handle of the level and span ruler (1 left, 2 right). A drag reports
// the pointer's horizontal travel since the press through sliderMove; the
// ruler turns it into positions.
class SliderHandle : public QWidget
{
    Q_OBJECT

public:
    SliderHandle(int which, QWidget *parent = nullptr);
    ~SliderHandle() override;

    int which() const { return m_which; }
    // The handle's current ruler position, copied at a press.
    void setPosition(int position) { m_position = position; }
    int positionAtPress() const { return m_positionAtPress; }
    // Horizontal pointer travel of the last reported move.
    int travel() const { return m_travel; }
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_current.cacheKey() == m_hover.cacheKey(); }

signals:
    void sliderMove(int witch);
    void sliderDoubleClickTips(int witch);
    void signalShowTips(int witch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void endDrag();

    int m_which;
    QPoint m_pressPos;
    bool m_pressed = false;
    int m_position = 0;
    int m_positionAtPress = 0;
    int m_travel = 0;
    QPoint m_lastMove;
    QPixmap m_current;
    QPixmap m_normal;
    QPixmap m_hover;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_NEWDOUBLESLIDERRULER_SLIDERHANDLE_H
