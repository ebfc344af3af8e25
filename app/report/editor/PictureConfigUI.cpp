/*
 * Edits a picture cell whose content comes either from a linked radiometric cell or from a picture
 * file. buildPanel creates the controls for both sources, fills them from the cell and then
 * connects them; showKindWidgets decides from the picture kind which source control is visible.
 * The slots write each choice back to the cell, fetched anew through pictureCell(), and a new link
 * also moves the page's current radiometric cell. The static helpers keep no state, so another
 * panel can build the same head and chooser.
 */
#include "app/report/editor/PictureConfigUI.h"

#include "app/report/editor/ChoosePictureWgtWithLabel.h"
#include "app/report/editor/PictureTypeSelector.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// The chooser's mode for any picture file.
constexpr int AnyPictureMode = 2;

} // namespace

PictureConfigUI::PictureConfigUI(ReportCellItem *cell)
    : ConfigUI(cell)
{
}

PictureUnitItem *PictureConfigUI::pictureCell() const
{
    ReportCellItem *item = cell();
    // A cell in its destructor no longer answers as a picture cell.
    if (!item || !item->isTypeOf(PictureUnitItem::Type))
        return nullptr;
    // Relies on the type test above, as static_cast does not check the object.
    return static_cast<PictureUnitItem *>(item);
}

// Returns the layout so the caller can append its own rows. The title and size editor come back
// through the two reference parameters, whose earlier values are overwritten. The container must
// not be null or already have a layout.
QVBoxLayout *PictureConfigUI::buildFormHead(QWidget *container, const QString &name, const QSize &size, int spacing,
                                            TesselControl::CLabel *&title, WidthAndHeightSettingWidget *&sizeWidget)
{
    // A name given by the caller's side is kept; the default fills in only for an empty one.
    if (container->objectName().isEmpty())
        container->setObjectName(name);
    container->resize(size);
    auto *main = new QVBoxLayout(container);
    main->setSpacing(spacing);
    main->setObjectName(QStringLiteral("verticalLayout"));
    main->setContentsMargins(8, 11, 8, 11);
    title = new TesselControl::CLabel(container);
    title->setObjectName(QStringLiteral("pTitleLabel"));
    main->addWidget(title);
    sizeWidget = new WidthAndHeightSettingWidget(container);
    sizeWidget->setObjectName(QStringLiteral("widthAndHeightWgt"));
    main->addWidget(sizeWidget);
    return main;
}

ChoosePictureWgtWithLabel *PictureConfigUI::addChooser(QWidget *container, QVBoxLayout *layout)
{
    auto *chooser = new ChoosePictureWgtWithLabel(container);
    chooser->setObjectName(QStringLiteral("choosePicWgtWithLabel"));
    layout->addWidget(chooser);
    return chooser;
}

void PictureConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // The helper takes references to plain pointers, which a QPointer member cannot bind to, so
    // locals carry the results over.
    TesselControl::CLabel *title = nullptr;
    WidthAndHeightSettingWidget *sizeWidget = nullptr;
    QVBoxLayout *main =
        buildFormHead(container, QStringLiteral("PictureConfigUI"), QSize(364, 589), 20, title, sizeWidget);
    m_titleLabel = title;
    m_sizeWidget = sizeWidget;
    m_typeSelector = new PictureTypeSelector(container);
    m_typeSelector->setObjectName(QStringLiteral("picTypeSelector"));
    main->addWidget(m_typeSelector);
    m_relatedSelector = new RelatedPicSelectWidget(container);
    m_relatedSelector->setObjectName(QStringLiteral("relatedSelector"));
    main->addWidget(m_relatedSelector);
    m_chooser = addChooser(container, main);
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The stretch goes to the spacer just added. Title, size editor, kind selector, cell selector
    // and chooser come before it, so count() is 6 and its index is 5.
    main->setStretch(main->count() - 1, 1);
    container->setWindowTitle(QCoreApplication::translate("PictureConfigUI", "PictureConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("PictureConfigUI", "PictureUnitConfiguraXrKkukNr"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    if (PictureUnitItem *picture = pictureCell()) {
        m_sizeWidget->setItem(picture);
        m_sizeWidget->show();
        showKindWidgets(picture->pictureKind());
        // The selector's index doubles as the kind's number, here and in onPictureTypeSelected, so
        // its entries must stay in the order of the kind values.
        m_typeSelector->setCurrentIndex(picture->pictureKind());
        // Without a page or radiometric cells there is nothing to list, and the selector stays as
        // built.
        if (page() && !page()->radiometricCells().isEmpty()) {
            m_relatedSelector->addCells(page()->radiometricCells());
            m_relatedSelector->setCurrentIndex(
                m_relatedSelector->findData(RelatedPicSelectWidget::cellData(picture->linkedPic())));
        }
    }
    // The overload that carries a path is picked by its QString argument.
    connect(m_chooser.data(), qOverload<QString>(&ChoosePictureWgtWithLabel::signalPictureLoaded), this,
            &PictureConfigUI::onPictureLoaded, Qt::UniqueConnection);
    connect(m_chooser.data(), &ChoosePictureWgtWithLabel::signalPictureDeleted, this,
            &PictureConfigUI::onPictureDeleted, Qt::UniqueConnection);
    connect(m_typeSelector.data(), &PictureTypeSelector::signalCurIndexChanged, this,
            &PictureConfigUI::onPictureTypeSelected, Qt::UniqueConnection);
    connect(m_relatedSelector.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &PictureConfigUI::onRelatedPicChanged, Qt::UniqueConnection);
}

