#ifndef APP_REPORT_EDITOR_TEXTEDITWIDGET_H
#define APP_REPORT_EDITOR_TEXTEDITWIDGET_H

#include <QWidget>

namespace TesselControl {
class CFieldTextEdit;
class CLabel;
}

namespace Ovrana {

// A titled text box that reports its text when it loses the focus.
class TextEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    TesselControl::CFieldTextEdit *textEdit() const { return m_textEdit; }
    // Makes the focus-out connection again and sets the edit type again.
    void connectFocusOut();
    void applyEditType();

signals:
    void signalEditFinished(QString strText);

public slots:
    void onEditFinished(QString strText);

private:
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CFieldTextEdit *m_textEdit = nullptr;
};

} // namespace Ovrana

#endif
