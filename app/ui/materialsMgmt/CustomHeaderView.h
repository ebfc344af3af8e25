#ifndef APP_UI_MATERIALSMGMT_CUSTOMHEADERVIEW_H
#define APP_UI_MATERIALSMGMT_CUSTOMHEADERVIEW_H

#include <QHeaderView>

namespace Ovrana {

// The details table's header: a tri-state box in the first section that
// selects or clears every row, and a sort arrow of our own.
class CustomHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CustomHeaderView(QWidget *parent = nullptr);

    int checkState() const { return m_checkState; }
    void setCheckState(int state);
    // The arrow stands where the table is sorted.
    int sortSection() const { return sortIndicatorSection(); }
    // The box of the first section, in header coordinates.
    QRect checkBoxRect() const;

signals:
    void signalCheckStateChanged(Qt::CheckState checkedState);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_checkState = Qt::Unchecked;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSTOMHEADERVIEW_H
