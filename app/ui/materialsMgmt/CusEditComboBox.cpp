/*
 * Puts a separate line edit over the face of a combo box, so text can be typed, selected and given
 * context menus while the base class still runs the drop-down list. An event filter sees presses
 * on the edit and events of the open list, and sends those list events that belong to the face on
 * to the edit. The edit's text and the combo box's current text are two separate values:
 * showListView and hideListView compare or align them, and a difference on closing is reported by
 * signalDropSelItemChanged. Opening a menu saves the selection for later readers.
 */
#include "app/ui/materialsMgmt/CusEditComboBox.h"

#include "platform/tesselcontrol/CDropListView.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

using TesselControl::CIconPushButton;
using TesselControl::CLineEdit;
using TesselControl::CMenu;

namespace Ovrana {

CusEditComboBox::CusEditComboBox(QWidget *parent)
    : CBaseComboBox(parent)
{
    m_lineEdit = new CLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setReadOnly(true);
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setStyleSheet(QStringLiteral(" "));
    // The edit was created after the base class's buttons and would lie over them, hiding them and
    // taking their clicks.
    if (arrowButton() && clearButton()) {
        arrowButton()->raise();
        clearButton()->raise();
    }
    if (dropListView()) {
        // Keys arrive at the list itself but mouse events at its viewport, so both are watched.
        dropListView()->installEventFilter(this);
        dropListView()->viewport()->installEventFilter(this);
        dropListView()->setItemHeight(33);
    }
    setClickComboBoxHide(false);
    // textEdited reports changes by the user and not setText, so the shortened text set in
    // resizeEvent is not announced as an edit.
    connect(m_lineEdit, SIGNAL(textEdited(QString)), this, SIGNAL(editTextChanged(QString)));
    if (CIconPushButton *arrow = arrowButton()) {
        // The line edit covers the face, so the arrow takes its own presses.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        connect(arrow, &QAbstractButton::pressed, this, [this] {
            // Sent before the list opens, so a directly connected slot can still prepare the
            // items. If the slot opens the list itself, the test below avoids a second opening.
            emit signalDropViewClicked();
            if (!dropListView()->isVisible())
                showPopup();
        });
    }
}

CusEditComboBox::~CusEditComboBox() = default;

// Changes the covering edit alone. QComboBox's own editable mode stays untouched, so it does not
// create a second line edit.
void CusEditComboBox::setEditable(bool editable)
{
    m_lineEdit->setReadOnly(!editable);
}

void CusEditComboBox::setPlaceholder(const QString &text)
{
    if (m_lineEdit)
        m_lineEdit->setPlaceholder(text);
}

QString CusEditComboBox::placeholder() const
{
    return m_lineEdit ? m_lineEdit->placeholder() : QString();
}

QString CusEditComboBox::elidedDisplayText(const QString &text) const
{
    if (!m_lineEdit)
        return text;
    // Leaves 8 pixels of margin plus the arrow. A width of 200 with an arrow of 24 leaves 168
    // pixels for text, or 192 without an arrow.
    const int available = arrowButton() ? width() - (arrowButton()->width() + 8) : width() - 8;
    const QFontMetrics metrics(m_lineEdit->font());
    if (metrics.horizontalAdvance(text) <= available)
        return text;
    // The shortened text loses its end, so the full text is kept as the edit's tooltip.
    m_lineEdit->setToolTip(text);
    return metrics.elidedText(text, Qt::ElideRight, available);
}

QString CusEditComboBox::savedSelectionText() const
{
    return savedSelection;
}

int CusEditComboBox::savedSelectionStart() const
{
    return savedSelectionBegin;
}

CLineEdit *CusEditComboBox::editLine() const
{
    return m_lineEdit;
}

// The menus are stored as given and not deleted here. On a right press lineEditPressed picks
// emptyTextMenu for an empty edit, editMenu for a selection and addressMenu otherwise.
void CusEditComboBox::setAddressMenu(CMenu *menu)
{
    addressMenu = menu;
}

void CusEditComboBox::setEditMenu(CMenu *menu)
{
    editMenu = menu;
}

