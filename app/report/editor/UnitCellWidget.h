#ifndef APP_REPORT_EDITOR_UNITCELLWIDGET_H
#define APP_REPORT_EDITOR_UNITCELLWIDGET_H

#include <QPoint>
#include <QWidget>

namespace TesselControl {
class CLabel;
class CLineEdit;
}

namespace Ovrana {

// A title above a one-line editor for one grid cell of a table.
class UnitCellWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UnitCellWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setLabelText(const QString &text);
    // x the grid row, y the grid column; (-1, -1) for none.
    QPoint cellPosition() const { return m_cellPosition; }
    void setCellPosition(const QPoint &position) { m_cellPosition = position; }

signals:
    void signalEditFinished(QString t_str);

private:
    QPoint m_cellPosition{-1, -1};
    TesselControl::CLabel *m_title = nullptr;
    TesselControl::CLineEdit *m_edit = nullptr;
};

} // namespace Ovrana

#endif
