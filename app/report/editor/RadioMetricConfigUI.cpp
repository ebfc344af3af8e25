/*
 * Fills a container with the form of one radiometric cell and writes each change made there
 * straight back into that cell. buildPanel creates the widgets, loads them from the cell and then
 * calls connectForm, which ties them to the slots. Each slot fetches the cell anew through
 * radiometricCell and does nothing when it is gone. Pictures arrive by two routes, as a file path
 * to be added to the basic collection or as the id of a material in the report collection, and
 * both end in setTakedMaterial.
 */
#include "app/report/editor/RadioMetricConfigUI.h"

#include "app/control/collection/TakedCollection.h"
#include "app/report/editor/ChoosePictureWgt.h"
#include "app/report/editor/ChoosePictureWgtWithLabel.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

RadioMetricConfigUI::RadioMetricConfigUI(RadiometricCellItem *cell)
    : ConfigUI(cell)
{
}

WidthAndHeightSettingWidget *RadioMetricConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

TesselControl::CComboBox *RadioMetricConfigUI::kindComboBox() const
{
    return m_kindComboBox;
}

ChoosePictureWgtWithLabel *RadioMetricConfigUI::pictureChooser() const
{
    return m_chooser;
}

TesselControl::CCheckBox *RadioMetricConfigUI::colorBarCheckBox() const
{
    return m_colorBarCheckBox;
}

// The single way from the panel to its cell. Callers have to check for null and should not keep
// the pointer beyond the current call.
RadiometricCellItem *RadioMetricConfigUI::radiometricCell() const
{
    ReportCellItem *item = cell();
    // A cell in its destructor no longer answers as a radiometric cell.
    if (!item || !item->isTypeOf(RadiometricCellItem::Type))
        return nullptr;
    // The type check above is what makes this unchecked downcast valid.
    return static_cast<RadiometricCellItem *>(item);
}

