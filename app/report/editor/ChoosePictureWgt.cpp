/*
 * Shows one picture in a frame and lets the user choose, replace or remove it. A press on the
 * empty frame opens a chooser that depends on the mode; the result is loaded from its path,
 * displayed, and announced by a signal carrying either the path or the picture's id. Once a
 * picture is set, hovering brings up a cover whose buttons lead to the same chooser or to
 * deletion. The stored pixmap decides between the empty and the filled state.
 */
#include "app/report/editor/ChoosePictureWgt.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/report/editor/ChooseHotPicDialog.h"
#include "app/report/editor/PictureCoverWgt.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/util/FileChooser.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

ChoosePictureWgt::ChoosePictureWgt(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setupUi();
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    // Presses pass through the picture to this widget, whose mousePressEvent opens the chooser.
    m_pictureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label is outside the grid and covers the whole frame, so it goes beneath the add icon
    // and text.
    m_pictureLabel->lower();
    m_cover = new PictureCoverWgt(this, Qt::FramelessWindowHint);
    m_cover->setObjectName(QStringLiteral("m_pCoverWidget"));
    // Hidden explicitly, as a child would otherwise appear together with its parent; enterEvent
    // shows it once there is a picture.
    m_cover->hide();
    m_cover->installEventFilter(this);
    connect(m_cover, &PictureCoverWgt::signalDeleteBtnClicked, this, &ChoosePictureWgt::onDeleteClicked);
    connect(m_cover, &PictureCoverWgt::signalModifyBtnClicked, this, &ChoosePictureWgt::choosePicture);
}

void ChoosePictureWgt::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ChoosePictureWgt"));
    // The widget is still hidden here, so Qt holds the resize event back until it is shown. By
    // then the cover and picture label that resizeEvent uses exist.
    resize(400, 300);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addItem(new QSpacerItem(20, 115, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(171, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    auto *centre = new QVBoxLayout();
    centre->setSpacing(6);
    centre->setObjectName(QStringLiteral("verticalLayout"));
    m_addIconLabel = new TesselControl::CLabel(this);
    m_addIconLabel->setObjectName(QStringLiteral("addIconLabel"));
    centre->addWidget(m_addIconLabel, 0, Qt::AlignHCenter);
    m_addLabel = new TesselControl::CLabel(this);
    m_addLabel->setObjectName(QStringLiteral("addLabel"));
    m_addLabel->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_addLabel, 0, Qt::AlignHCenter);
    grid->addLayout(centre, 1, 1);
    grid->addItem(new QSpacerItem(170, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 115, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    setWindowTitle(QCoreApplication::translate("ChoosePictureWgt", "ChoosePictureWgt"));
    m_addIconLabel->setText(QString());
    m_addLabel->setText(QCoreApplication::translate("ChoosePictureWgt", "Add"));
}

void ChoosePictureWgt::setCollection(QObject *collection)
{
    // Held through a QPointer, so it turns null by itself if the collection is destroyed;
    // choosePicture then finds no picture and changes nothing.
    if (collection)
        m_collection = collection;
}

QString ChoosePictureWgt::fileFilter() const
{
    return m_mode == 1 ? QStringLiteral("(*.jpeg *.jpg)") : QStringLiteral("(*.jpeg *.jpg *.png *.bmp)");
}

void ChoosePictureWgt::setPicture(const QPixmap &pixmap)
{
    // Keeps the unscaled pixmap, which picture() returns; the label gets a scaled copy.
    m_picture = pixmap;
    if (pixmap.isNull()) {
        m_pictureLabel->clear();
        m_addIconLabel->show();
        m_addLabel->show();
        m_cover->hide();
        return;
    }
    // Fits the picture into the frame's present size without distortion: 800 x 600 in a 206 x 150
    // frame becomes 200 x 150, limited by the height.
    m_pictureLabel->setPixmap(pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_addIconLabel->hide();
    m_addLabel->hide();
}

void ChoosePictureWgt::setPicturePath(const QString &path)
{
    // A path that cannot be read as an image gives a null pixmap, and with it the empty state.
    setPicture(QPixmap(path));
}

void ChoosePictureWgt::choosePicture()
{
    if (m_mode != 0) {
        const QString path = FileChooser::getOpenFileName(this, tr("SelectUploadMaterial"), QString(), fileFilter());
        if (path.isEmpty())
            return;
        setPicturePath(path);
        emit signalPictureLoaded(path);
        return;
    }
    // Created on the stack and run modally, so it and its list model are gone when this method
    // returns.
    ChooseHotPicDialog dialog(nullptr);
    dialog.setCollection(m_collection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int id = dialog.selectedId();
    auto *collection = qobject_cast<TakedCollection *>(m_collection.data());
    // An id without a matching picture, or a collection of another type, leaves the frame
    // unchanged and sends no signal.
    TakedMaterial *picture = collection ? collection->getTakedMaterial(id) : nullptr;
    if (!picture)
        return;
    setPicturePath(QString::fromStdString(picture->getInfo().fullPath));
    // The int argument selects the id overload; the file branch above sends the QString one.
    emit signalPictureLoaded(id);
}

void ChoosePictureWgt::onDeleteClicked()
{
    setPicture(QPixmap());
    emit signalPictureDeleted();
}

bool ChoosePictureWgt::eventFilter(QObject *watched, QEvent *event)
{
    // Presses on the cover itself are taken here; its buttons still work.
    if (watched == m_cover && event->type() == QEvent::MouseButtonPress && hasPicture())
        return true;
    return QWidget::eventFilter(watched, event);
}

void ChoosePictureWgt::enterEvent(QEvent *event)
{
    if (hasPicture()) {
        // The cover is sized before it is shown and then raised above the picture and the labels.
        m_cover->resize(size());
        m_cover->show();
        m_cover->raise();
    }
    QWidget::enterEvent(event);
}

void ChoosePictureWgt::leaveEvent(QEvent *event)
{
    m_cover->hide();
    QWidget::leaveEvent(event);
}

void ChoosePictureWgt::mousePressEvent(QMouseEvent *event)
{
    // With the cover up, the chooser opens from its modify button instead of from a press anywhere
    // in the frame.
    if (!m_cover->isVisible())
        choosePicture();
    QWidget::mousePressEvent(event);
}

void ChoosePictureWgt::resizeEvent(QResizeEvent *event)
{
    m_cover->resize(size());
    m_pictureLabel->resize(size());
    QWidget::resizeEvent(event);
}

} // namespace Ovrana
