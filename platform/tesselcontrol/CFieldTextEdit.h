#ifndef PLATFORM_TESSELCONTROL_CFIELDTEXTEDIT_H
#define PLATFORM_TESSELCONTROL_CFIELDTEXTEDIT_H

#include "platform/tesselcontrol/CTextEdit.h"

class QLabel;

namespace TesselControl {

// Plain-text field with a character limit and a count in its lower right
// corner. Type 0 keeps to one paragraph (Enter is ignored), type 1 takes
// several lines.
class CFieldTextEdit : public CTextEdit
{
    Q_OBJECT

public:
    explicit CFieldTextEdit(QWidget *parent = nullptr);

    void setTextEditType(int type);
    int textEditType() const;
    // 0 or less: no limit. Longer text is cut to the limit.
    void setMaxNum(int maximum);
    int maxNum() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void enforceLimit();
    void placeCounter();

    int m_type = 0;
    int m_maxNum = 0;
    bool m_enforcing = false;
    QLabel *m_counter = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CFIELDTEXTEDIT_H
