/*
 * Keeps a title widget for each path part with separators between them, and builds the visible row
 * from both lists. Most mutators edit the lists and then run relayout, which measures the nodes,
 * folds from the second one onward until the rest fits, and lets layoutFolded fill the row and the
 * popover. Titles report pointer events by index; the slots answer by cutting the path or by
 * sending sig_drawUnderline. Nodes 1 to hiddenCount are the folded ones, and the slots rely on
 * that range.
 */
#include "app/ui/materialsMgmt/CustomCrumb.h"

#include "app/ui/materialsMgmt/CustomCrumbEllipse.h"
#include "app/ui/materialsMgmt/CustomCrumbSeparator.h"
#include "app/ui/materialsMgmt/CustomCrumbTitle.h"
#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

using TesselControl::CPopoverDialog;

namespace Ovrana {

namespace {

// Deleting an item taken from a layout frees the item only, so the widgets survive and can be
// added again.
void emptyLayout(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
}

// Direction and spacing count only on the first call for an owner; later calls return the layout
// it already has.
QBoxLayout *rowLayout(QWidget *owner, QBoxLayout::Direction direction, int spacing)
{
    auto *row = qobject_cast<QBoxLayout *>(owner->layout());
    if (!row) {
        row = new QBoxLayout(direction, owner);
        row->setSpacing(spacing);
        row->setContentsMargins(0, 0, 0, 0);
        // The nodes decide what is shown; the row never sizes its owner.
        row->setSizeConstraint(QLayout::SetNoConstraint);
    }
    return row;
}

} // namespace

CustomCrumb::CustomCrumb(QWidget *parent)
    : QFrame(parent)
{
    ensureEllipsis();
}

CustomCrumb::~CustomCrumb() = default;

// The index must lie within 0 to titles.size(), and callers renumber after inserting before the
// end. It is set before the text because an empty text reads "/" only at index 0.
CustomCrumbTitle *CustomCrumb::createNode(int index, const QString &text)
{
    auto *title = new CustomCrumbTitle(this);
    title->setIndex(index);
    connect(title, SIGNAL(pressTitleIndex(int)), this, SLOT(on_PressNode(int)));
    connect(title, SIGNAL(releaseTitleIndex(int)), this, SLOT(on_ReleaseNode(int)));
    connect(title, SIGNAL(enterTitleIndex(int)), this, SLOT(on_EnterNode(int)));
    connect(title, SIGNAL(leaveTitleIndex(int)), this, SLOT(on_LeaveNode(int)));
    connect(this, &CustomCrumb::sig_drawUnderline, title, &CustomCrumbTitle::on_drawUnderline);
    title->setFullText(text);
    titles.insert(index, title);
    // Keeps one separator fewer than nodes. Separators are interchangeable, so a new one goes to
    // the end wherever the node went.
    if (titles.size() >= 2)
        separators.append(new CustomCrumbSeparator(this));
    return title;
}

void CustomCrumb::renumber()
{
    for (int i = 0; i < titles.size(); ++i)
        titles.at(i)->setIndex(i);
}

void CustomCrumb::addNode(const QString &text)
{
    createNode(titles.size(), text);
    relayout(-1);
}

void CustomCrumb::addNodes(const QStringList &texts)
{
    for (const QString &text : texts)
        createNode(titles.size(), text);
    relayout(-1);
}

void CustomCrumb::insertNode(int index, const QString &text)
{
    createNode(qBound(0, index, titles.size()), text);
    renumber();
    relayout(-1);
}

void CustomCrumb::insertNodes(int index, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        // Past the end appends, negative starts at the front, otherwise the texts follow each
        // other from index. The list grows meanwhile: with two nodes, index 5 and five texts, the
        // last one computes 5 + 4 = 9, which qMin cuts to the size, 6.
        const int at = index >= titles.size() ? titles.size() : index < 0 ? i : index + i;
        createNode(qMin(at, titles.size()), texts.at(i));
    }
    renumber();
    relayout(-1);
}

