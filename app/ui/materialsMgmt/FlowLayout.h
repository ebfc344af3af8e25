#ifndef APP_UI_MATERIALSMGMT_FLOWLAYOUT_H
#define APP_UI_MATERIALSMGMT_FLOWLAYOUT_H

#include <QLayout>
#include <QList>
#include <QStyle>

namespace Ovrana {

// Places items left to right and wraps to a new row when the next item would
// pass the right edge; its height follows its width.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    int layoutItems(const QRect &rect, bool testOnly) const;
    int defaultSpacing(QStyle::PixelMetric pm) const;

    QList<QLayoutItem *> itemList;
    int hSpace;
    int vSpace;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_FLOWLAYOUT_H