void CusEditComboBox::setEmptyTextMenu(CMenu *menu)
{
    emptyTextMenu = menu;
}

// Works once: the next press on the edit clears the flag and gets the edit's own handling.
void CusEditComboBox::setSkipNextPress(bool skip)
{
    skipNextPress = skip;
}

// While this is set, closing the list emits no result.
void CusEditComboBox::setSuppressDropResult(bool suppress)
{
    suppressDrop = suppress;
}

bool CusEditComboBox::suppressDropResult() const
{
    return suppressDrop;
}

void CusEditComboBox::showArrow(bool arrow)
{
    arrowButton()->setVisible(arrow);
    clearButton()->setVisible(!arrow);
}

bool CusEditComboBox::event(QEvent *e)
{
    if (e->type() == QEvent::LayoutDirectionChange && m_lineEdit) {
        m_lineEdit->setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        m_lineEdit->setPHTextMarginLeft(m_lineEdit->getPHTextMarginLeft());
    }
    const bool handled = CBaseComboBox::event(e);
    // The base shows its clear button by the current index; here it follows
    // the typed text and the pointer over the arrow, so this runs last.
    if (!arrowButton() || !clearButton())
        return handled;
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
    case QEvent::Enter: {
        const bool canClear = isEnabled() && clearEnable() && m_lineEdit && !m_lineEdit->text().isEmpty();
        const QPoint pos = e->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(e)->pos()
            : e->type() == QEvent::Enter                 ? mapFromGlobal(QCursor::pos())
                                                          : static_cast<QHoverEvent *>(e)->pos();
        // A hidden button keeps its geometry, so this test still works while the clear button is
        // shown in place of the arrow.
        if (canClear)
            showArrow(!arrowButton()->geometry().contains(pos));
        else if (clearEnable())
            showArrow(true);
        break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave:
        showArrow(true);
        break;
    default:
        break;
    }
    return handled;
}

void CusEditComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    // Hands the focus on, so that keys reach the edit however the combo box was focused.
    if (m_lineEdit)
        m_lineEdit->setFocus();
}

void CusEditComboBox::resizeEvent(QResizeEvent *e)
{
    CBaseComboBox::resizeEvent(e);
    if (!m_lineEdit)
        return;
    m_lineEdit->setFixedSize(size());
    m_lineEdit->setPHTextMarginLeft(m_lineEdit->getPHTextMarginLeft());
    // A read-only edit is refilled from the full current text, so widening brings cut letters
    // back. An editable one keeps what the user typed.
    if (m_lineEdit->isReadOnly())
        m_lineEdit->setText(elidedDisplayText(currentText()));
}

void CusEditComboBox::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e)
    // The face without the current item's text: the line edit over it shows
    // that text, and both drawn they lay one pixel apart.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
}

void CusEditComboBox::openMenu(CMenu *menu, bool keepSelection)
{
    emit signalShowContextMenu(true);
    if (keepSelection) {
        // Read before the focus moves, because the selection may be gone afterwards.
        savedSelectionBegin = m_lineEdit->selectionStart();
        savedSelection = m_lineEdit->selectedText();
        setFocus(Qt::ActiveWindowFocusReason);
        // Taking the focus may drop the selection; mark it again.
        m_lineEdit->setCursorPosition(savedSelectionBegin);
        // With "cde" selected in "abcdef" the start is 2; the cursor goes to 2 and three marking
        // steps select "cde" again.
        for (int i = 0; i < savedSelection.size(); ++i)
            m_lineEdit->cursorForward(true);
    } else {
        m_lineEdit->setFocus();
    }
    // exec blocks until the menu closes, so the two signals enclose the time it is open.
    menu->exec(QCursor::pos());
    emit signalShowContextMenu(false);
}

