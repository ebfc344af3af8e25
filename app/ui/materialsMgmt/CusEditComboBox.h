#ifndef APP_UI_MATERIALSMGMT_CUSEDITCOMBOBOX_H
#define APP_UI_MATERIALSMGMT_CUSEDITCOMBOBOX_H

#include "platform/tesselcontrol/CBaseComboBox.h"

namespace TesselControl {
class CLineEdit;
class CMenu;
} // namespace TesselControl

namespace Ovrana {

// Combo box whose face is its own line edit: it shows the current item
// (elided) or takes typed text, keeps typing alive while the drop list is
// open, picks one of three context menus by the text's state and reports the
// text to apply when the drop list closes.
class CusEditComboBox : public TesselControl::CBaseComboBox
{
    Q_OBJECT

public:
    explicit CusEditComboBox(QWidget *parent = nullptr);
    ~CusEditComboBox() override;

    void setEditable(bool editable);
    virtual void setPlaceholder(const QString &text);
    QString placeholder() const;
    QString elidedDisplayText(const QString &text) const;
    QString savedSelectionText() const;
    int savedSelectionStart() const;

    TesselControl::CLineEdit *editLine() const;

    // Menus for a text without selection, for selected text, for no text.
    void setAddressMenu(TesselControl::CMenu *menu);
    void setEditMenu(TesselControl::CMenu *menu);
    void setEmptyTextMenu(TesselControl::CMenu *menu);
    // The next press on the line edit is left to the line edit alone.
    void setSkipNextPress(bool skip);
    // Closing the drop list reports nothing while set.
    void setSuppressDropResult(bool suppress);
    bool suppressDropResult() const;

signals:
    void signalDropViewClicked();
    void signalShowContextMenu(bool bTrue);
    void signalDropSelItemChanged(QString qstrNewMsg);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *object, QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showListView() override;
    void hideListView() override;

private:
    bool lineEditPressed(QMouseEvent *e);
    bool dropListEvent(QEvent *e);
    void openMenu(TesselControl::CMenu *menu, bool keepSelection);
    void showArrow(bool arrow);

    TesselControl::CMenu *addressMenu = nullptr;
    TesselControl::CMenu *editMenu = nullptr;
    TesselControl::CMenu *emptyTextMenu = nullptr;
    QString savedSelection;
    int savedSelectionBegin = -1;
    bool skipNextPress = false;
    TesselControl::CLineEdit *m_lineEdit = nullptr;
    bool suppressDrop = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CUSEDITCOMBOBOX_H
