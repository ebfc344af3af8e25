/*
 * Keeps a group's title, fold and check state in plain fields and mirrors them into child widgets
 * that buildForm() makes on demand. setProxyModel() is the main entry: it connects the proxy's
 * count and data signals, sets visibility and title, and recounts the check state. Checks flow
 * both ways, from the box through onMultiSelCheckBox() into the source, and from the data through
 * onModelCheckStateChanged() back to the box; each direction is disconnected while the other
 * writes, or one change would set off the next. Until the form exists, sizeHint() computes the
 * height that the stack reserves.
 */
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"

#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidgetResources.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/settings/UIRecord.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMetaType>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <vector>

namespace Ovrana {

namespace {

const char *const noTagIcon = ":/Editor/Label/Images/label/label_no.svg";
// A list view one cell wide.
const int oneColumnWidth = 212;

// A click on a partly checked box checks it: the group's pictures all
// become selected instead of none.
class GroupCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        if (checkState() == Qt::PartiallyChecked)
            setCheckState(Qt::Checked);
        else
            QCheckBox::nextCheckState();
    }
};

QIcon normalOffIcon(const QString &file)
{
    QIcon icon;
    icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace

ScrollAreaItemWgt::ScrollAreaItemWgt(QWidget *parent)
    : QWidget(parent)
{
    initViewWidgetResources();
    qRegisterMetaType<QVector<int>>("QVector<int>");
    setAttribute(Qt::WA_StyledBackground);
    setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("ScrollAreaItemWgt"));
    resize(717, 460);
    // With a fixed vertical policy the stack gives the group exactly its sizeHint() height, so a
    // change of height needs updateGeometry() to take effect.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWindowTitle(QCoreApplication::translate("ScrollAreaItemWgt", "ScrollAreaItemWgt"));
}

void ScrollAreaItemWgt::ensureFormBuilt() const
{
    // The accessors are const but may have to make the widgets, hence the cast. m_listView is set
    // before listViewCreated goes out, so a slot that asks for listView() does not start a second
    // build.
    if (!isFormBuilt())
        const_cast<ScrollAreaItemWgt *>(this)->buildForm();
}

MaterialListView *ScrollAreaItemWgt::listView() const
{
    ensureFormBuilt();
    return m_listView;
}

QCheckBox *ScrollAreaItemWgt::multiSelCheckBox() const
{
    ensureFormBuilt();
    return m_multiSelCheckBox;
}

TesselControl::CIconPushButton *ScrollAreaItemWgt::foldButton() const
{
    ensureFormBuilt();
    return m_foldBtn;
}

QSize ScrollAreaItemWgt::sizeHint() const
{
    if (isFormBuilt())
        return QWidget::sizeHint();
    // As the made form would be: the header row over a list view as high as
    // its rows in the width the group gets.
    const int headerHeight = 32;
    // 32 is the date label's fixed height, the tallest item of the header. A folded group, or one
    // without proxy, ends with just these 32 pixels.
    int height = headerHeight;
    if (m_unfolded && m_proxy) {
        const int rows = m_proxy->rowCount();
        const int listHeight = MaterialListView::heightForRows(rows, listWidth());
        // One column at least while narrower than a cell.
        height += listHeight >= 0 ? listHeight : MaterialListView::heightForRows(rows, oneColumnWidth);
    }
    // No width of its own: the stack must not keep the groups from narrowing.
    return QSize(0, height);
}

// An unplaced group still has the 717 pixels from its constructor, which would give the wrong
// number of columns. The parent's width is right as long as the stack has no side margins.
int ScrollAreaItemWgt::listWidth() const
{
    // The stack gives every group its own width before it is placed.
    return parentWidget() ? parentWidget()->width() : width();
}

QSize ScrollAreaItemWgt::minimumSizeHint() const
{
    // A layout may shrink a widget to its minimum hint, and the base class has no valid one for a
    // group without a layout. Returning the full height makes the estimate hold.
    return isFormBuilt() ? QWidget::minimumSizeHint() : sizeHint();
}

void ScrollAreaItemWgt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width changes the rows of the list view to be.
    if (!isFormBuilt())
        updateGeometry();
}

