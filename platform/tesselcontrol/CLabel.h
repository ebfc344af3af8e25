#ifndef PLATFORM_TESSELCONTROL_CLABEL_H
#define PLATFORM_TESSELCONTROL_CLABEL_H

#include <QLabel>

namespace TesselControl {

// Label that can show its own text as its tool tip.
class CLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CLabel(QWidget *parent = nullptr);

    // Same as setText; kept for the library's callers.
    void SetText(const QString &text);
    void setShowTooltip(bool show);
    bool showTooltip() const;

protected:
    bool event(QEvent *event) override;

private:
    bool m_showTooltip = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CLABEL_H
