#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_TEXTREMARK_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_TEXTREMARK_H

#include <QString>
#include <QWidget>

class QTextEdit;
class QToolButton;

namespace Ovrana {

// Read-only viewer of a text remark; an empty remark hides the text.
class TextRemark : public QWidget
{
    Q_OBJECT

public:
    explicit TextRemark(QWidget *parent = nullptr);

    void setRemarkText(QString text);
    QTextEdit *textEdit() const { return m_textEdit; }

private:
    QToolButton *m_toolButton = nullptr;
    QTextEdit *m_textEdit = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_TEXTREMARK_H
