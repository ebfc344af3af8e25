#ifndef PLATFORM_TESSELCONTROL_CTABLEVIEW_H
#define PLATFORM_TESSELCONTROL_CTABLEVIEW_H

#include "platform/tesselcontrol/CAbstractItemView.h"

#include <QPixmap>
#include <QTableView>

namespace TesselControl {

// Table view of the library; without rows it shows its no-data picture in
// the middle (a null picture shows nothing).
class CTableView : public QTableView, public CAbstractItemView
{
    Q_OBJECT

public:
    explicit CTableView(QWidget *parent = nullptr);

    void setNoDataPixmap(const QPixmap &pixmap);
    QPixmap noDataPixmap() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_noData;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTABLEVIEW_H
