#ifndef PLATFORM_TESSELCONTROL_CBASECOMBOBOX_H
#define PLATFORM_TESSELCONTROL_CBASECOMBOBOX_H

#include <QComboBox>

namespace TesselControl {

class CDropListView;
class CIconPushButton;

// Combo box with a list-view drop list, its own arrow button and a clear
// button that empties the choice. Subclasses hook the list's opening and
// closing through showListView and hideListView.
class CBaseComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CBaseComboBox(QWidget *parent = nullptr);

    // A disabled entry cannot be chosen by mouse, keys or wheel. Unknown
    // indexes are ignored.
    void setItemEnable(int index, bool enabled);
    bool isItemEnabled(int index) const;
    // Lets the drop list grow to `width` when wider than the combo box.
    void setListViewExpand(bool expand, int width);
    // QComboBox::setModel is not virtual; this keeps the library's list view.
    void setModel(QAbstractItemModel *model);
    CDropListView *dropListView() const;
    void setClearEnable(bool enable);
    bool clearEnable() const;
    // Whether a click on the combo box closes its open list.
    void setClickComboBoxHide(bool hide);
    bool clickComboBoxHide() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void signalListViewShown();
    void signalListViewHidden();

protected:
    virtual void showListView();
    virtual void hideListView();
    virtual CIconPushButton *arrowButton() const;
    virtual CIconPushButton *clearButton() const;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeButtons();
    void showClearButton(bool show);

    CDropListView *m_listView = nullptr;
    CIconPushButton *m_arrowButton = nullptr;
    CIconPushButton *m_clearButton = nullptr;
    bool m_expand = false;
    int m_expandWidth = 0;
    bool m_clearEnable = false;
    bool m_clickHides = true;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CBASECOMBOBOX_H
