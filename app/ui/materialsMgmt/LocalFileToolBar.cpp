/*
 * Turns typed paths, crumb clicks, drop-list picks and refreshes into one checked request to open
 * a folder. They all go through openPath, which validates the text, lets navigateTo update the
 * breadcrumb and history, and then emits signalEditingFinished. Back and Forward skip that check
 * and move entries between the two history lists themselves. Losing focus also commits the field,
 * so slots that take the focus away on purpose first cut the focus-out link. setUpBar has to run
 * after construction, because it creates the breadcrumb and makes the connections.
 */
#include "app/ui/materialsMgmt/LocalFileToolBar.h"

#include "app/model/materialInfoListModel/RecordPathModel.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/LocalPathRule.h"
#include "senv/svc/util/ObjectTeardown.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

using TesselControl::CIconPushButton;
using TesselControl::CLineEdit;

namespace Ovrana {

namespace {

const char BackIcon[] = ":/Editor/Arrow/Images/Arrow/common_angle_left_sm.svg";
const char BackIconDisabled[] = ":/Editor/Arrow/Images/Arrow/common_angle_left_sm_dis.svg";
const char ForwardIcon[] = ":/Editor/Arrow/Images/Arrow/common_angle_right_sm.svg";
const char ForwardIconDisabled[] = ":/Editor/Arrow/Images/Arrow/common_angle_right_sm_dis.svg";

} // namespace

LocalFileToolBar::LocalFileToolBar(QWidget *parent)
    : QWidget(parent)
    , recentPaths(new RecordPathModel(this))
{
    setupForm();
}

// Saves the recent folders and the current path while the child widgets and the model still exist;
// they are destroyed later, by the QWidget and QObject destructors.
LocalFileToolBar::~LocalFileToolBar()
{
    // Oldest first, so the next start pushes them back in the same order.
    QStringList recent;
    for (int row = recentPaths->rowCount() - 1; row >= 0; --row)
        recent << recentPaths->data(recentPaths->index(row, 0)).toString();
    UIRecord record;
    record.setLocalSearchPath(recent.join(QLatin1Char(',')));
    record.setLocalPreviewPath(currentPathText());
    disconnectChildrenFrom(this);
}

// Builds the widgets and their layout only: arrows and path row share the first grid column, the
// view switch sits in the second. Nothing is connected here and crumb stays null until setUpBar.
void LocalFileToolBar::setupForm()
{
    setObjectName(QStringLiteral("LocalFileToolBar"));
    resize(821, 260);
    setWindowTitle(QCoreApplication::translate("LocalFileToolBar", "LocalFileToolBar"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *outer = new QHBoxLayout;
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setSpacing(8);
    auto *arrows = new QHBoxLayout;
    arrows->setObjectName(QStringLiteral("horizontalLayout_2"));
    arrows->setSpacing(0);
    BackBtn = new CIconPushButton(this);
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    BackBtn->setFixedSize(24, 24);
    AdvanceBtn = new CIconPushButton(this);
    AdvanceBtn->setObjectName(QStringLiteral("AdvanceBtn"));
    AdvanceBtn->setFixedSize(24, 24);
    arrows->addWidget(BackBtn);
    arrows->addWidget(AdvanceBtn);

    auto *pathRow = new QHBoxLayout;
    pathRow->setObjectName(QStringLiteral("horizontalLayout"));
    pathRow->setSpacing(0);
    PathEditComboBox = new CusEditComboBox(this);
    PathEditComboBox->setObjectName(QStringLiteral("PathEditComboBox"));
    PathEditComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PathEditComboBox->setFixedHeight(32);
    PathEditComboBox->setMinimumWidth(0);
    PathEditComboBox->setMaximumWidth(16777215);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedSize(1, 32);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    RefreshBtn = new CIconPushButton(this);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    RefreshBtn->setFixedSize(32, 32);
    pathRow->addWidget(PathEditComboBox);
    pathRow->addWidget(frame);
    pathRow->addWidget(RefreshBtn);

    outer->addLayout(arrows);
    outer->addLayout(pathRow);
    grid->addLayout(outer, 0, 0);
    IconGroup = new TesselControl::CRadioIconGroup(this);
    IconGroup->setObjectName(QStringLiteral("IconGroup"));
    IconGroup->setFixedSize(64, 32);
    IconGroup->setStyleSheet(QString());
    grid->addWidget(IconGroup, 0, 1);
}

// Call this once. A second run would create another breadcrumb and double the connections that are
// not made as unique.
void LocalFileToolBar::setUpBar()
{
    setBackIcon(QString::fromLatin1(BackIconDisabled));
    BackBtn->setToolTip(tr("BackvqqOlSZWptXIlHMR"));
    setForwardIcon(QString::fromLatin1(ForwardIconDisabled));
    AdvanceBtn->setToolTip(tr("XQjrdQgAwnKPRTKUnL"));
    RefreshBtn->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_reflash.svg")));

    const QString bigNormal = QStringLiteral(":/Editor/Button/Images/Button/common_picture_nor.svg");
    const QString bigSelected = QStringLiteral(":/Editor/Button/Images/Button/common_picture_sel.svg");
    const QString listNormal = QStringLiteral(":/Editor/Button/Images/Button/common_list_nor.svg");
    const QString listSelected = QStringLiteral(":/Editor/Button/Images/Button/common_list_sel.svg");
    IconGroup->addButton(bigNormal, bigNormal, bigNormal, bigSelected, bigNormal);
    IconGroup->addButton(listNormal, listNormal, listNormal, listSelected, listNormal);
    IconGroup->setButtonSize(32, 32);
    // Item 0 is big pictures and item 1 the list, in the order they were added above;
    // onButtonClicked relies on the same numbering. The click signal is connected further down,
    // after this initial choice.
    IconGroup->setCheckedItem(UIRecord().selTabShowMode() ? 0 : 1);

    PathEditComboBox->setEditable(true);
    PathEditComboBox->setSuppressDropResult(false);
    CLineEdit *edit = PathEditComboBox->editLine();

    // The breadcrumb is a child of the line edit and is laid out inside it, so it covers the
    // field's own text and hiding it uncovers the text.
    crumb = new CustomCrumb(edit);
    crumb->setPopoverMode(true);
    crumb->setCursor(Qt::ArrowCursor);
    auto *crumbRow = new QHBoxLayout(edit);
    crumbRow->setContentsMargins(8, 0, 8, 0);
    crumbRow->addWidget(crumb);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);

    // This link must exist before loadRecordedPaths, which fills the model by emitting
    // signalUpdatePathModel; without it the recorded folders would be lost.
    connect(this, &LocalFileToolBar::signalUpdatePathModel, recentPaths, &RecordPathModel::onUpdateRecordPath);
    PathEditComboBox->setModel(recentPaths);

    loadRecordedPaths();

    edit->setClickSelectionText(false);
    QMargins margins = edit->textMargins();
    margins.setRight(24);
    edit->setTextMargins(margins);
    edit->setModelColor(8, QColor(32, 37, 45));
    edit->setModelColor(2, QColor(7, 141, 245));
    edit->setModelColor(1, QColor(7, 141, 245));

    connect(crumb, &CustomCrumb::signalDataModified, this, &LocalFileToolBar::onCustomCrumbDataModified);
    connect(IconGroup, &TesselControl::CRadioIconGroup::buttonClicked, this, &LocalFileToolBar::onButtonClicked);
    connect(RefreshBtn, &QPushButton::clicked, this, &LocalFileToolBar::onRefreshBtnClicked);
    connect(AdvanceBtn, &QPushButton::clicked, this, &LocalFileToolBar::onAdvanceBtnClicked);
    connect(BackBtn, &QPushButton::clicked, this, &LocalFileToolBar::onBackBtnClicked);
    connect(edit, &CLineEdit::SignalFocusIn, this, &LocalFileToolBar::onFocusIn);
    connectFocusOut();
    connect(edit, &CLineEdit::SignalEnterClicked, this, &LocalFileToolBar::onEnterBtnClicked);
    // Drops links from this signal to the bar, which leaves Enter and the loss of focus as the
    // line's ways to commit typed text.
    disconnect(edit, &CLineEdit::SignalEditingFinished, this, nullptr);
    connect(PathEditComboBox, &CusEditComboBox::signalDropSelItemChanged, this,
            &LocalFileToolBar::onSelItemChanged);
    connect(PathEditComboBox, &CusEditComboBox::signalDropViewClicked, this, &LocalFileToolBar::onShowDropView);
    // A context menu takes the focus from the field. The flag lets onFocusOut tell that case from
    // the user leaving the field.
    connect(PathEditComboBox, &CusEditComboBox::signalShowContextMenu, this,
            [this](bool open) { editMenuOpen = open; });
    connect(crumb, &CustomCrumb::sig_nodeSelected, this, &LocalFileToolBar::onNodeSelected);
    connect(crumb, &CustomCrumb::sig_drawUnderline, this,
            [this](bool draw, int, bool) { pointerOnCrumb = draw; });
    // Connected after the recorded folders are loaded, so index changes the model reports during
    // loading do not move the combo box.
    connect(recentPaths, &RecordPathModel::signalCurIndexChanged, PathEditComboBox, &QComboBox::setCurrentIndex);
}

void LocalFileToolBar::loadRecordedPaths()
{
    UIRecord record;
    // The bar shows the folder the tab opens, by the same rule.
    QString start = record.localStartFolder();
    start.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList recent = record.localSearchPath();
    // Empty entries go first, so a record holding nothing else counts as empty and the list falls
    // back to the start folder.
    recent.removeAll(QString());
    if (recent.isEmpty())
        recent << start;
    for (const QString &path : qAsConst(recent))
        emit signalUpdatePathModel(path);
    // The start folder is the first history entry. With one entry there is nothing to go back to,
    // which is why Back only becomes active at two.
    backHistory.append(start);

    // The breadcrumb is filled later, when the bar or the crumb may already be gone. The guarded
    // pointers turn null in that case, and start is captured by value so it outlives this method.
    QPointer<LocalFileToolBar> self(this);
    QPointer<CustomCrumb> bar(crumb);
    auto showStart = [self, bar, start] {
        if (!self || !bar)
            return;
        bar->clear();
        bar->addNodes(LocalPathRule::crumbNodes(start));
        self->setCrumbShown(true);
    };
    // Without an idle processor a zero timer runs the same task on the next turn of the event
    // loop. The field's text is set at once in both cases.
    if (IdleProcesser::instance())
        postIdleTask(showStart);
    else
        QTimer::singleShot(0, this, showStart);
    PathEditComboBox->setCurrentText(start);
    PathEditComboBox->editLine()->setToolTip(currentPathText());
}

// Returns true when the request is settled and false when the text was refused. On success the
// breadcrumb and history are already updated when signalEditingFinished goes out, so a listener
// may query the bar.
bool LocalFileToolBar::openPath(const QString &text)
{
    CLineEdit *edit = PathEditComboBox->editLine();
    if (text.isEmpty()) {
        // Empty text while the pointer is on the breadcrumb is no mistake by the user: the click
        // was meant for a crumb, so there is no notice and no refusal.
        if (pointerOnCrumb)
            return true;
        edit->setFocus();
        TesselControl::CToolTip::showText(edit->mapToGlobal(QPoint(0, 0)), tr("ThePathCannotBeEmpty"), edit);
        return false;
    }
    // An empty result means the text cannot be turned into a path. That and a folder missing on
    // disk are refused alike, and the notice carries the original text rather than the converted
    // one.
    const QString path = LocalPathRule::openablePath(text);
    if (path.isEmpty() || !QDir(path).exists()) {
        rejectPath(text);
        return false;
    }
    if (!navigateTo(path))
        return false;
    leaveEdit();
    emit signalEditingFinished(path);
    return true;
}

// The focus-out link cut here returns with the next focus-in that starts editing, or sooner when
// the caller is onRefreshBtnClicked or onEnterBtnClicked, which reconnect at their end.
void LocalFileToolBar::rejectPath(const QString &text)
{
    // The notice names the refused text; the bar goes back to the folder
    // the view still shows. The focus leaves quietly, or its loss would
    // refuse the same text a second time.
    disconnectFocusOut();
    emit signalEditPathIsNotExsist(text);
    leaveEdit();
    setCrumbShown(true);
    PathEditComboBox->editLine()->setToolTip(currentPathText());
}

void LocalFileToolBar::leaveEdit()
{
    PathEditComboBox->editLine()->clear();
    PathEditComboBox->editLine()->clearFocus();
}

// Redraws the breadcrumb without touching the history. Back and Forward call it directly because
// they have already moved the entries; going through navigateTo would add the folder again.
void LocalFileToolBar::showCrumbPath(const QString &path)
{
    crumb->clear();
    crumb->addNodes(LocalPathRule::crumbNodes(path));
    setCrumbShown(true);
    PathEditComboBox->editLine()->setToolTip(currentPathText());
}

// Updates the bar without emitting signalEditingFinished. Returns false only for an empty path or
// before setUpBar has created the breadcrumb.
bool LocalFileToolBar::navigateTo(const QString &path)
{
    if (path.isEmpty() || !crumb)
        return false;
    const QStringList nodes = LocalPathRule::crumbNodes(path);
    // Comparing crumb nodes instead of strings means that a path giving the crumbs already shown
    // adds no second history entry, so Back does not appear to do nothing.
    if (nodes == crumb->nodeTexts()) {
        setCrumbShown(true);
        PathEditComboBox->editLine()->setToolTip(currentPathText());
        return true;
    }
    showCrumbPath(path);
    backHistory.append(path);
    // The icon changes only on the step from one entry to two; beyond that it is already active.
    if (backHistory.size() == 2)
        setBackIcon(QString::fromLatin1(BackIcon));
    return true;
}

QString LocalFileToolBar::currentPathText() const
{
    return PathEditComboBox->currentText().trimmed();
}

// Follows a folder chosen in a view. An index without a model is ignored, and no open request is
// sent back. Qt::UserRole + 1 has the value of QFileSystemModel::FilePathRole, so the index must
// answer that role with its full path.
void LocalFileToolBar::showIndexPath(const QModelIndex &index)
{
    if (!index.model())
        return;
    navigateTo(index.data(Qt::UserRole + 1).toString());
    leaveEdit();
}

void LocalFileToolBar::focusPathEdit()
{
    PathEditComboBox->setFocus(Qt::ActiveWindowFocusReason);
    PathEditComboBox->editLine()->setFocus();
}

void LocalFileToolBar::selectPathEditText()
{
    PathEditComboBox->setFocus(Qt::ActiveWindowFocusReason);
    PathEditComboBox->editLine()->selectAll();
}

void LocalFileToolBar::removeEditText(int position, int length)
{
    if (position == -1)
        return;
    CLineEdit *edit = PathEditComboBox->editLine();
    edit->setText(edit->text().remove(position, length));
}

QString LocalFileToolBar::savedSelectionText() const
{
    return PathEditComboBox->savedSelectionText();
}

int LocalFileToolBar::savedSelectionStart() const
{
    return PathEditComboBox->savedSelectionStart();
}

void LocalFileToolBar::setAddressMenu(TesselControl::CMenu *menu)
{
    PathEditComboBox->setAddressMenu(menu);
}

void LocalFileToolBar::setEditMenu(TesselControl::CMenu *menu)
{
    PathEditComboBox->setEditMenu(menu);
}

void LocalFileToolBar::setEmptyTextMenu(TesselControl::CMenu *menu)
{
    PathEditComboBox->setEmptyTextMenu(menu);
}

QStringList LocalFileToolBar::backHistoryPaths() const
{
    return backHistory;
}

QStringList LocalFileToolBar::forwardHistoryPaths() const
{
    return forwardHistory;
}

QString LocalFileToolBar::backIconPath() const
{
    return m_backIcon;
}

QString LocalFileToolBar::forwardIconPath() const
{
    return m_forwardIcon;
}

CusEditComboBox *LocalFileToolBar::pathField() const
{
    return PathEditComboBox;
}

CustomCrumb *LocalFileToolBar::crumbBar() const
{
    return crumb;
}

// The path is kept beside the icon because a QIcon cannot report which file it came from;
// backIconPath answers from this copy.
void LocalFileToolBar::setBackIcon(const QString &path)
{
    m_backIcon = path;
    BackBtn->setIcon(QIcon(path));
}

void LocalFileToolBar::setForwardIcon(const QString &path)
{
    m_forwardIcon = path;
    AdvanceBtn->setIcon(QIcon(path));
}

void LocalFileToolBar::setCrumbShown(bool shown)
{
    if (!crumb)
        return;
    crumb->setVisible(shown);
    // The field keeps the path as its text (currentPathText reads it), but
    // only the breadcrumb draws it: both drawn, the two copies lay one
    // pixel apart.
    PathEditComboBox->editLine()->setEchoMode(shown ? QLineEdit::NoEcho : QLineEdit::Normal);
}

// The unique connection makes repeated calls harmless: the slot still runs once for each loss of
// focus. That needs a member function as the slot, since Qt cannot compare lambdas.
void LocalFileToolBar::connectFocusOut()
{
    CLineEdit *edit = PathEditComboBox->editLine();
    connect(edit, &CLineEdit::SignalFousOut, this, &LocalFileToolBar::onFocusOut, Qt::UniqueConnection);
}

// A null receiver removes every listener of the focus-out signal, including ones that other
// objects may have connected.
void LocalFileToolBar::disconnectFocusOut()
{
    disconnect(PathEditComboBox->editLine(), &CLineEdit::SignalFousOut, nullptr, nullptr);
}

// Opening the drop list takes the focus from the line, which must not count as committing the
// half-edited text.
void LocalFileToolBar::onShowDropView()
{
    disconnectFocusOut();
}

void LocalFileToolBar::onButtonClicked(int index)
{
    if (index == 0)
        emit signalPreViewBigPic();
    else if (index == 1)
        emit signalPreviewDetailPic();
}

void LocalFileToolBar::onRefreshBtnClicked()
{
    disconnectFocusOut();
    // When the line holds no text, the folder is rebuilt from the breadcrumb, so Refresh works
    // while only the crumbs are in use.
    QString text = PathEditComboBox->editLine()->text().trimmed();
    if (text.isEmpty() && crumb)
        text = LocalPathRule::joinCrumbNodes(crumb->nodeTexts());
    if (openPath(text))
        emit signalLocalFileRefresh(text);
    connectFocusOut();
}

void LocalFileToolBar::onAdvanceBtnClicked()
{
    if (!crumb || forwardHistory.isEmpty())
        return;
    // Undoes one Back step. With back [A, B] and forward [C], C moves over, giving back [A, B, C]
    // and an empty forward list, and C is shown.
    const QString next = forwardHistory.takeLast();
    if (forwardHistory.isEmpty())
        setForwardIcon(QString::fromLatin1(ForwardIconDisabled));
    backHistory.append(next);
    if (backHistory.size() == 2)
        setBackIcon(QString::fromLatin1(BackIcon));
    showCrumbPath(next);
    leaveEdit();
    emit signalEditingFinished(next);
}

void LocalFileToolBar::onBackBtnClicked()
{
    // The last entry is the folder now shown, so going back needs at least one more before it.
    if (!crumb || backHistory.size() < 2)
        return;
    // With back [A, B, C], B is read as the target and C moves to the forward list, leaving back
    // [A, B]. The target stays in the list as the new current folder.
    const QString previous = backHistory.at(backHistory.size() - 2);
    const QString current = backHistory.takeLast();
    if (backHistory.size() == 1)
        setBackIcon(QString::fromLatin1(BackIconDisabled));
    forwardHistory.append(current);
    if (forwardHistory.size() == 1)
        setForwardIcon(QString::fromLatin1(ForwardIcon));
    showCrumbPath(previous);
    leaveEdit();
    emit signalEditingFinished(previous);
}

void LocalFileToolBar::onFocusIn()
{
    // This focus-in came from a click on the breadcrumb, so the crumbs stay up. The flag is used
    // up here, and the next focus-in starts editing unless the crumb sets it again.
    if (pointerOnCrumb) {
        pointerOnCrumb = false;
        return;
    }
    setCrumbShown(false);
    connectFocusOut();
    PathEditComboBox->editLine()->setText(currentPathText());
}

void LocalFileToolBar::onFocusOut(QString strShowText)
{
    if (!editMenuOpen)
        openPath(strShowText);
}

void LocalFileToolBar::onEnterBtnClicked()
{
    // openPath takes the focus away itself, and with the link still in place that would commit the
    // field a second time. The link is restored at the end whether or not the path was accepted.
    disconnectFocusOut();
    const QString text = PathEditComboBox->editLine()->text();
    if (openPath(text) && !text.isEmpty())
        PathEditComboBox->editLine()->clearFocus();
    connectFocusOut();
}

// An empty breadcrumb stands for the root, so "/" is recorded instead of an empty entry.
void LocalFileToolBar::onCustomCrumbDataModified(QString strNewText)
{
    emit signalUpdatePathModel(strNewText.isEmpty() ? QStringLiteral("/") : strNewText);
}

void LocalFileToolBar::onNodeSelected(int selndex)
{
    // The index is not needed: the path is joined from the nodes the breadcrumb holds at this
    // moment.
    Q_UNUSED(selndex)
    PathEditComboBox->setSkipNextPress(true);
    openPath(LocalPathRule::joinCrumbNodes(crumb->nodeTexts()));
    PathEditComboBox->editLine()->clearFocus();
}

void LocalFileToolBar::onSelItemChanged(QString strSelPath)
{
    PathEditComboBox->editLine()->clear();
    openPath(strSelPath);
}

} // namespace Ovrana
