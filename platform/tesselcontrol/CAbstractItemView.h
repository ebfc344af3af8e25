#ifndef PLATFORM_TESSELCONTROL_CABSTRACTITEMVIEW_H
#define PLATFORM_TESSELCONTROL_CABSTRACTITEMVIEW_H

class QAbstractItemView;

namespace TesselControl {

class CScrollBarDelegate;

// What the library's item views share: their scroll-bar delegate and
// columns that follow their contents.
class CAbstractItemView
{
public:
    explicit CAbstractItemView(QAbstractItemView *view);
    virtual ~CAbstractItemView();

    CScrollBarDelegate *scrollBarDeleate() const;
    // The column's width follows its contents (tree and table views).
    void setColumnResizeToContents(int column);

private:
    QAbstractItemView *m_view = nullptr;
    CScrollBarDelegate *m_scrollBarDelegate = nullptr;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CABSTRACTITEMVIEW_H
