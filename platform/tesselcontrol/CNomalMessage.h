#ifndef PLATFORM_TESSELCONTROL_CNOMALMESSAGE_H
#define PLATFORM_TESSELCONTROL_CNOMALMESSAGE_H

#include <QFrame>

class QLabel;
class QTimer;
class QToolButton;

namespace TesselControl {

// Transient notification over a window. It deletes itself once closed,
// by its close button or after its time-out, and tells so through
// nomalMessageClose as the last thing it does; a receiver that frees it
// must use deleteLater.
class CNomalMessage : public QFrame
{
    Q_OBJECT

public:
    // States pick the accent colour: 0 information, 1 success, 2 warning, 3 error.
    explicit CNomalMessage(QWidget *parent = nullptr);

    void setState(int state);
    int state() const;
    // The coloured edge on the left; setState picks the state's own.
    void setAccentColor(const QString &color);
    void setMsgText(const QString &text);
    QString msgText() const;
    void setCloseEable(bool closable);
    // Milliseconds until it closes itself; 0 or less keeps it open.
    void setTimeOut(int milliseconds);
    int timeOut() const;
    // Moves the message there, kept whole inside its parent (a message
    // without parent is a window and goes where asked). It stays inside when
    // the parent is resized.
    void customMove(const QPoint &topLeft);
    void setShadowIsShow(bool show);
    bool shadowIsShow() const;

    // A message inside the window of `widget`: centred across its top, 64
    // pixels down, closable, gone by itself after `timeOut` milliseconds
    // (0 keeps it until closed). It is a child of that window, never a
    // window of its own, so it goes with the window. Null without a widget.
    static CNomalMessage *showInWindow(QWidget *widget, int state, const QString &text, int timeOut);

signals:
    void nomalMessageClose();
    // A link of the text was clicked; the message opens nothing itself.
    void linkActivated(const QString &link);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepInsideParent();
    void fitTextWidth();

    QPoint m_wanted;
    bool m_placed = false;
    int m_state = 0;
    int m_timeOut = 0;
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CNOMALMESSAGE_H
