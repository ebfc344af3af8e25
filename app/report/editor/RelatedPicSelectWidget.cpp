/*
 * Offers radiometric cells as picture tiles in the popup of a combo box and reports the user's
 * choice by index. addCells turns cells into entries whose user data is the cell pointer, and
 * RelatedPicDelegate draws them and numbers the hovered cell on the page. The event filter removes
 * those numbers when the mouse leaves. The static buildSelectorForm lays out the caption and box,
 * and RelatedTempRuleSelectWidget uses it too.
 */
#include "app/report/editor/RelatedPicSelectWidget.h"

#include "app/report/editor/RelatedPicDelegate.h"
#include "app/report/model/RadiometricCellItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QListView>

#include <cstring>

namespace Ovrana {

namespace {

// The form's window title, translated in the form's context.
[[maybe_unused]] const char *const FormTitle = QT_TRANSLATE_NOOP("RelatedPicSelectWidget", "RelatedPicSelectWidget");

// The static local makes the registration run once, however often it is called.
void registerCellType()
{
    static const int id = qRegisterMetaType<RadiometricCellItem *>("RadiometricCellItem*");
    Q_UNUSED(id)
}

} // namespace

RelatedPicSelectWidget::RelatedPicSelectWidget(QWidget *parent)
    : QWidget(parent)
{
    registerCellType();
    // QT_TRANSLATE_NOOP only marks the text; buildSelectorForm translates it. The context given
    // here has to equal the bare class name, or the lookup fails and the key itself is shown.
    buildSelectorForm(this, QSize(284, 58), "pRelatedPicComboBox",
                      QT_TRANSLATE_NOOP("RelatedPicSelectWidget", "AssociatedHeatMapDMbVPDrOuZ"), m_label, m_comboBox);

    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_comboBox->setMaxVisibleItems(2);
    if (auto *list = qobject_cast<QListView *>(m_comboBox->view())) {
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::LeftToRight);
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setSpacing(16);
        // A view does not own its delegate, so the list is also its parent and deletes it.
        list->setItemDelegate(new RelatedPicDelegate(list));
        // Without tracking, the view gets mouse moves only while a button is held, and hovering
        // would not follow the mouse.
        list->setMouseTracking(true);
        list->installEventFilter(this);
        // The viewport is a widget of its own inside the list and gets its own Leave event, so
        // both are watched.
        list->viewport()->installEventFilter(this);
    }
    // activated comes from user choices only, which keeps setCurrentIndex silent.
    connect(m_comboBox, qOverload<int>(&QComboBox::activated), this, &RelatedPicSelectWidget::signalPicSelected);
}

void RelatedPicSelectWidget::buildSelectorForm(QWidget *form, const QSize &size, const char *comboName,
                                               const char *labelKey, TesselControl::CLabel *&label,
                                               TesselControl::CComboBox *&comboBox)
{
    // The form's class name is its object name and translation context.
    const char *context = form->metaObject()->className();
    // Cuts the namespace off: "Ovrana::RelatedPicSelectWidget" becomes "RelatedPicSelectWidget".
    // Called from a constructor, metaObject() gives the class being constructed, even for an
    // object of a derived class.
    if (const char *colon = strrchr(context, ':'))
        context = colon + 1;
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(context));
    form->resize(size);
    // Equal minimum and maximum heights fix the height, while the width is free to follow the
    // surrounding layout.
    form->setMinimumSize(0, size.height());
    form->setMaximumSize(16777215, size.height());
    auto *grid = new QGridLayout(form);
    grid->setSpacing(6);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    label = new TesselControl::CLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumSize(0, 0);
    grid->addWidget(label, 0, 0);
    comboBox = new TesselControl::CComboBox(form);
    comboBox->setObjectName(QLatin1String(comboName));
    comboBox->setMinimumSize(0, 32);
    grid->addWidget(comboBox, 1, 0);
    form->setWindowTitle(QCoreApplication::translate(context, context));
    label->setText(QCoreApplication::translate(context, labelKey));
}

// Callers build the value for findData with this, so that it has the same type as the entries'
// data.
QVariant RelatedPicSelectWidget::cellData(RadiometricCellItem *cell)
{
    registerCellType();
    return QVariant::fromValue(cell);
}

void RelatedPicSelectWidget::addCells(const QList<ReportCellItem *> &cells)
{
    for (ReportCellItem *item : cells) {
        // Skips null items, other cell types and cells without a page or a row. The type test
        // comes before the downcast below and makes it valid.
        if (!item || !item->isTypeOf(RadiometricCellItem::Type) || !item->pageObj() || !item->lineObj())
            continue;
        auto *cell = static_cast<RadiometricCellItem *>(item);
        QPixmap pixmap;
        cell->picturePixmap(pixmap);
        // The entry holds a bare pointer that the delegate and the event filter dereference, so a
        // cell has to outlive its entry.
        m_comboBox->addItem(QIcon(pixmap), cell->pictureNameOrNull(), cellData(cell));
    }
}

// Gives the first matching entry, or -1 when there is none.
int RelatedPicSelectWidget::findData(const QVariant &value) const
{
    return m_comboBox->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void RelatedPicSelectWidget::setCurrentIndex(int index)
{
    m_comboBox->setCurrentIndex(index);
}

QVariant RelatedPicSelectWidget::itemData(int index, int role) const
{
    return m_comboBox->itemData(index, role);
}

QVariant RelatedPicSelectWidget::currentData(int role) const
{
    return m_comboBox->currentData(role);
}

int RelatedPicSelectWidget::count() const
{
    return m_comboBox->count();
}

bool RelatedPicSelectWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The delegate clears a number only when it repaints that tile, which may not happen once the
    // mouse is outside. Going through all the entries catches whichever cell is still numbered.
    if (event->type() == QEvent::Leave) {
        // Leaving the list takes the numbers off the page.
        for (int i = 0; i < m_comboBox->count(); ++i) {
            auto *cell = m_comboBox->itemData(i, Qt::UserRole).value<RadiometricCellItem *>();
            if (cell && cell->isSerialShown())
                cell->setSerialShown(false);
        }
    }
    // The filter only observes; the event still reaches the list or its viewport.
    return QWidget::eventFilter(watched, event);
}

} // namespace Ovrana
