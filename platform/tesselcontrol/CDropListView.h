#ifndef PLATFORM_TESSELCONTROL_CDROPLISTVIEW_H
#define PLATFORM_TESSELCONTROL_CDROPLISTVIEW_H

#include <QListView>

namespace TesselControl {

// The drop-down list of the library's combo boxes: rows of one height.
class CDropListView : public QListView
{
    Q_OBJECT

public:
    explicit CDropListView(QWidget *parent = nullptr);

    void setItemHeight(int height);
    int itemHeight() const;

protected:
    QSize viewportSizeHint() const override;

private:
    int m_itemHeight = 32;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CDROPLISTVIEW_H
