#ifndef PLATFORM_TESSELCONTROL_CSEARCHLINE_H
#define PLATFORM_TESSELCONTROL_CSEARCHLINE_H

#include "platform/tesselcontrol/CLineEdit.h"

class QToolButton;

namespace TesselControl {

// Search field with a magnifier and a clear button. Drop mode 0 filters as
// the user types; mode 1 only when Enter is pressed or the text is cleared.
class CSearchLine : public CLineEdit
{
    Q_OBJECT

public:
    explicit CSearchLine(QWidget *parent = nullptr);

    void setDropMode(int mode);
    int dropMode() const;

signals:
    void SignalFilterChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTextChanged(const QString &text);

    int m_dropMode = 0;
    QToolButton *m_clear = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSEARCHLINE_H
