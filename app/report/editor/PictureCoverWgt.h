#ifndef APP_REPORT_EDITOR_PICTURECOVERWGT_H
#define APP_REPORT_EDITOR_PICTURECOVERWGT_H

#include <QWidget>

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

signals:
    void signalDeleteBtnClicked();
    void signalModifyBtnClicked();

private:
    TesselControl::CIconTextPushButton *m_deleteBtn = nullptr;
    TesselControl::CIconTextPushButton *m_modifyBtn = nullptr;
};

} // namespace Ovrana

#endif
