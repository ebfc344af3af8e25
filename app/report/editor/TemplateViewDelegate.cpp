/*
 * Paints report templates as a preview picture with a wrapped name below, and renames them in
 * place. sizeHint and paint both measure through nameFont, nameWidth and layOutWrapped; if they
 * differed, the reserved space would no longer fit the text. A rename ends in setModelData, which
 * checks the new name and then updates the model, the template store and the files on disk. The
 * store is looked up among the model's parents, with static defaults when there is none.
 */
#include "app/report/editor/TemplateViewDelegate.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CRegExpValidator.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/WrappedText.h"

#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Ovrana {

namespace {

const QColor SelectionColor(7, 141, 245);

// Tells why a new name is not taken.
void showNameTip(const QString &text)
{
    // exec() blocks until the tip is closed, and its result is not needed because there is nothing
    // to choose.
    TesselControl::CModalTipDialog tip;
    tip.setDialogSize(1);
    tip.setDialogModel(4);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(false);
    tip.setContentText(text);
    tip.exec();
}

} // namespace

TemplateViewDelegate::TemplateViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Starts at the model's parent and climbs the chain of owners; a null model or a chain without a
// store gives null.
ReportTemplateMgr *TemplateViewDelegate::storeOf(const QAbstractItemModel *model)
{
    for (QObject *owner = model ? model->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto *store = qobject_cast<ReportTemplateMgr *>(owner))
            return store;
    }
    return nullptr;
}

// Without a store to ask, every name in the shipped list counts as taken.
bool TemplateViewDelegate::takesShippedFile(const QAbstractItemModel *model, const QString &name)
{
    const ReportTemplateMgr *store = storeOf(model);
    return store ? store->titleTakesShippedFile(name) : ReportTemplateMgr::shippedTemplateNames().contains(name);
}

// The result ends in a slash, so callers append the file name directly.
QString TemplateViewDelegate::templatesFolderOf(const QAbstractItemModel *model)
{
    const ReportTemplateMgr *store = storeOf(model);
    QString folder = store ? store->templatesFolder() : LocationsSetting::reportTemplatesFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Matches one character outside the allowed set: ASCII letters and digits, U+4E00 to U+9FA5, the
// space and some punctuation. Slash and backslash are not allowed, so a name cannot point into
// another folder. The editor's validator and isValidName share this pattern and therefore agree.
QString TemplateViewDelegate::forbiddenNameCharacters()
{
    return QStringLiteral("[^A-Za-z0-9\\x{4E00}-\\x{9FA5}\\.\\(\\)\\x20\\!\\%\\{\\}\\#\\@\\$\\-\\_]");
}

bool TemplateViewDelegate::isValidName(const QString &name)
{
    // Trimming serves only the test for a blank name; outer spaces still count towards the length.
    if (name.trimmed().isEmpty() || name.size() > MaxNameLength)
        return false;
    static const QRegularExpression forbidden(forbiddenNameCharacters());
    return !forbidden.match(name).hasMatch();
}

QFont TemplateViewDelegate::nameFont(const QFont &base)
{
    QFont font = base;
    font.setPointSize(10);
    return font;
}

int TemplateViewDelegate::nameWidth(const QString &name, const QFont &font)
{
    // A word wider than the usual place widens the item, so that it is not
    // broken in the middle; only a word wider than the widest place is.
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &word : name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // A widest word of 70.3 becomes 71 and, with 2 spare pixels, 73, which is then held between
    // the two limits. An empty name gets NameWidth. Only whitespace separates words, so a run of
    // Chinese characters counts as one.
    return std::clamp(int(std::ceil(widest)) + 2, int(NameWidth), int(MaxNameWidth));
}

double TemplateViewDelegate::nameHeight(const QString &name, const QFont &font)
{
    QTextLayout layout;
    return layOutWrapped(layout, name, font, nameWidth(name, font), Qt::AlignHCenter);
}

QSize TemplateViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A long name takes the lines it needs under the preview: it is shown
    // whole, never cut.
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFont font = nameFont(option.font);
    const double needed = nameHeight(name, font);
    // Only the excess over the usual place is added. A name of ordinary width and height leaves
    // the item at ItemWidth by ItemHeight.
    return QSize(ItemWidth + nameWidth(name, font) - NameWidth,
                 ItemHeight + std::max(0, int(std::ceil(needed)) - NameHeight));
}

void TemplateViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QFont font = nameFont(option.font);
    const QString name = index.data(Qt::DisplayRole).toString();
    const int width = nameWidth(name, font);
    // A widened item keeps its preview in the middle.
    const QRect preview(r.topLeft() + QPoint(14 + (width - NameWidth) / 2, 2), QSize(PreviewWidth, PreviewHeight));
    // The view uses the same painter for other items, so font, pen, brush and hint are put back at
    // the end.
    painter->save();
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (!icon.isNull())
        painter->drawPixmap(preview,
                            icon.pixmap(QSize(PreviewWidth, PreviewHeight), QIcon::Normal, QIcon::Off));

    painter->setFont(font);
    QTextLayout layout;
    const double height = layOutWrapped(layout, name, font, width, Qt::AlignHCenter, painter->device());
    // The place for the name takes all the height the item has below NameTop, but at least
    // NameHeight.
    const QRectF place(r.left(), r.top() + NameTop, width, std::max<double>(NameHeight, r.height() - NameTop));
    // Centres the name vertically: a text 16 high in a place of 40 starts 12 down. A text taller
    // than its place starts at the top instead of moving up into the preview.
    const QPointF origin(place.left(), place.top() + std::max(0.0, (place.height() - height) / 2));

    painter->setRenderHint(QPainter::Antialiasing, true);
    // Painted before the name, so that the filled box lies behind the text.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(SelectionColor, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(preview, 2, 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(SelectionColor);
        painter->drawRoundedRect(layout.boundingRect().translated(origin).adjusted(-2, 0, 2, 0), 2, 2);
    }
    painter->setPen(Qt::white);
    layout.draw(painter, origin);
    painter->restore();
}

QWidget *TemplateViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("templateNameEditor"));
    editor->setAlignment(Qt::AlignLeft);
    // The validator is a child of the editor and is deleted with it.
    editor->setValidator(new TesselControl::CRegExpValidator(MaxNameLength, forbiddenNameCharacters(), editor));
    return editor;
}

void TemplateViewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
}

void TemplateViewDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    // The editor keeps the usual name size, even on an item that was widened or heightened for a
    // long name.
    editor->setGeometry(QRect(option.rect.topLeft() + QPoint(0, NameTop), QSize(NameWidth, NameHeight)));
}

void TemplateViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (!field || !model || !index.isValid())
        return;
    const QString newName = field->text();
    if (newName.trimmed().isEmpty())
        return;
    // The name becomes two file names: never take one the editor would refuse
    // (a text set from code passes no validator).
    if (!isValidName(newName))
        return;
    // Read before setData, after which the index would return the new name; the store and the
    // files still need the old one.
    const QString oldName = index.data(Qt::DisplayRole).toString();

    if (auto *items = qobject_cast<QStandardItemModel *>(model)) {
        // The search also finds the edited item itself. An unchanged name therefore ends here
        // silently, while a match on another item shows the tip first.
        const QList<QStandardItem *> same = items->findItems(newName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!same.isEmpty()) {
            // findItems searches column 0, so the edited row is compared by its index in that
            // column.
            const QModelIndex edited = index.sibling(index.row(), 0);
            const bool other = std::any_of(same.cbegin(), same.cend(),
                                           [&edited](const QStandardItem *item) { return item->index() != edited; });
            if (other)
                showNameTip(tr("NameDuplicatePleaseRvmrNaOjy"));
            return;
        }
    }

    // The next start would copy the shipped template over the renamed files.
    if (takesShippedFile(model, newName)) {
        showNameTip(tr("TheName%1BelongsToAShippedTemplate").arg(newName));
        return;
    }

    // Everything that can refuse the name has run by now; from here on the model, the store and
    // the files are changed in turn.
    model->setData(index, newName, Qt::EditRole);
    model->setData(index, newName, Qt::ToolTipRole);

    if (ReportTemplateMgr *store = storeOf(model))
        store->renameTemplateEntry(oldName, newName);

    const QString folder = templatesFolderOf(model);
    // QFile::rename does not overwrite an existing target but returns false. A failure is only
    // logged: the model and the store keep the new name, and the picture is renamed whatever
    // happened to the data file.
    if (!QFile::rename(folder + oldName + QStringLiteral(".dat"), folder + newName + QStringLiteral(".dat")))
        qWarning() << "template rename failed!";
    if (!QFile::rename(folder + oldName + QStringLiteral(".png"), folder + newName + QStringLiteral(".png")))
        qWarning() << "templateCover rename failed!";
}

} // namespace Ovrana
