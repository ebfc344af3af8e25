#ifndef PLATFORM_TESSELCONTROL_CICONTEXTPROGRESSBAR_H
#define PLATFORM_TESSELCONTROL_CICONTEXTPROGRESSBAR_H

#include <QProgressBar>

class QTimer;

namespace TesselControl {

// Flat progress bar that shows a percentage as its filled share and either
// that percentage or a caller's text. The busy state runs a sliding block
// in place of the fill.
class CIconTextProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    enum ProgressBarRadius { RadiusNone = 0, RadiusSmall = 1, RadiusRound = 2 };
    enum ProgressBarTextPos { TextHidden = 0, TextCenter = 1, TextRight = 2 };

    explicit CIconTextProgressBar(QWidget *parent = nullptr);

    void setRadius(ProgressBarRadius radius);
    ProgressBarRadius radius() const;
    void setTextPos(ProgressBarTextPos pos);
    ProgressBarTextPos textPos() const;

    // Any value is kept and shown as text; the fill is held within 0 to 100.
    // A new percentage drops the custom text of the previous one.
    void setPercentage(float percent);
    float percentage() const;
    float fillPercentage() const;
    // Shown in place of the percentage until the next setPercentage.
    void setCustomText(const QString &text);
    QString customText() const;
    // What the bar shows as its text now.
    QString text() const override;

    void setProgressBarBusyState(bool busy);
    bool progressBarBusyState() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProgressBarRadius m_radius = RadiusSmall;
    ProgressBarTextPos m_textPos = TextCenter;
    float m_percentage = 0.0f;
    QString m_customText;
    bool m_busy = false;
    int m_busyOffset = 0;
    QTimer *m_busyTimer = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CICONTEXTPROGRESSBAR_H
