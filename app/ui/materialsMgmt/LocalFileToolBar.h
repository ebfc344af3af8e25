/*
 * Splits the bar's start in two: the constructor builds the widgets, and setUpBar then adds the
 * breadcrumb, the recent folders and the signal links. Requests to open a folder leave through
 * signalEditingFinished, while navigateTo and showIndexPath bring the bar in line with a folder
 * chosen elsewhere and emit no such request. The slots share the two history lists and the two
 * flags at the end of the class.
 */
#ifndef APP_UI_MATERIALSMGMT_LOCALFILETOOLBAR_H
#define APP_UI_MATERIALSMGMT_LOCALFILETOOLBAR_H

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class QFrame;
class QGridLayout;
class QHBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CMenu;
class CRadioIconGroup;
} // namespace TesselControl

namespace Ovrana {

class CusEditComboBox;
class CustomCrumb;
class RecordPathModel;

// The bar above the local folder view: back and forward through visited
// folders, the path field (a breadcrumb until the user types), refresh and
// the big-pictures/details switch. It checks typed paths and reports the
// folder to open; it never opens one itself.
class LocalFileToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit LocalFileToolBar(QWidget *parent = nullptr);
    ~LocalFileToolBar() override;

    // Needed once, before the path and history methods are used.
    void setUpBar();
    bool openPath(const QString &text);
    bool navigateTo(const QString &path);
    QString currentPathText() const;
    void showIndexPath(const QModelIndex &index);
    void focusPathEdit();
    void selectPathEditText();
    void removeEditText(int position, int length);
    QString savedSelectionText() const;
    int savedSelectionStart() const;
    void setAddressMenu(TesselControl::CMenu *menu);
    void setEditMenu(TesselControl::CMenu *menu);
    void setEmptyTextMenu(TesselControl::CMenu *menu);

    QStringList backHistoryPaths() const;
    QStringList forwardHistoryPaths() const;
    QString backIconPath() const;
    QString forwardIconPath() const;
    CusEditComboBox *pathField() const;
    CustomCrumb *crumbBar() const;

    // These widgets are children of the bar, which deletes them; outside code may use the pointers
    // but must not delete them.
    TesselControl::CIconPushButton *BackBtn = nullptr;
    TesselControl::CIconPushButton *AdvanceBtn = nullptr;
    CusEditComboBox *PathEditComboBox = nullptr;
    QFrame *frame = nullptr;
    TesselControl::CIconPushButton *RefreshBtn = nullptr;
    TesselControl::CRadioIconGroup *IconGroup = nullptr;

signals:
    void signalUpdatePathModel(QString strPath);
    void signalPreViewBigPic();
    void signalPreviewDetailPic();
    void signalEditPathIsNotExsist(QString strPath);
    void signalEditingFinished(QString strOutputPath);
    // Carries the text as it stood in the field or breadcrumb, whereas signalEditingFinished
    // carries the converted path.
    void signalLocalFileRefresh(QString qstrPath);

public slots:
    void onShowDropView();
    void onButtonClicked(int index);
    void onRefreshBtnClicked();
    void onAdvanceBtnClicked();
    void onBackBtnClicked();
    void onFocusIn();
    void onFocusOut(QString strShowText);
    void onEnterBtnClicked();
    void onCustomCrumbDataModified(QString strNewText);
    void onNodeSelected(int selndex);
    void onSelItemChanged(QString strSelPath);

private:
    void setupForm();
    void loadRecordedPaths();
    void setBackIcon(const QString &path);
    void setForwardIcon(const QString &path);
    void showCrumbPath(const QString &path);
    void rejectPath(const QString &text);
    // Shows the breadcrumb over the field, or the field's own text.
    void setCrumbShown(bool shown);
    void connectFocusOut();
    void disconnectFocusOut();
    void leaveEdit();

    // Row 0 is the newest folder, which is why the destructor walks the rows backwards.
    RecordPathModel *recentPaths = nullptr;
    CustomCrumb *crumb = nullptr;
    // Ends with the folder shown, so a single entry means there is nowhere to go back to.
    QStringList backHistory;
    // Folders left through Back, the most recent last.
    QStringList forwardHistory;
    // Follows the breadcrumb's underline signal and makes onFocusIn skip one switch to editing.
    bool pointerOnCrumb = false;
    // While true, losing the focus does not commit the field.
    bool editMenuOpen = false;
    QString m_backIcon;
    QString m_forwardIcon;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_LOCALFILETOOLBAR_H
