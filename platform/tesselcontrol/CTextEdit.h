#ifndef PLATFORM_TESSELCONTROL_CTEXTEDIT_H
#define PLATFORM_TESSELCONTROL_CTEXTEDIT_H

#include <QTextEdit>

namespace TesselControl {

// Text edit of the library; tells the plain text when it loses the focus.
class CTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CTextEdit(QWidget *parent = nullptr);

signals:
    void SignalFousOut(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTEXTEDIT_H
