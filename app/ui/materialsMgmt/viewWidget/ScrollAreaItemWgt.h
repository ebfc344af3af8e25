#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_SCROLLAREAITEMWGT_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_SCROLLAREAITEMWGT_H

#include <QModelIndex>
#include <QPointer>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QResizeEvent;
class QVBoxLayout;

namespace TesselControl {
class CIconPushButton;
class CLabel;
}

namespace Ovrana {

class MaterialListView;
class MaterialSortFilterProxyModel;

// One foldable group of the library view: a header with the group's check
// box, its title (a date or a colour-tag icon), a separator and a fold
// button, over a list view exactly as high as its rows. Visible exactly
// while its proxy has rows. Its child widgets are made on first need (the
// view binds the groups near its visible part): until then the bare group
// takes its full height, so that a view of hundreds of groups does not build
// and style them all. The title, fold and check state are the group's own,
// made or not; the child widgets only show them.
class ScrollAreaItemWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollAreaItemWgt(QWidget *parent = nullptr);

    // Null shows nothing and hides the group. The list view shows the proxy
    // once it is bound; until then it only takes the proxy's height.
    void setProxyModel(MaterialSortFilterProxyModel *proxy);
    MaterialSortFilterProxyModel *proxyModel() const;
    // Hands the group's proxy to its list view (the view binds the groups
    // near its visible part), making the child widgets first; unbinding
    // leaves the list view without model.
    void bindListView();
    void unbindListView();
    bool isListViewBound() const;
    // Forgets the proxy, leaving the title and the visibility alone.
    void releaseProxy();

    // True once the child widgets are made.
    bool isFormBuilt() const { return m_listView != nullptr; }
    // The child widget accessors make the child widgets.
    MaterialListView *listView() const;
    void setTitleText(const QString &text);
    QString titleText() const;
    // The colour-tag icon the title shows, empty for a date title.
    QString titleIconPath() const { return m_titleIcon; }
    // Folds (false) or unfolds the group, as a click on the fold button.
    void setFoldButtonChecked(bool checked);
    bool foldButtonChecked() const;
    int checkState() const;
    // As a click on the group's box: its pictures follow, the form stays
    // unmade.
    void setCheckState(int state);
    QCheckBox *multiSelCheckBox() const;
    TesselControl::CIconPushButton *foldButton() const;
    // Header and list view (while unfolded), made or not.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QString colorTagIconPath(int tag);

signals:
    // The list view was just made, before it gets a model.
    void listViewCreated(Ovrana::MaterialListView *list);

public slots:
    void onFoldBtnClicked(bool isChecked);
    void onMultiSelCheckBox(int state);
    void onModelCheckStateChanged(QModelIndex topLeft, QModelIndex bottomRight, QVector<int> roles);
    void decideCheckState(Ovrana::MaterialSortFilterProxyModel *pModel);

protected slots:
    void onModelNumberChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void ensureFormBuilt() const;
    // The width the list view gets (or would get) in the stack.
    int listWidth() const;
    void applyCheckState(int state);
    void refreshTitle(MaterialSortFilterProxyModel *proxy);
    void setTitleIcon(const QString &path);
    // Recomputes the box without reporting the change back to the proxy.
    void decideCheckStateQuietly(MaterialSortFilterProxyModel *proxy);
    void connectCheckBox(bool on);

    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_headerLayout = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QCheckBox *m_multiSelCheckBox = nullptr;
    TesselControl::CLabel *m_dateLabel = nullptr;
    QFrame *m_frame = nullptr;
    TesselControl::CIconPushButton *m_foldBtn = nullptr;
    MaterialListView *m_listView = nullptr;
    QString m_titleIcon;
    QString m_titleText;
    bool m_unfolded = true;
    int m_checkState = Qt::Unchecked;
    // The group's proxy, whose signals reach the group; the list view shows
    // it only while bound.
    QPointer<MaterialSortFilterProxyModel> m_proxy;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_SCROLLAREAITEMWGT_H
