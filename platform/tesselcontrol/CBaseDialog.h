#ifndef PLATFORM_TESSELCONTROL_CBASEDIALOG_H
#define PLATFORM_TESSELCONTROL_CBASEDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace TesselControl {

// Frameless dialog with the library's own title bar: a title and a close
// button that rejects. Callers put their form into GetSetUpUiWidget().
class CBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CBaseDialog(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    QString Title() const;
    void SetCloseBtnVisible(bool visible);
    QPushButton *GetCloseBtn() const;
    QWidget *GetSetUpUiWidget() const;
    // Hides the whole title bar, close button included.
    void HideTitle();
    void SetTitleHeight(int height);
    // Makes `content` fill the set-up area; a previous content window is
    // taken out of the area but kept.
    void SetContentWnd(QWidget *content);
    QWidget *ContentWnd() const;
    // Size of the title bar's buttons.
    void setBtnSize(const QSize &size);
    void setBtnSize(int width, int height);

    // Returns 1 when accepted; at once where modal dialogs are suppressed.
    int exec() override;

    // Tool tips of the title-bar buttons: close, minimise, maximise, restore.
    static void setToolTipStrings(const QStringList &texts);
    static QStringList toolTipStrings();

protected:
    // Title bar, then the caller's area; subclasses append below.
    QVBoxLayout *frameLayout() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_frameLayout = nullptr;
    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QWidget *m_setUpUiWidget = nullptr;
    QPointer<QWidget> m_contentWnd;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CBASEDIALOG_H
