#ifndef APP_REPORT_EDITOR_PROGRESSWIDGET_H
#define APP_REPORT_EDITOR_PROGRESSWIDGET_H

#include <QWidget>

class QFrame;
class QLabel;
class QMovie;
class QVBoxLayout;

namespace TesselControl {
class CIconTextProgressBar;
}

namespace Ovrana {

// Busy overlay: darkens its parent and shows in the middle either a counted
// bar with a percentage or a looping loading animation. It takes the
// parent's size only when showOverParent is called.
class ProgressWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWidget(QWidget *parent = nullptr);
    ~ProgressWidget() override;

    void setTotal(int total);
    int total() const;
    // Reaches the bar with the next setProgress.
    void setText(const QString &text);
    QString text() const;
    void setProgress(int progress);
    int progress() const;
    void setBusy(bool busy);
    void showOverParent();
    void reset();
    void resetAndHide();

    TesselControl::CIconTextProgressBar *progressBar() const;
    QLabel *loadingLabel() const;
    QMovie *movie() const;

private:
    void refreshBar();

    int m_total = 0;
    int m_progress = 0;
    QString m_text;
    QMovie *m_movie = nullptr;
    QFrame *m_frame = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    TesselControl::CIconTextProgressBar *m_bar = nullptr;
    QLabel *m_loadingLabel = nullptr;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_PROGRESSWIDGET_H
