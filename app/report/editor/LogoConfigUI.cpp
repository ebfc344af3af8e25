/*
 * Builds the panel of a logo cell from the form head and chooser of PictureConfigUI and carries
 * the chooser's results into the cell. A loaded file is passed on only within MaxLogoFileSize; a
 * larger one empties the chooser and brings up a modal message, with no call to the cell. Deleting
 * the picture resets the cell's logo. The slots fetch the cell through logoCell() at the moment
 * they write, so a missing cell is ignored.
 */
#include "app/report/editor/LogoConfigUI.h"

#include "app/report/editor/ChoosePictureWgtWithLabel.h"
#include "app/report/editor/PictureConfigUI.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/LogoItem.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

LogoConfigUI::LogoConfigUI(ReportCellItem *cell)
    : ConfigUI(cell)
{
}

LogoItem *LogoConfigUI::logoCell() const
{
    ReportCellItem *item = cell();
    if (!item || item->type() != LogoItem::Type)
        return nullptr;
    return static_cast<LogoItem *>(item);
}

void LogoConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // buildFormHead gives back both widgets through these arguments, so plain pointers receive
    // them before the members do.
    TesselControl::CLabel *title = nullptr;
    WidthAndHeightSettingWidget *sizeWidget = nullptr;
    QVBoxLayout *main =
        PictureConfigUI::buildFormHead(container, QStringLiteral("LogoConfigUI"), QSize(400, 300), 6, title,
                                       sizeWidget);
    m_titleLabel = title;
    m_sizeWidget = sizeWidget;
    m_chooser = PictureConfigUI::addChooser(container, main);
    main->addItem(new QSpacerItem(20, 247, QSizePolicy::Minimum, QSizePolicy::Expanding));
    container->setWindowTitle(QCoreApplication::translate("LogoConfigUI", "LogoConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("LogoConfigUI", "LOGOUnitConfiguratioBUKnNLGz"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    if (LogoItem *logo = logoCell()) {
        m_chooser->setMode(2);
        m_chooser->setPicture(logo->logoPixmap());
        m_sizeWidget->setItem(logo);
        m_sizeWidget->show();
    }
    // Picks the overload that carries a file path, which onLogoChosen needs for its size check.
    connect(m_chooser.data(), qOverload<QString>(&ChoosePictureWgtWithLabel::signalPictureLoaded), this,
            &LogoConfigUI::onLogoChosen, Qt::UniqueConnection);
    connect(m_chooser.data(), &ChoosePictureWgtWithLabel::signalPictureDeleted, this, &LogoConfigUI::onLogoDeleted,
            Qt::UniqueConnection);
}

void LogoConfigUI::onLogoChosen(QString path)
{
    // A file of exactly the limit is still accepted. The size comes from the file system, without
    // decoding the picture.
    if (QFileInfo(path).size() <= MaxLogoFileSize) {
        if (LogoItem *logo = logoCell())
            logo->setLogoFile(path);
        return;
    }
    // Emptied so that the chooser does not go on showing a picture the cell was never given.
    if (m_chooser)
        m_chooser->setPicture(QPixmap());
    // Over the editor's window, not a window of its own.
    TesselControl::CModalTipDialog tip(m_chooser ? m_chooser->window() : nullptr);
    tip.setDialogSize(TesselControl::CModalTipDialog::NormalSize);
    tip.setDialogModel(TesselControl::CModalTipDialog::TextModel);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(false);
    tip.setContentText(tr("TheFileSizeCannotBeLMOdxODXN"));
    // Blocks until the dialog is closed, which is why it can live on the stack.
    tip.exec();
}

void LogoConfigUI::onLogoDeleted()
{
    if (LogoItem *logo = logoCell())
        logo->resetLogo();
}

WidthAndHeightSettingWidget *LogoConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

ChoosePictureWgtWithLabel *LogoConfigUI::pictureChooser() const
{
    return m_chooser;
}

} // namespace Ovrana
