#ifndef APP_REPORT_EDITOR_TEMPLATEVIEWDELEGATE_H
#define APP_REPORT_EDITOR_TEMPLATEVIEWDELEGATE_H

#include <QFont>
#include <QStyledItemDelegate>

namespace Ovrana {

class ReportTemplateMgr;

// Draws a report template as its preview over its name, and edits the name
// in place: a rename re-keys the template store and renames the template's
// two files in the templates folder.
class TemplateViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int ItemWidth = 84;
    static constexpr int ItemHeight = 109;
    static constexpr int PreviewWidth = 56;
    static constexpr int PreviewHeight = 70;
    static constexpr int NameTop = 75;
    static constexpr int NameWidth = 80;
    static constexpr int NameHeight = 34;
    // The widest a name's place grows for a long word.
    static constexpr int MaxNameWidth = 120;
    static constexpr int MaxNameLength = 64;

    explicit TemplateViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The name's font: 10 points of `base`.
    static QFont nameFont(const QFont &base);
    // The width the name is laid out in: NameWidth, or as wide as its
    // widest word needs up to MaxNameWidth.
    static int nameWidth(const QString &name, const QFont &font);
    // The height the name takes, wrapped to the name's width.
    static double nameHeight(const QString &name, const QFont &font);

    // Characters a template name may not hold: anything but ASCII letters and
    // digits, the CJK ideographs U+4E00 to U+9FA5 and . ( ) space ! % { } # @ $ - _
    static QString forbiddenNameCharacters();
    // 1 to 64 allowed characters, not only spaces.
    static bool isValidName(const QString &name);

    // The template store that owns `model` (the model's parent), or null.
    static ReportTemplateMgr *storeOf(const QAbstractItemModel *model);
    // Whether a template titled `name` in `model` would have a file that the
    // start-up copy of the shipped templates replaces.
    static bool takesShippedFile(const QAbstractItemModel *model, const QString &name);
    // The folder of the templates `model` lists, ending with "/": the
    // store's, else the program's templates folder.
    static QString templatesFolderOf(const QAbstractItemModel *model);
};

} // namespace Ovrana

#endif
