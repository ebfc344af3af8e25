#ifndef APP_MODEL_MATERIALINFOLISTMODEL_PICTURECELLART_H
#define APP_MODEL_MATERIALINFOLISTMODEL_PICTURECELLART_H

#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace Ovrana {

// Drawing pieces shared by the picture grid delegates: the resource images,
// the name without its extension, the shades and the name tip.
class PictureCellArt
{
public:
    // The cell's edges by QRect conventions: R = L + W - 1, B = T + H - 1.
    struct Edges
    {
        explicit Edges(const QRect &r)
            : L(r.left())
            , T(r.top())
            , W(r.width())
            , H(r.height())
            , R(r.right())
            , B(r.bottom())
        {
        }
        int L, T, W, H, R, B;
    };

    enum SuffixRule { WholeName, LastSection, ThmAware };

    // Loaded from the resource path each time and scaled into the box.
    static void drawImage(QPainter *painter, const QString &path, const QRect &box);
    static QString typeIconPath(int pictureType);
    static QString colorTagPath(int tag);
    static void drawColorTag(QPainter *painter, int tag, const QRect &box);
    // The picture of the decoration role stretched into the box.
    static void drawDecoration(QPainter *painter, const QModelIndex &index, const QRect &box);
    // Black fading from alpha 204 at the top to 0 at the bottom of the box.
    static void fillTopShade(QPainter *painter, const QRect &box);

    // A role read as one of the meta types "ColorTag", "AnnotationFlag" or
    // "MaterialType"; 0 when the value does not convert.
    static int enumRole(const QModelIndex &index, int role, const char *typeName);

    // The name without as many trailing characters as its suffix has: "."
    // and the last section, or for ThmAware a ".thm.<ext>" pair. A suffix
    // longer than the name leaves it whole.
    static QString withoutSuffix(const QString &name, SuffixRule rule);
    // The rule of a picture type for the painted name and for the editor.
    static SuffixRule paintRule(int pictureType);
    static SuffixRule editorRule(int pictureType);

    // The widget library's tip at a global position, without parent.
    static void showNameTip(const QPoint &globalPos, const QString &text);

    // Registers the button and label pictures (the check boxes among them).
    static void ensureImages();
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_PICTURECELLART_H
