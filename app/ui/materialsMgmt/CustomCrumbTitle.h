#ifndef APP_UI_MATERIALSMGMT_CUSTOMCRUMBTITLE_H
#define APP_UI_MATERIALSMGMT_CUSTOMCRUMBTITLE_H

#include "platform/tesselcontrol/CLabel.h"

namespace Ovrana {

// One node of the breadcrumb: a path part that reports pointer and presses
// with its index.
class CustomCrumbTitle : public TesselControl::CLabel
{
    Q_OBJECT

public:
    explicit CustomCrumbTitle(QWidget *parent = nullptr);

    void setIndex(int index);
    int index() const;
    QString fullText() const;
    void setFullText(const QString &text);
    void refreshText();
    void fitWidth();
    bool isHovered() const;
    bool isPressed() const;
    bool underlineDrawn() const;
    bool underlineLastTitle() const;

signals:
    void pressTitleIndex(int nIndex);
    void releaseTitleIndex(int nIndex);
    void enterTitleIndex(int nIndex);
    void leaveTitleIndex(int nIndex);

public slots:
    void on_drawUnderline(bool bDraw, int nIndex, bool bDrawLaseTitle);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The root of an absolute path is an empty part; it reads "/".
    QString shownText() const;

    int m_index = -1;
    QString m_fullText;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_drawUnderline = false;
    bool m_drawLastTitle = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMCRUMBTITLE_H