// Shows exactly one of the cell selector and the file chooser. The kind is a parameter, not read
// from the cell, so this works before the new kind has been stored there.
void PictureConfigUI::showKindWidgets(int kind)
{
    PictureUnitItem *picture = pictureCell();
    if (!picture || !m_chooser || !m_relatedSelector)
        return;
    bool fileChooser = false;
    switch (kind) {
    case PictureUnitItem::Automatic:
        // Without a page the choice cannot be made, so both widgets keep their present visibility.
        if (!page()) {
            qWarning("pageObj is nullptr");
            return;
        }
        // Automatic depends on the page: with no radiometric cells a file is asked for, while a
        // single one is enough to show the cell selector instead.
        fileChooser = page()->radiometricCells().isEmpty();
        break;
    case PictureUnitItem::OrdinaryFile:
        fileChooser = true;
        break;
    case PictureUnitItem::ThermalImage:
    case PictureUnitItem::VisibleImage:
        break;
    // An unknown kind changes nothing on the form.
    default:
        return;
    }
    // The two calls use opposite values, so the controls never show together once a kind is
    // settled.
    m_relatedSelector->setVisible(!fileChooser);
    m_chooser->setVisible(fileChooser);
    if (!fileChooser)
        return;
    m_chooser->setMode(AnyPictureMode);
    // The file chosen before shows again when the panel is rebuilt.
    if (!picture->picturePath().isEmpty())
        m_chooser->setPicture(QPixmap(picture->picturePath()));
}

void PictureConfigUI::onPictureLoaded(QString path)
{
    if (PictureUnitItem *picture = pictureCell())
        picture->setPicturePath(path);
}

void PictureConfigUI::onPictureDeleted()
{
    // Clearing is left to the cell; the picture kind and the visible controls are not changed
    // here.
    if (PictureUnitItem *picture = pictureCell())
        picture->clearPicture();
}

void PictureConfigUI::onPictureTypeSelected(int index)
{
    // The form switches first, from the index alone; the cell learns its new kind afterwards.
    showKindWidgets(index);
    if (PictureUnitItem *picture = pictureCell())
        picture->setPictureKind(index);
}

void PictureConfigUI::onRelatedPicChanged(int index)
{
    if (!page() || !m_relatedSelector)
        return;
    // Null when the entry holds no radiometric cell, in which case neither the cell nor the page
    // is touched.
    auto *chosen = m_relatedSelector->itemData(index).value<RadiometricCellItem *>();
    PictureUnitItem *picture = pictureCell();
    if (!chosen || !picture)
        return;
    picture->setLinkedPic(chosen);
    // Skips the page update when the chosen cell is already current.
    if (page()->currentRadiometricCell() != chosen)
        page()->setCurrentRadiometricCell(chosen);
}

WidthAndHeightSettingWidget *PictureConfigUI::sizeWidget() const
{
    // Goes back to null when the container destroys the widget, because the member is a QPointer.
    return m_sizeWidget;
}

PictureTypeSelector *PictureConfigUI::typeSelector() const
{
    return m_typeSelector;
}

RelatedPicSelectWidget *PictureConfigUI::relatedSelector() const
{
    return m_relatedSelector;
}

ChoosePictureWgtWithLabel *PictureConfigUI::pictureChooser() const
{
    return m_chooser;
}

} // namespace Ovrana