// Clamps the index: with four nodes, -1 removes node 0 and 9 removes node 3. It does not lay out
// again, so hiddenCount is stale until the caller runs relayout.
void CustomCrumb::removeNode(int index)
{
    if (titles.isEmpty())
        return;
    const int at = qBound(0, index, titles.size() - 1);
    CustomCrumbTitle *title = titles.takeAt(at);
    title->disconnect(this);
    disconnect(this, nullptr, title, nullptr);
    delete title;
    if (!separators.isEmpty())
        delete separators.takeLast();
    renumber();
}

void CustomCrumb::clear()
{
    if (titles.isEmpty())
        return;
    emptyLayout(layout());
    // Folded titles are children of popoverContent, so they must go before the ellipsis deletes
    // its child tree; the other order would delete them twice.
    qDeleteAll(titles);
    titles.clear();
    qDeleteAll(separators);
    separators.clear();
    // The popover and its content are children of the ellipsis.
    delete ellipsis;
    ellipsis = nullptr;
    popover = nullptr;
    popoverContent = nullptr;
    hiddenCount = 0;
}

QStringList CustomCrumb::nodeTexts() const
{
    QStringList texts;
    for (const CustomCrumbTitle *title : titles)
        texts << title->fullText();
    return texts;
}

int CustomCrumb::nodeCount() const
{
    return titles.size();
}

void CustomCrumb::setPopoverMode(bool popoverOn)
{
    popoverMode = popoverOn;
    if (ellipsis) {
        disconnect(ellipsis, &CustomCrumbEllipse::pressEllipse, this, &CustomCrumb::on_pressEllipse);
        if (popoverMode)
            connect(ellipsis, &CustomCrumbEllipse::pressEllipse, this, &CustomCrumb::on_pressEllipse);
    }
    relayout(-1);
}

bool CustomCrumb::isPopoverMode() const
{
    return popoverMode;
}

// A negative index shows every node. The cut is not stored, so the next resize or added node
// brings the hidden nodes back.
void CustomCrumb::showUpTo(int index)
{
    if (index >= titles.size())
        return;
    relayout(index);
    if (hiddenCount == 0 && popover)
        popover->hide();
}

// More texts than nodes are ignored as a whole. With fewer, the surplus nodes are hidden but keep
// their old texts, which nodeTexts still returns; an empty list hides none.
void CustomCrumb::setNodeTexts(const QStringList &texts)
{
    if (texts.size() > titles.size())
        return;
    for (int i = 0; i < texts.size(); ++i)
        titles.at(i)->setFullText(texts.at(i));
    relayout(texts.size() - 1);
}

int CustomCrumb::foldedCount() const
{
    return hiddenCount;
}

CustomCrumbTitle *CustomCrumb::node(int index) const
{
    return titles.value(index, nullptr);
}

CustomCrumbEllipse *CustomCrumb::ellipsisButton() const
{
    return ellipsis;
}

CPopoverDialog *CustomCrumb::popoverDialog() const
{
    return popover;
}

void CustomCrumb::ensureEllipsis()
{
    if (ellipsis)
        return;
    ellipsis = new CustomCrumbEllipse(this);
    ellipsis->hide();
    connect(ellipsis, &CustomCrumbEllipse::enterEllipse, this, &CustomCrumb::on_enterEllipse);
    connect(ellipsis, &CustomCrumbEllipse::leaveEllipse, this, &CustomCrumb::on_leaveEllipse);
    if (popoverMode)
        connect(ellipsis, &CustomCrumbEllipse::pressEllipse, this, &CustomCrumb::on_pressEllipse);
}

// Needs the ellipsis as the popover's parent, so relayout calls ensureEllipsis first.
void CustomCrumb::ensurePopover()
{
    if (!popover) {
        popover = new CPopoverDialog(ellipsis, CPopoverDialog::Above);
        if (!popoverMode)
            popover->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        popover->installEventFilter(this);
        popover->setPopoverDirection(popoverMode ? CPopoverDialog::Below : CPopoverDialog::NoArrow);
        popover->setContentMargin(0);
        popover->hide();
    }
    if (popoverMode && !popoverContent)
        popoverContent = new QWidget(popover->GetSetUpUiWidget());
}

