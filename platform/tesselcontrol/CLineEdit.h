#ifndef PLATFORM_TESSELCONTROL_CLINEEDIT_H
#define PLATFORM_TESSELCONTROL_CLINEEDIT_H

#include <QColor>
#include <QLineEdit>
#include <QMap>

namespace TesselControl {

// Line edit of the library: focus and Enter signals, a placeholder drawn with
// its own left margin, and border colours per state.
class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // States for setModelColor.
    enum ModelState { NormalState = 8, HoverState = 1, FocusState = 2 };

    explicit CLineEdit(QWidget *parent = nullptr);

    // With true (the default) a click that gives the focus selects the text.
    void setClickSelectionText(bool select);
    bool clickSelectionText() const;
    void setPlaceholder(const QString &text);
    QString placeholder() const;
    void setPHTextMarginLeft(int margin);
    int getPHTextMarginLeft() const;
    // Border colour for a state: 8 normal, 1 under the mouse, 2 with focus.
    void setModelColor(int state, const QColor &color);
    QColor modelColor(int state) const;

signals:
    void SignalEnterClicked();
    void SignalEditingFinished();
    void SignalFocusIn();
    void SignalFousOut(QString text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColors();

    bool m_clickSelection = true;
    bool m_selectOnPress = false;
    QString m_placeholder;
    int m_placeholderMargin = 0;
    QMap<int, QColor> m_colors;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CLINEEDIT_H
