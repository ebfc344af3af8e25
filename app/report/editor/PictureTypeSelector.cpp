/*
 * Builds a small form with a caption above a combo box of four fixed entries and hands the
 * selected position on as a plain index. Selecting in the box and calling setCurrentIndex both end
 * in the box's currentIndexChanged, which is forwarded as signalCurIndexChanged. The index carries
 * the meaning, so the order in which the constructor adds the entries has to stay as callers
 * expect it.
 */
#include "app/report/editor/PictureTypeSelector.h"

#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ovrana {

PictureTypeSelector::PictureTypeSelector(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PictureTypeSelector"));
    resize(204, 68);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("CLabel"));
    m_label->setMaximumSize(16777215, 20);
    layout->addWidget(m_label);
    m_comboBox = new TesselControl::CComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("picTypeCombox"));
    m_comboBox->setFixedSize(206, 32);
    layout->addWidget(m_comboBox);
    setWindowTitle(QCoreApplication::translate("PictureTypeSelector", "PictureTypeSelector"));
    m_label->setText(QCoreApplication::translate("PictureTypeSelector", "Type"));

    for (const QString &text : {tr("AutomaticSelectionoGUUlIrcWB"), tr("OrdinaryImagesrXaHHLRFiM"),
                                tr("VisibleLightalignmenqtiZlAAU"), tr("VisibleLightpanoramaMLXIihMJ")})
        m_comboBox->AddItem(text, text, QVariant());
    // Connected after the entries are in, so index changes during filling reach no listener. The
    // forwarding is signal to signal, without a slot in between.
    connect(m_comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PictureTypeSelector::signalCurIndexChanged);
}

int PictureTypeSelector::currentIndex() const
{
    return m_comboBox->currentIndex();
}

void PictureTypeSelector::setCurrentIndex(int index)
{
    // Setting the index already selected emits nothing, and -1 clears the selection.
    m_comboBox->setCurrentIndex(index);
}

} // namespace Ovrana