// Starts from scratch: shows and measures all nodes, hides those after keepUpTo, then decides on
// folding from the widths.
void CustomCrumb::relayout(int keepUpTo)
{
    if (titles.isEmpty())
        return;
    // Layouts are emptied, never deleted: a pass may run inside their own
    // activation (a resize).
    emptyLayout(layout());
    if (popoverContent)
        emptyLayout(popoverContent->layout());

    const int last = titles.size() - 1;
    for (int i = 0; i <= last; ++i) {
        CustomCrumbTitle *title = titles.at(i);
        // Nodes folded by an earlier pass still sit in the popover content. setParent hides a
        // widget, so show must follow it, and fitWidth replaces the column width set there.
        if (title->parentWidget() != this)
            title->setParent(this);
        title->show();
        if (i < last)
            separators.at(i)->show();
        title->fitWidth();
    }
    if (keepUpTo >= 0) {
        for (int i = keepUpTo + 1; i <= last; ++i) {
            titles.at(i)->hide();
            separators.at(i - 1)->hide();
        }
    }

    hiddenCount = 0;
    int total = 0;
    int visibleSeparators = 0;
    for (int i = 0; i <= last; ++i) {
        // isHidden reads the node's own flag, so the sum also works while the crumb itself is not
        // on screen.
        if (!titles.at(i)->isHidden())
            total += titles.at(i)->sizeHint().width();
        if (i < last && !separators.at(i)->isHidden())
            ++visibleSeparators;
    }
    // A separator takes 16 pixels plus the row spacing of 4 on both sides.
    total += 24 * visibleSeparators;

    if (width() - 24 >= total) {
        if (ellipsis)
            ellipsis->hide();
        QBoxLayout *row = rowLayout(this, QBoxLayout::LeftToRight, 4);
        for (int i = 0; i <= last; ++i) {
            row->addWidget(titles.at(i));
            if (i < last)
                row->addWidget(separators.at(i));
        }
        row->addStretch();
    } else {
        // Another 24 pixels are set aside for the ellipsis. With node widths 50, 100, 80 and 60
        // the total is 290 + 72 = 362; at width 300 the limit is 276, so node 1 folds, leaving 362
        // - 116 = 246, and 246 + 24 = 270 fits.
        while (width() - 24 < total + 24 && hiddenCount + 1 <= last) {
            total -= titles.at(hiddenCount + 1)->sizeHint().width() + 16;
            ++hiddenCount;
        }
        ensureEllipsis();
        ensurePopover();
        layoutFolded();
        ellipsis->show();
    }
    // Sent on every pass, resizes included, even if no text changed. An empty first part gives the
    // leading slash: "", "a", "b" becomes "/a/b".
    emit signalDataModified(nodeTexts().join(QLatin1Char('/')));
}

// With five nodes and hiddenCount 2 the row is node 0, separator 0, ellipsis, separator 2, node 3,
// separator 3, node 4; separator 1 is hidden.
void CustomCrumb::layoutFolded()
{
    const int last = titles.size() - 1;
    QBoxLayout *row = rowLayout(this, QBoxLayout::LeftToRight, 4);
    row->addWidget(titles.at(0));
    if (last >= 1)
        row->addWidget(separators.at(0));
    row->addWidget(ellipsis);
    if (hiddenCount < last && hiddenCount >= 1)
        row->addWidget(separators.at(hiddenCount));
    for (int i = hiddenCount + 1; i <= last; ++i) {
        row->addWidget(titles.at(i));
        if (i < last)
            row->addWidget(separators.at(i));
    }
    row->addStretch();
    for (int i = 1; i < hiddenCount; ++i)
        separators.at(i)->hide();

    if (popoverMode) {
        QBoxLayout *column = rowLayout(popoverContent, QBoxLayout::TopToBottom, 0);
        int w = 120;
        for (int i = 1; i <= hiddenCount; ++i)
            w = qMax(w, titles.at(i)->sizeHint().width());
        for (int i = 1; i <= hiddenCount; ++i) {
            CustomCrumbTitle *title = titles.at(i);
            title->setParent(popoverContent);
            title->refreshText();
            title->setFixedWidth(w);
            column->addWidget(title);
            title->show();
        }
        popover->SetContentWnd(popoverContent);
        popover->setFixedSize(w, 32 * hiddenCount);
    } else {
        QStringList folded;
        for (int i = 1; i <= hiddenCount; ++i) {
            titles.at(i)->hide();
            folded << titles.at(i)->text();
        }
        ellipsis->setToolTip(folded.join(QLatin1Char('>')));
    }
}

