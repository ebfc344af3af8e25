/*
 * Shows one report cell's size in two line edits and turns typed centimetres back into a resize of
 * that cell. setItem() attaches the widget to a cell; from then on update() copies the cell's size
 * into m_width and m_height, and showSize() prints them. A finished edit travels the other way:
 * readCentimetres() gives page units, the slot compares them with the held size, and
 * applyTypedSize() limits them and sets the cell's rectangle. The held sizes are page units, 100
 * to the centimetre; centimetres exist just in the texts.
 */
#include "app/report/editor/WidthAndHeightSettingWidget.h"

#include "app/report/model/ReportCellItem.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/model/graphicsItem/NodeRectLayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSpacerItem>

#include <cmath>

namespace Ovrana {

namespace {

QString centimetreText(double pageUnits)
{
    // 345 page units read as "3.45". The decimal sign is a dot whatever the locale, the form
    // readCentimetres() tries first.
    return QString::number(pageUnits / 100.0, 'f', 2);
}

int handleFlagsOf(const ReportCellItem *cell)
{
    // A cell whose layout is missing or of another kind gives 0, so setItem() opens neither edit
    // for it.
    const auto *layout = dynamic_cast<const NodeRectLayout *>(cell->nodeLayout());
    return layout ? layout->nodeFlags() : 0;
}

} // namespace

WidthAndHeightSettingWidget::WidthAndHeightSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidthAndHeightSettingWidget"));
    resize(210, 60);
    setMaximumHeight(60);
    setStyleSheet(QStringLiteral("TesselControl::CFixedContentLineEdit\n{\n\tbackground:#20252D;\n\tcolor:#ff0000;\n}"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(6);
    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setText(QCoreApplication::translate("WidthAndHeightSettingWidget", "SizeGCHK1ERN"));
    top->addWidget(m_label);
    top->addItem(new QSpacerItem(393, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(top, 0, 0, 1, 3);

    m_widthEdit = new TesselControl::CFixedContentLineEdit(this);
    m_widthEdit->setObjectName(QStringLiteral("pWidthEdit"));
    m_heightEdit = new TesselControl::CFixedContentLineEdit(this);
    m_heightEdit->setObjectName(QStringLiteral("pHeightEdit"));
    grid->addWidget(m_widthEdit, 1, 0);
    grid->addWidget(m_heightEdit, 1, 2);
    for (auto *edit : {m_widthEdit, m_heightEdit}) {
        edit->setFixedHeight(32);
        // Both stay closed until setItem() meets a cell whose flags allow typing.
        edit->setEnabled(false);
    }
    m_widthEdit->SetLabelText(TesselControl::CFancyLineEdit::Right, QStringLiteral("W"));
    m_heightEdit->SetLabelText(TesselControl::CFancyLineEdit::Right, QStringLiteral("H"));
    setWindowTitle(QCoreApplication::translate("WidthAndHeightSettingWidget", "WidthAndHeightSettingWidget"));
    QMetaObject::connectSlotsByName(this);
    connect(m_widthEdit, &TesselControl::CLineEdit::SignalEditingFinished, this,
            [this] { onWidthChanged(m_widthEdit->text()); });
    connect(m_heightEdit, &TesselControl::CLineEdit::SignalEditingFinished, this,
            [this] { onHeightChanged(m_heightEdit->text()); });
}

WidthAndHeightSettingWidget::~WidthAndHeightSettingWidget()
{
    // A cell that outlives the widget must not go on notifying it. If the cell died first,
    // subjectDestroyed() has already set m_cell to null.
    if (m_cell)
        m_cell->detach(this);
}

void WidthAndHeightSettingWidget::setItem(ReportCellItem *cell)
{
    // Leave the old cell first, or its later changes would overwrite the size shown for the new
    // one.
    if (m_cell)
        m_cell->detach(this);
    m_cell = cell;
    if (!cell)
        return;
    cell->attach(this);
    const QRectF rect = cell->entityGeometry();
    m_width = rect.width();
    // A flat cell is held as 1 page unit high and shown as "0.01"; update() takes a zero height as
    // it is.
    m_height = rect.height() == 0 ? 1.0 : rect.height();
    showSize();
    const int flags = handleFlagsOf(cell);
    // Bit 4 is tested first and opens both edits, so flags 5 or 6 act like 4.
    if (flags & 4) {
        m_widthEdit->setEnabled(true);
        m_heightEdit->setEnabled(true);
    } else if (flags & 1) {
        m_widthEdit->setEnabled(true);
    } else if (flags & 2) {
        m_heightEdit->setEnabled(true);
    }
}

void WidthAndHeightSettingWidget::update(ISubject<ReportCellItem> *subject)
{
    const QSizeF size = subjectOf(subject)->entityGeometry().size();
    m_width = size.width();
    m_height = size.height();
    showSize();
}

void WidthAndHeightSettingWidget::subjectDestroyed(ISubject<ReportCellItem> *subject)
{
    // Compared as subjects, because the ISubject base may lie at another address than the cell
    // itself. The dying cell is neither read nor detached from.
    if (subject == static_cast<ISubject<ReportCellItem> *>(m_cell))
        m_cell = nullptr;
    m_width = 0;
    m_height = 0;
    showSize();
}

void WidthAndHeightSettingWidget::showSize()
{
    m_widthEdit->setText(centimetreText(m_width));
    m_heightEdit->setText(centimetreText(m_height));
}

double WidthAndHeightSettingWidget::readCentimetres(const QString &text)
{
    bool ok = false;
    // Dot notation first, then the default locale: where the comma is the decimal sign, "2,5"
    // fails the first parse and the second makes it 2.5, thus 250 page units. Text that is no
    // finite number gives 0, which applyTypedSize() then lifts to the cell's lower limit.
    double value = text.trimmed().toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value * 100.0 : 0.0;
}

void WidthAndHeightSettingWidget::onWidthChanged(QString strWidth)
{
    const double value = readCentimetres(strWidth);
    // Leaving the edit untouched must not resize the cell: "3.45" comes back as 345 give or take a
    // rounding error, which the tolerance absorbs.
    if (std::abs(value - m_width) > 1e-6) {
        m_width = value;
        applyTypedSize();
    }
}

void WidthAndHeightSettingWidget::onHeightChanged(QString strHieght)
{
    const double value = readCentimetres(strHieght);
    if (std::abs(value - m_height) > 1e-6) {
        m_height = value;
        applyTypedSize();
    }
}

void WidthAndHeightSettingWidget::applyTypedSize()
{
    // Without a cell the typed size is just held.
    if (!m_cell)
        return;
    // Typed sizes stay within the grid limits the cell allows.
    const QSizeF lower = ReportCellItem::toPageSize(m_cell->minimumGridSize());
    const QSizeF upper = ReportCellItem::toPageSize(m_cell->maximumGridSize());
    // The inner qMax keeps the range valid if the maximum lies below the minimum: limits of 200
    // and 0 give the range 200 to 200.
    const double width = qBound(lower.width(), m_width, qMax(lower.width(), upper.width()));
    const double height = qBound(lower.height(), m_height, qMax(lower.height(), upper.height()));
    QRectF rect = m_cell->entityGeometry();
    // The cell gets whole page units: 3.456 typed is 345.6, which within the limits is cut to 345,
    // or 3.45 cm.
    rect.setSize(QSizeF(std::trunc(width), std::trunc(height)));
    m_cell->setItemRect(rect, true);
    // A clamped or unchanged size shows what the cell really has.
    update(m_cell);
}

} // namespace Ovrana
