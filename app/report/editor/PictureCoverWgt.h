#ifndef APP_REPORT_EDITOR_PICTURECOVERWGT_H
#define APP_REPORT_EDITOR_PICTURECOVERWGT_H

#include <QWidget>

class QBoxLayout;
class QGridLayout;

namespace TesselControl {
class CIconTextPushButton;
}

namespace Ovrana {

// The hover cover of a picture chooser: delete and modify buttons.
class PictureCoverWgt : public QWidget
{
    Q_OBJECT
public:
    explicit PictureCoverWgt(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    TesselControl::CIconTextPushButton *deleteButton() const { return m_deleteBtn; }
    TesselControl::CIconTextPushButton *modifyButton() const { return m_modifyBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void signalDeleteBtnClicked();
    void signalModifyBtnClicked();

private:
    // Side by side when both fit the cover's width, else one above the other.
    void arrangeButtons();

    QBoxLayout *m_buttons = nullptr;
    QGridLayout *m_grid = nullptr;
    TesselControl::CIconTextPushButton *m_deleteBtn = nullptr;
    TesselControl::CIconTextPushButton *m_modifyBtn = nullptr;
};

} // namespace Ovrana

#endif