// Folded nodes and the last node do not count: with five nodes and hiddenCount 2 only 0 and 3
// pass.
bool CustomCrumb::isClickable(int index) const
{
    if (index == 0)
        return true;
    return index > hiddenCount && index < titles.size() - 1;
}

int CustomCrumb::lastVisible() const
{
    for (int i = titles.size() - 1; i >= 0; --i) {
        if (!titles.at(i)->isHidden())
            return i;
    }
    return -1;
}

void CustomCrumb::on_EnterNode(int nIndex)
{
    if (!popoverMode || !isClickable(nIndex))
        return;
    emit sig_drawUnderline(nIndex != lastVisible(), nIndex, false);
    update();
}

// Unlike entering, leaving also admits the last node, whose last-title flag is set here.
void CustomCrumb::on_LeaveNode(int nIndex)
{
    if (!popoverMode || !(nIndex == 0 || nIndex > hiddenCount))
        return;
    emit sig_drawUnderline(false, nIndex, nIndex == titles.size() - 1);
    update();
}

// Cuts the path after the pressed node: in a/b/c/d a press on b removes d and c, relayout reports
// "a/b", then sig_nodeSelected(1) follows. Only later nodes are deleted, so the title whose press
// signal is still running survives.
void CustomCrumb::on_PressNode(int nIndex)
{
    if (!popoverMode || nIndex < 0 || nIndex >= titles.size())
        return;
    const bool wasFolded = nIndex >= 1 && nIndex <= hiddenCount;
    while (titles.size() - 1 > nIndex)
        removeNode(titles.size() - 1);
    relayout(-1);
    const int lastShown = lastVisible();
    if (nIndex == 0 || (!wasFolded && nIndex != titles.size() - 1))
        emit sig_drawUnderline(nIndex != lastShown, nIndex, nIndex != lastShown);
    emit sig_nodeSelected(nIndex);
    if (popover)
        popover->hide();
}

void CustomCrumb::on_ReleaseNode(int nIndex)
{
    if (!popoverMode || !isClickable(nIndex))
        return;
    CustomCrumbTitle *title = titles.at(nIndex);
    const bool hovered = title->isHovered();
    if (hovered && nIndex != lastVisible())
        emit sig_drawUnderline(true, nIndex, false);
    else
        emit sig_drawUnderline(false, nIndex, hovered ? false : nIndex == titles.size() - 1);
    update();
}

void CustomCrumb::on_pressEllipse()
{
    if (!popover)
        return;
    // The press that closed the popover must not open it again.
    if (popoverHiddenAt.isValid()) {
        const qint64 since = popoverHiddenAt.msecsTo(QDateTime::currentDateTime());
        if (since < 10)
            return;
    }
    popover->setTargetRect(QRectF(QRect(ellipsis->mapToGlobal(QPoint(0, 0)), ellipsis->size())));
    popover->show();
}

void CustomCrumb::on_enterEllipse()
{
    if (!popoverMode || !popover || popover->isVisible())
        return;
    const QPoint global = ellipsis->mapToGlobal(QPoint(0, 0));
    // Centred above the button with a gap of 2: a popover 120 wide over a button 24 wide at x 100
    // starts at 100 - 48 = 52.
    popover->move(global.x() - (popover->width() - ellipsis->width()) / 2, global.y() - popover->height() - 2);
    popover->show();
}

void CustomCrumb::on_leaveEllipse()
{
    if (popoverMode && popover && popover->isVisible())
        popover->hide();
}

bool CustomCrumb::eventFilter(QObject *watched, QEvent *event)
{
    // The hide time feeds the check in on_pressEllipse. A release that lands on the popover is
    // also passed to the ellipsis, so the button sees the end of its press.
    if (popover && watched == popover) {
        if (event->type() == QEvent::Hide)
            popoverHiddenAt = QDateTime::currentDateTime();
        else if (event->type() == QEvent::MouseButtonRelease && ellipsis)
            QApplication::sendEvent(ellipsis, event);
    }
    return QObject::eventFilter(watched, event);
}

void CustomCrumb::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
}

void CustomCrumb::resizeEvent(QResizeEvent *event)
{
    relayout(-1);
    QFrame::resizeEvent(event);
}

} // namespace Ovrana