// Expects a container without a layout, since Qt does not install a second one on a widget. The
// widgets are built even when there is no radiometric cell; they then stay unfilled and
// unconnected.
void RadioMetricConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    m_container = container;
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("RadioMetricConfigUI"));
    container->resize(521, 554);
    container->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *main = new QVBoxLayout(container);
    main->setSpacing(20);
    main->setObjectName(QStringLiteral("verticalLayout_3"));
    main->setContentsMargins(8, 9, 8, 9);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    main->addWidget(m_titleLabel);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    main->addWidget(m_sizeWidget);

    auto *kindBox = new QVBoxLayout();
    kindBox->setSpacing(8);
    kindBox->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *kindLabel = new TesselControl::CLabel(container);
    kindLabel->setObjectName(QStringLiteral("label_3"));
    kindBox->addWidget(kindLabel);
    m_kindComboBox = new TesselControl::CComboBox(container);
    m_kindComboBox->setObjectName(QStringLiteral("pHotPicTypeComboBox"));
    m_kindComboBox->setMinimumSize(0, 32);
    m_kindComboBox->setMaximumSize(16777215, 32);
    kindBox->addWidget(m_kindComboBox);
    main->addLayout(kindBox);

    m_chooser = new ChoosePictureWgtWithLabel(container);
    m_chooser->setObjectName(QStringLiteral("pChoosePicWidget"));
    m_chooser->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_chooser->setMaximumSize(16777215, 16777215);
    main->addWidget(m_chooser);

    auto *barBox = new QVBoxLayout();
    barBox->setSpacing(8);
    barBox->setObjectName(QStringLiteral("verticalLayout"));
    auto *barLabel = new TesselControl::CLabel(container);
    barLabel->setObjectName(QStringLiteral("label_2"));
    barBox->addWidget(barLabel);
    m_colorBarCheckBox = new TesselControl::CCheckBox(container);
    m_colorBarCheckBox->setObjectName(QStringLiteral("pSetPsudoColorBarCheckBox"));
    barBox->addWidget(m_colorBarCheckBox);
    main->addLayout(barBox);
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The index is that of the spacer just added: title 0, size 1, kind 2, chooser 3, colour bar
    // 4, spacer 5. As the only item with a stretch factor it takes the spare height and keeps the
    // form at the top.
    main->setStretch(main->count() - 1, 1);

    container->setWindowTitle(QCoreApplication::translate("RadioMetricConfigUI", "RadioMetricConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("RadioMetricConfigUI", "HeatMapUnitConfigurajCkLAmSm"));
    kindLabel->setText(QCoreApplication::translate("RadioMetricConfigUI", "Type"));
    barLabel->setText(QCoreApplication::translate("RadioMetricConfigUI", "TheTemperatureInformEAfpviLO"));
    m_colorBarCheckBox->setText(QCoreApplication::translate("RadioMetricConfigUI", "PseudoColorBarPNcrBkzPFZ"));
    // Looks for slots of the container named after its child widgets. The slots of this class are
    // connected in connectForm instead.
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    RadiometricCellItem *radiometric = radiometricCell();
    if (!radiometric)
        return;
    m_sizeWidget->setItem(radiometric);
    m_kindComboBox->AddItem(tr("TheTargetHeatMapTtyBqZWkzA"), QString(), 0);
    m_kindComboBox->AddItem(tr("BenchmarkHeatMapFkZWWkQdQh"), QString(), 1);
    // Selected by data, not by position. A kind other than 0 or 1 gives -1 from findData and
    // leaves the box without a selection.
    m_kindComboBox->setCurrentIndex(m_kindComboBox->findData(radiometric->heatMapKind()));
    m_chooser->setMode(radiometric->heatMapKind());
    // The collection comes from the content widget, so in another kind of container the chooser
    // gets neither a collection nor the cell's present picture.
    if (auto *content = qobject_cast<ConfigUiContentWidget *>(container)) {
        m_chooser->setCollection(content->reportCollection());
        if (radiometric->hasPicture()) {
            QPixmap pixmap;
            radiometric->picturePixmap(pixmap);
            m_chooser->setPicture(pixmap);
        }
    }
    m_colorBarCheckBox->setChecked(radiometric->isColorBarVisible());
    // Last step, after the check box too has its state: setChecked emits stateChanged, which would
    // otherwise run onColorBarStateChanged during filling.
    connectForm();
}

// Needs the widgets of buildPanel. Qt::UniqueConnection turns a repeated call for the same widgets
// into a no-op, so a slot never runs twice for one signal.
void RadioMetricConfigUI::connectForm()
{
    // activated reports a choice by the user, not setCurrentIndex, so selecting an entry in code
    // does not write to the cell.
    connect(m_kindComboBox.data(), qOverload<int>(&QComboBox::activated), this,
            &RadioMetricConfigUI::onKindActivated, Qt::UniqueConnection);
    // The signal has two overloads: the one with a path leads to a file still to be added to a
    // collection, the one with an id to a material looked up in the report collection.
    connect(m_chooser.data(), qOverload<QString>(&ChoosePictureWgtWithLabel::signalPictureLoaded), this,
            &RadioMetricConfigUI::onPictureFileLoaded, Qt::UniqueConnection);
    connect(m_chooser.data(), qOverload<int>(&ChoosePictureWgtWithLabel::signalPictureLoaded), this,
            &RadioMetricConfigUI::onPictureLoaded, Qt::UniqueConnection);
    connect(m_chooser.data(), &ChoosePictureWgtWithLabel::signalPictureDeleted, this,
            &RadioMetricConfigUI::onPictureDeleted, Qt::UniqueConnection);
    connect(m_colorBarCheckBox.data(), &QCheckBox::stateChanged, this, &RadioMetricConfigUI::onColorBarStateChanged,
            Qt::UniqueConnection);
}

void RadioMetricConfigUI::onKindActivated(int index)
{
    RadiometricCellItem *radiometric = radiometricCell();
    if (!radiometric || !m_kindComboBox)
        return;
    // The kind is the entry's data, so the entries can be reordered without changing what is
    // stored in the cell.
    const int kind = m_kindComboBox->itemData(index).toInt();
    radiometric->setHeatMapKind(kind);
    // The chooser follows the cell's kind, as it does when the panel is filled.
    if (m_chooser)
        m_chooser->setMode(kind);
}

// Adds the file to the basic collection, looks the new material up by its id and gives it to the
// cell. If the collection is missing, or the adding or the lookup fails, the cell keeps the
// picture it had.
void RadioMetricConfigUI::onPictureFileLoaded(QString path)
{
    RadiometricCellItem *radiometric = radiometricCell();
    if (!radiometric || !m_chooser)
        return;
    // buildPanel made the container the chooser's parent, so this reaches the content widget that
    // onPictureLoaded gets from m_container.
    auto *content = qobject_cast<ConfigUiContentWidget *>(m_chooser->parentWidget());
    // A missing content widget and a collection of another type both end as null here, so one
    // check covers both.
    auto *basic = content ? qobject_cast<TakedCollection *>(content->basicReportCollection()) : nullptr;
    if (!basic)
        return;
    int id = 0;
    if (!basic->addTakedMaterial(id, path.toStdString()))
        return;
    if (TakedMaterial *picture = basic->getTakedMaterial(id))
        radiometric->setTakedMaterial(picture);
}

// Takes the id of a material that the report collection already holds, so nothing is added. An
// unknown id leaves the cell as it is, because null passed to the cell is the request of
// onPictureDeleted.
void RadioMetricConfigUI::onPictureLoaded(int id)
{
    RadiometricCellItem *radiometric = radiometricCell();
    auto *content = qobject_cast<ConfigUiContentWidget *>(m_container.data());
    auto *collection = content ? qobject_cast<TakedCollection *>(content->reportCollection()) : nullptr;
    if (!radiometric || !collection)
        return;
    if (TakedMaterial *picture = collection->getTakedMaterial(id))
        radiometric->setTakedMaterial(picture);
}

// Only the cell's link to its material is changed here; no collection is touched.
void RadioMetricConfigUI::onPictureDeleted()
{
    if (RadiometricCellItem *radiometric = radiometricCell())
        radiometric->setTakedMaterial(nullptr);
}

void RadioMetricConfigUI::onColorBarStateChanged(int state)
{
    // Qt::Unchecked is 0, so both Qt::Checked (2) and Qt::PartiallyChecked (1) show the bar.
    if (RadiometricCellItem *radiometric = radiometricCell())
        radiometric->setColorBarVisible(state != 0);
}

} // namespace Ovrana