// Returns true when the press is used up here. On false, as when the fitting menu was not set, the
// press goes on to the base filter.
bool CusEditComboBox::lineEditPressed(QMouseEvent *e)
{
    if (skipNextPress) {
        skipNextPress = false;
        return false;
    }
    if (e->button() == Qt::LeftButton) {
        m_lineEdit->setFocus();
        // A left press switches between everything selected and nothing selected; returning true
        // keeps the edit from placing its cursor.
        if (m_lineEdit->hasSelectedText())
            m_lineEdit->deselect();
        else
            m_lineEdit->selectAll();
        return true;
    }
    if (e->button() != Qt::RightButton)
        return false;
    if (m_lineEdit->text().isEmpty()) {
        if (!emptyTextMenu)
            return false;
        openMenu(emptyTextMenu, false);
        return true;
    }
    if (m_lineEdit->hasSelectedText()) {
        if (!editMenu)
            return false;
        openMenu(editMenu, true);
        return true;
    }
    if (!addressMenu)
        return false;
    openMenu(addressMenu, false);
    return true;
}

bool CusEditComboBox::dropListEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        if (!m_lineEdit || !dropListView()->isVisible())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(e);
        // While the list is open, events over the face can arrive at the list, so positions are
        // compared in screen coordinates. The arrow's area is left to the list's own handling.
        const QRect face(mapToGlobal(QPoint(0, 0)), size());
        const QRect arrow = arrowButton() ? QRect(mapToGlobal(arrowButton()->pos()), arrowButton()->size()) : QRect();
        if (!face.contains(mouse->globalPos()) || arrow.contains(mouse->globalPos()))
            return false;
        // The position has to be relative to the edit. The copy passes through eventFilter again,
        // so a press here acts like one with the list closed.
        QMouseEvent copy(mouse->type(), m_lineEdit->mapFromGlobal(mouse->globalPos()), mouse->windowPos(),
                         mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
        QApplication::sendEvent(m_lineEdit, &copy);
        return true;
    }
    case QEvent::HoverMove: {
        if (!m_lineEdit || !dropListView()->isVisible())
            return false;
        const QPoint global = QCursor::pos();
        const QRect face(mapToGlobal(QPoint(0, 0)), size());
        const QRect arrow = arrowButton() ? QRect(mapToGlobal(arrowButton()->pos()), arrowButton()->size()) : QRect();
        if (!face.contains(global) || arrow.contains(global))
            return false;
        QApplication::sendEvent(m_lineEdit, e);
        return true;
    }
    case QEvent::KeyPress:
        if (m_lineEdit)
            QApplication::sendEvent(m_lineEdit, e);
        // The key goes to the list as well, so typing works while the list keeps its own keys.
        return false;
    default:
        return false;
    }
}

bool CusEditComboBox::eventFilter(QObject *object, QEvent *e)
{
    if (m_lineEdit && object == m_lineEdit && e->type() == QEvent::MouseButtonPress) {
        if (lineEditPressed(static_cast<QMouseEvent *>(e)))
            return true;
    } else if (dropListView() && (object == dropListView() || object == dropListView()->viewport()
                                  || object == dropListView()->window())) {
        if (dropListEvent(e))
            return true;
    }
    return CBaseComboBox::eventFilter(object, e);
}

void CusEditComboBox::showListView()
{
    CBaseComboBox::showListView();
    if (!dropListView()->isVisible())
        return;
    // Presses beside the list land on its pop-up frame.
    QWidget *frame = dropListView()->window();
    // A list without its own pop-up would give the main window here, and its events must not be
    // taken. Qt does not add the same filter twice, so repeated opening is harmless.
    if (frame != window())
        frame->installEventFilter(this);
    // With no current item, currentText is empty like the edit, so closing the list without a
    // choice counts as no change in hideListView.
    if (m_lineEdit->text().isEmpty())
        setCurrentIndex(-1);
    else
        m_lineEdit->selectAll();
}

void CusEditComboBox::hideListView()
{
    CBaseComboBox::hideListView();
    if (suppressDrop || m_lineEdit->text() == currentText())
        return;
    const QString typed = m_lineEdit->text();
    // Text that matches no item is reported as typed. The match respects case, so "a4" is not
    // found in a list holding "A4".
    if (!typed.isEmpty() && findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        emit signalDropSelItemChanged(typed);
        return;
    }
    // A chosen item becomes current only after the list has closed.
    QTimer::singleShot(0, this, [this] { emit signalDropSelItemChanged(currentText()); });
}

} // namespace Ovrana
