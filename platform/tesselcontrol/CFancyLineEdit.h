#ifndef PLATFORM_TESSELCONTROL_CFANCYLINEEDIT_H
#define PLATFORM_TESSELCONTROL_CFANCYLINEEDIT_H

#include "platform/tesselcontrol/CLineEdit.h"

class QLabel;
class QToolButton;

namespace TesselControl {

// Line edit with a button at its right end (hidden until given a picture or
// made visible) and fixed texts on either side; the text keeps clear of both.
class CFancyLineEdit : public CLineEdit
{
    Q_OBJECT

public:
    enum Side { Left = 0, Right = 1 };
    Q_ENUM(Side)

    explicit CFancyLineEdit(QWidget *parent = nullptr);

    void SetButtonPixmap(const QPixmap &pixmap);
    void SetButtonPixmap(const QString &path, const QSize &size = QSize(24, 24));
    void SetButtonVisible(bool visible);
    bool IsButtonVisible() const;
    QToolButton *GetButton() const;
    // A fixed text inside the field on that side; empty removes it.
    void SetLabelText(int side, const QString &text);
    QString LabelText(int side) const;

signals:
    void SignalRightButtonClicked();
    void SignalButtonClicked(TesselControl::CFancyLineEdit::Side side);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QToolButton *m_button = nullptr;
    QLabel *m_labels[2] = {nullptr, nullptr};
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CFANCYLINEEDIT_H
