/*
 * Paints the parts of a picture cell through static functions that hold no state beyond a one-time
 * resource registration. Codes for picture type and colour tag become resource paths, which
 * drawImage loads and scales, so an unknown code gives an empty path and draws nothing. Names are
 * shortened by withoutSuffix under a rule chosen per picture type, separately for painting and for
 * editing.
 */
#include "app/model/materialInfoListModel/PictureCellArt.h"

#include "app/control/material/MaterialEnums.h"
#include "platform/tesselcontrol/CToolTip.h"

#include <QImage>
#include <QLinearGradient>
#include <QMetaType>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

// Resources of a static library are registered by name, outside namespaces.
static void registerModelImages()
{
    Q_INIT_RESOURCE(ModelImages);
}

namespace Ovrana {

void PictureCellArt::ensureImages()
{
    static const bool registered = [] {
        registerModelImages();
        return true;
    }();
    Q_UNUSED(registered)
}

void PictureCellArt::drawImage(QPainter *painter, const QString &path, const QRect &box)
{
    if (path.isEmpty())
        return;
    // Registration has to precede the load, or a path into the library's resources would give a
    // null pixmap.
    ensureImages();
    const QPixmap pixmap(path);
    if (!pixmap.isNull())
        painter->drawPixmap(box, pixmap);
}

QString PictureCellArt::typeIconPath(int pictureType)
{
    switch (pictureType) {
    case 2: return QStringLiteral(":/Editor/Button/Images/Button/common_picture_elec.svg");
    case 3: return QStringLiteral(":/Editor/Button/Images/Button/common_picture_thermal.svg");
    case 4: return QStringLiteral(":/Editor/Button/Images/Button/common_picture.svg");
    default: return QString();
    }
}

QString PictureCellArt::colorTagPath(int tag)
{
    switch (tag) {
    case 1: return QStringLiteral(":/Editor/Label/Images/label/label_no.svg");
    case 2: return QStringLiteral(":/Editor/Label/Images/label/label_red.svg");
    case 3: return QStringLiteral(":/Editor/Label/Images/label/label_yellow.svg");
    case 4: return QStringLiteral(":/Editor/Label/Images/label/label_green.svg");
    default: return QString();
    }
}

void PictureCellArt::drawColorTag(QPainter *painter, int tag, const QRect &box)
{
    drawImage(painter, colorTagPath(tag), box);
}

void PictureCellArt::drawDecoration(QPainter *painter, const QModelIndex &index, const QRect &box)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QImage image = decoration.canConvert<QImage>() ? decoration.value<QImage>() : QImage();
    if (!image.isNull())
        painter->drawImage(box, image);
}

void PictureCellArt::fillTopShade(QPainter *painter, const QRect &box)
{
    // The end point is top + height, since QRect::bottom() is one less: a box with top 10 and
    // height 20 fades from 10 to 30.
    QLinearGradient gradient(box.topLeft(), QPointF(box.left(), box.top() + box.height()));
    gradient.setColorAt(0, QColor(0, 0, 0, 204));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter->setPen(Qt::NoPen);
    painter->fillRect(box, gradient);
}

int PictureCellArt::enumRole(const QModelIndex &index, int role, const char *typeName)
{
    // The names must be registered before the lookup below: an unknown name gives type 0, which an
    // invalid variant has too.
    registerMaterialMetaTypes();
    const QVariant value = index.data(role);
    // A value stored as the enum itself is read through an int pointer, so the enums named here
    // must have the size of an int.
    if (value.userType() == QMetaType::type(typeName))
        return *static_cast<const int *>(value.constData());
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

QString PictureCellArt::withoutSuffix(const QString &name, SuffixRule rule)
{
    if (rule == WholeName)
        return name;
    // "a.thm.jpg" becomes "a" under ThmAware and "a.thm" under LastSection. In a name without a
    // dot the last section is the whole name, so the suffix is one character too long and the
    // length check returns the name unchanged.
    const QStringList sections = name.split(QLatin1Char('.'));
    QString suffix = QLatin1Char('.') + sections.last();
    if (rule == ThmAware && sections.size() >= 2 && sections.at(sections.size() - 2) == QLatin1String("thm"))
        suffix = QLatin1Char('.') + name.section(QLatin1Char('.'), -2);
    if (suffix.length() > name.length())
        return name;
    return name.left(name.length() - suffix.length());
}

PictureCellArt::SuffixRule PictureCellArt::paintRule(int pictureType)
{
    switch (pictureType) {
    case 2: return ThmAware;
    case 5: return WholeName;
    default: return LastSection;
    }
}

// Differs from paintRule for types outside 2 to 5: the cell paints them without the extension,
// while the editor keeps it.
PictureCellArt::SuffixRule PictureCellArt::editorRule(int pictureType)
{
    switch (pictureType) {
    case 2: return ThmAware;
    case 3:
    case 4: return LastSection;
    default: return WholeName;
    }
}

void PictureCellArt::showNameTip(const QPoint &globalPos, const QString &text)
{
    TesselControl::CToolTip::showText(globalPos, text, nullptr);
}

} // namespace Ovrana