void ScrollAreaItemWgt::buildForm()
{
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_headerLayout = new QHBoxLayout();
    m_headerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_headerLayout->setSpacing(8);
    // Negative top and bottom: the style's default margins.
    m_headerLayout->setContentsMargins(16, -1, 16, -1);

    m_titleLayout = new QHBoxLayout();
    m_titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_titleLayout->setSpacing(0);

    m_multiSelCheckBox = new GroupCheckBox(this);
    m_multiSelCheckBox->setObjectName(QStringLiteral("multiSelCheckBox"));
    m_multiSelCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_multiSelCheckBox->setFixedSize(24, 24);
    // Just the starting mode: QCheckBox turns tristate on itself once it is given
    // PartiallyChecked. From then on a click on an empty box reports the partial state first,
    // which onMultiSelCheckBox() raises to Checked.
    m_multiSelCheckBox->setTristate(false);
    m_titleLayout->addWidget(m_multiSelCheckBox);

    m_dateLabel = new TesselControl::CLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_dateLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_dateLabel->setFixedHeight(32);
    m_dateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLayout->addWidget(m_dateLabel);
    m_headerLayout->addLayout(m_titleLayout);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_frame->setFixedHeight(1);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_frame->setStyleSheet(QString());
    m_headerLayout->addWidget(m_frame);

    m_foldBtn = new TesselControl::CIconPushButton(this);
    m_foldBtn->setObjectName(QStringLiteral("foldBtn"));
    m_foldBtn->setFixedSize(24, 24);
    m_foldBtn->setCheckable(true);
    m_foldBtn->setChecked(true);
    // Loaded once for every group: a view of day groups builds hundreds.
    // Never freed, so no icon outlives the icon engines at exit.
    static const QIcon *const up =
        new QIcon(normalOffIcon(QStringLiteral(":/Editor/Button/Images/Button/common_angle_up_sm.svg")));
    static const QIcon *const down =
        new QIcon(normalOffIcon(QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg")));
    // Checked means unfolded. Each hover icon is the resting icon of the other state, so hovering
    // shows what a click leads to.
    m_foldBtn->setProperty("m_normalIcon", *up);
    m_foldBtn->setProperty("m_hoverIcon", *down);
    m_foldBtn->setProperty("m_checkedNormalIcon", *down);
    m_foldBtn->setProperty("m_checkedHoverIcon", *up);
    m_headerLayout->addWidget(m_foldBtn);
    m_verticalLayout->addLayout(m_headerLayout);

    m_listView = new MaterialListView(this);
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setFrameShadow(QFrame::Plain);
    m_listView->setLineWidth(0);
    m_listView->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout->addWidget(m_listView);

    // clicked comes from a click and not from setChecked(), so restoring the fold state below does
    // not call the slot.
    connect(m_foldBtn, SIGNAL(clicked(bool)), this, SLOT(onFoldBtnClicked(bool)));
    // Children made in a shown group stay hidden unless shown.
    m_multiSelCheckBox->show();
    m_dateLabel->show();
    m_frame->show();
    m_foldBtn->show();
    // The state kept while the form was not made.
    m_foldBtn->setChecked(m_unfolded);
    m_listView->setVisible(m_unfolded);
    // Set before the box is connected: otherwise restoring the state would count as a click and be
    // written to all the group's pictures, and a partial state would check every one of them.
    m_multiSelCheckBox->setCheckState(Qt::CheckState(m_checkState));
    connectCheckBox(true);
    if (m_titleIcon.isEmpty())
        m_dateLabel->setText(m_titleText);
    else
        setTitleIcon(m_titleIcon);
    // ViewWidget sets spacing, delegate and scroll policy in response, ahead of the first height
    // computed below.
    emit listViewCreated(m_listView);
    // The list view in the group's width at once, so that its first height
    // is the one the group took so far.
    m_listView->resize(listWidth(), m_listView->height());
    m_listView->setPlaceholderModel(m_proxy);
    m_listView->fitHeightToModel();
    updateGeometry();
}

// Acts as a switch around code that sets the box itself. Calls must come in off and on pairs: a
// second on without an off would add a second connection and run onMultiSelCheckBox() twice per
// change.
void ScrollAreaItemWgt::connectCheckBox(bool on)
{
    if (!m_multiSelCheckBox)
        return;
    if (on)
        connect(m_multiSelCheckBox, SIGNAL(stateChanged(int)), this, SLOT(onMultiSelCheckBox(int)));
    else
        disconnect(m_multiSelCheckBox, SIGNAL(stateChanged(int)), this, SLOT(onMultiSelCheckBox(int)));
}

MaterialSortFilterProxyModel *ScrollAreaItemWgt::proxyModel() const
{
    return m_proxy.data();
}

void ScrollAreaItemWgt::bindListView()
{
    if (!m_proxy)
        return;
    ensureFormBuilt();
    if (m_listView->model() != m_proxy)
        m_listView->setModel(m_proxy);
}

void ScrollAreaItemWgt::unbindListView()
{
    if (m_listView && m_listView->model())
        m_listView->setModel(nullptr);
}

void ScrollAreaItemWgt::releaseProxy()
{
    // Has to come before m_proxy is cleared. The placeholder goes before the model too, or the
    // list view left without model would take the height of the proxy being released.
    if (m_proxy)
        disconnect(m_proxy, nullptr, this, nullptr);
    m_proxy = nullptr;
    if (m_listView)
        m_listView->setPlaceholderModel(nullptr);
    unbindListView();
}

bool ScrollAreaItemWgt::isListViewBound() const
{
    return m_listView && m_listView->model() != nullptr;
}

void ScrollAreaItemWgt::setProxyModel(MaterialSortFilterProxyModel *proxy)
{
    MaterialSortFilterProxyModel *current = proxyModel();
    // The same proxy again is a refresh: its rows or title may have changed, but its connections
    // and the bound model are still right, so only visibility, title and height are renewed.
    if (proxy == current) {
        if (!proxy) {
            hide();
            return;
        }
        setVisible(proxy->rowCount() > 0);
        refreshTitle(proxy);
        if (m_listView)
            m_listView->fitHeightToModel();
        else
            updateGeometry();
        return;
    }
    if (current)
        disconnect(current, nullptr, this, nullptr);
    m_proxy = proxy;
    if (m_listView)
        m_listView->setPlaceholderModel(proxy);
    if (proxy) {
        connect(proxy, &MaterialSortFilterProxyModel::signalMaterialCountChanged, this,
                &ScrollAreaItemWgt::onModelNumberChanged);
        connect(proxy, &QAbstractItemModel::dataChanged, this, &ScrollAreaItemWgt::onModelCheckStateChanged);
        setVisible(proxy->rowCount() > 0);
        // A bound list view moves straight to the new proxy; an unbound one
        // waits for the view to bind it.
        if (isListViewBound())
            m_listView->setModel(proxy);
        else if (m_listView)
            m_listView->fitHeightToModel();
        else
            updateGeometry();
        refreshTitle(proxy);
        decideCheckStateQuietly(proxy);
        return;
    }
    // Back to the state of a fresh group, so that one reused for a later proxy starts with a
    // neutral title and unfolded.
    hide();
    unbindListView();
    if (UIRecord().groupMode() != 0)
        setTitleIcon(QString::fromLatin1(noTagIcon));
    else
        setTitleText(QString());
    setFoldButtonChecked(true);
}

QString ScrollAreaItemWgt::colorTagIconPath(int tag)
{
    switch (tag) {
    case 2:
        return QStringLiteral(":/Editor/Label/Images/label/label_red.svg");
    case 3:
        return QStringLiteral(":/Editor/Label/Images/label/label_yellow.svg");
    case 4:
        return QStringLiteral(":/Editor/Label/Images/label/label_green.svg");
    default:
        return QString::fromLatin1(noTagIcon);
    }
}

void ScrollAreaItemWgt::refreshTitle(MaterialSortFilterProxyModel *proxy)
{
    if (proxy->isColorTagGroup()) {
        setTitleIcon(colorTagIconPath(proxy->groupColorTag()));
        return;
    }
    // Expects a title that begins with the year: "2106-02" becomes "Unknown", "2023-05" stays as
    // it is. Just the prefix is tested, so the length of the date does not matter.
    const QString title = proxy->groupTitle();
    // The year of the no-date sentinel.
    setTitleText(title.startsWith(QLatin1String("2106")) ? tr("Unknown") : title);
}

void ScrollAreaItemWgt::setTitleIcon(const QString &path)
{
    // Stored before the early return, so that buildForm() can apply it later. Icon and text clear
    // each other, which lets an empty path stand for a text title.
    m_titleIcon = path;
    m_titleText.clear();
    if (!m_dateLabel)
        return;
    m_dateLabel->setText(QString());
    m_dateLabel->setPixmap(normalOffIcon(path).pixmap(QSize(20, 20), QIcon::Normal, QIcon::Off));
}

void ScrollAreaItemWgt::setTitleText(const QString &text)
{
    m_titleIcon.clear();
    m_titleText = text;
    if (m_dateLabel)
        m_dateLabel->setText(text);
}

QString ScrollAreaItemWgt::titleText() const
{
    return m_titleText;
}

void ScrollAreaItemWgt::setFoldButtonChecked(bool checked)
{
    onFoldBtnClicked(checked);
}

bool ScrollAreaItemWgt::foldButtonChecked() const
{
    return m_unfolded;
}

int ScrollAreaItemWgt::checkState() const
{
    return m_checkState;
}

void ScrollAreaItemWgt::setCheckState(int state)
{
    // As a click on the box: the group's pictures follow.
    onMultiSelCheckBox(state);
}

void ScrollAreaItemWgt::applyCheckState(int state)
{
    // Does not hold back the box's signal: unless the box is disconnected first, a changed state
    // is treated as a click and written to the pictures.
    m_checkState = state;
    if (m_multiSelCheckBox)
        m_multiSelCheckBox->setCheckState(Qt::CheckState(state));
}

void ScrollAreaItemWgt::decideCheckState(MaterialSortFilterProxyModel *pModel)
{
    if (!pModel)
        return;
    const int rows = pModel->rowCount();
    if (rows < 1) {
        applyCheckState(Qt::Unchecked);
        return;
    }
    // With 3 rows, 0 checked gives Unchecked, 3 give Checked, and 1 or 2 give PartiallyChecked.
    // toBool() takes every state other than 0 as checked.
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (pModel->index(row, 0).data(Qt::CheckStateRole).toBool())
            ++checked;
    }
    if (checked == 0)
        applyCheckState(Qt::Unchecked);
    else if (checked == rows)
        applyCheckState(Qt::Checked);
    else
        applyCheckState(Qt::PartiallyChecked);
}

void ScrollAreaItemWgt::decideCheckStateQuietly(MaterialSortFilterProxyModel *proxy)
{
    connectCheckBox(false);
    decideCheckState(proxy);
    connectCheckBox(true);
}

void ScrollAreaItemWgt::onFoldBtnClicked(bool isChecked)
{
    m_unfolded = isChecked;
    // Without list view the new sizeHint() must be announced; with one, showing or hiding it makes
    // the layout ask again. The fold button exists whenever the list view does, as buildForm()
    // makes it earlier.
    if (!m_listView) {
        updateGeometry();
        return;
    }
    m_foldBtn->setChecked(isChecked);
    m_listView->setVisible(isChecked);
}

void ScrollAreaItemWgt::onMultiSelCheckBox(int state)
{
    // A partly checked group ticked checks all its pictures.
    if (state == Qt::PartiallyChecked)
        state = Qt::Checked;
    connectCheckBox(false);
    applyCheckState(state);
    connectCheckBox(true);
    MaterialSortFilterProxyModel *proxy = proxyModel();
    if (!proxy)
        return;
    // While the source is written, each dataChanged would recount all rows and could put a
    // half-way partial state over the one just chosen.
    disconnect(proxy, &QAbstractItemModel::dataChanged, this, &ScrollAreaItemWgt::onModelCheckStateChanged);
    std::vector<int> ids;
    const int rows = proxy->rowCount();
    ids.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        ids.push_back(proxy->index(row, 0).data(MaterialIdRole).toInt());
    proxy->forwardToSource(state, ids);
    connect(proxy, &QAbstractItemModel::dataChanged, this, &ScrollAreaItemWgt::onModelCheckStateChanged);
}

void ScrollAreaItemWgt::onModelCheckStateChanged(QModelIndex, QModelIndex, QVector<int> roles)
{
    // sender() is set only while a signal is being delivered, so a plain call does nothing, and
    // neither does a signal left over from a former proxy.
    auto *proxy = qobject_cast<MaterialSortFilterProxyModel *>(sender());
    if (!proxy || proxy != proxyModel())
        return;
    connectCheckBox(false);
    // By Qt's convention an empty list means that any role may have changed, so the checks are
    // counted again.
    if (roles.isEmpty())
        decideCheckState(proxy);
    for (int role : roles) {
        if (role == Qt::CheckStateRole)
            decideCheckState(proxy);
    }
    connectCheckBox(true);
}

void ScrollAreaItemWgt::onModelNumberChanged()
{
    auto *proxy = qobject_cast<MaterialSortFilterProxyModel *>(sender());
    if (!proxy || proxy != proxyModel())
        return;
    setVisible(proxy->rowCount() > 0);
    // A bound list view follows through its own connection.
    if (!m_listView)
        updateGeometry();
    else if (!isListViewBound())
        m_listView->fitHeightToModel();
    // The share of checked rows changes with the count: with 3 of 4 checked, removing the
    // unchecked one turns partial into Checked.
    decideCheckStateQuietly(proxy);
}

} // namespace Ovrana
