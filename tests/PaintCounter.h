#ifndef TESTS_PAINTCOUNTER_H
#define TESTS_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

#endif // TESTS_PAINTCOUNTER_H
