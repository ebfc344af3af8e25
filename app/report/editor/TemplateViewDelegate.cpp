#include "app/report/editor/TemplateViewDelegate.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CRegExpValidator.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDebug>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>

namespace Ovrana {

namespace {

const QColor SelectionColor(7, 141, 245);

void showDuplicateTip()
{
    TesselControl::CModalTipDialog tip;
    tip.setDialogSize(1);
    tip.setDialogModel(4);
    tip.SetConfirmBtnVisible(true);
    tip.SetCancelBtnVisible(false);
    tip.setContentText(TemplateViewDelegate::tr("NameDuplicatePleaseRvmrNaOjy"));
    tip.exec();
}

} // namespace

TemplateViewDelegate::TemplateViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

ReportTemplateMgr *TemplateViewDelegate::storeOf(const QAbstractItemModel *model)
{
    for (QObject *owner = model ? model->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto *store = qobject_cast<ReportTemplateMgr *>(owner))
            return store;
    }
    return nullptr;
}

QString TemplateViewDelegate::templatesFolderOf(const QAbstractItemModel *model)
{
    const ReportTemplateMgr *store = storeOf(model);
    QString folder = store ? store->templatesFolder() : LocationsSetting::reportTemplatesFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString TemplateViewDelegate::forbiddenNameCharacters()
{
    return QStringLiteral("[^A-Za-z0-9\\x{4E00}-\\x{9FA5}\\.\\(\\)\\x20\\!\\%\\{\\}\\#\\@\\$\\-\\_]");
}

bool TemplateViewDelegate::isValidName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.size() > MaxNameLength)
        return false;
    static const QRegularExpression forbidden(forbiddenNameCharacters());
    return !forbidden.match(name).hasMatch();
}

QSize TemplateViewDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(ItemWidth, ItemHeight);
}

void TemplateViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QRect preview(r.topLeft() + QPoint(14, 2), QSize(PreviewWidth, PreviewHeight));
    painter->save();
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    if (!icon.isNull())
        painter->drawPixmap(preview,
                            icon.pixmap(QSize(PreviewWidth, PreviewHeight), QIcon::Normal, QIcon::Off));

    QFont font = painter->font();
    font.setPointSize(10);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString full = index.data(Qt::DisplayRole).toString();
    QString name = metrics.elidedText(full, Qt::ElideMiddle, 160, Qt::TextWordWrap);
    // Word breaks can make the name need more lines than its place holds:
    // shorten it further rather than cut lines off.
    const QRect place(0, 0, r.width() - 4, NameHeight);
    for (int width = 150; width > 20 && metrics.boundingRect(place, Qt::TextWordWrap, name).height() > NameHeight;
         width -= 10)
        name = metrics.elidedText(full, Qt::ElideMiddle, width, Qt::TextWordWrap);

    painter->setRenderHint(QPainter::Antialiasing, true);
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(SelectionColor, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(preview, 2, 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(SelectionColor);
        const int width = metrics.horizontalAdvance(name);
        if (width <= NameWidth) {
            const int height = metrics.height();
            painter->drawRoundedRect(QRect(r.bottomLeft() + QPoint((NameWidth - width) / 2,
                                                                   (NameHeight - height) / 2 - NameHeight),
                                           QSize(width, height)),
                                     2, 2);
        } else {
            painter->drawRoundedRect(QRect(r.bottomLeft() + QPoint(0, -NameHeight), QSize(NameWidth, NameHeight)), 2,
                                     2);
        }
    }
    painter->setPen(Qt::white);
    painter->drawText(QRect(r.topLeft() + QPoint(0, NameTop), QSize(r.width() - 4, NameHeight)),
                      Qt::AlignCenter | Qt::TextWordWrap, name);
    painter->restore();
}

QWidget *TemplateViewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("templateNameEditor"));
    editor->setAlignment(Qt::AlignLeft);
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
    const QString oldName = index.data(Qt::DisplayRole).toString();

    if (auto *items = qobject_cast<QStandardItemModel *>(model)) {
        const QList<QStandardItem *> same = items->findItems(newName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!same.isEmpty()) {
            const QModelIndex edited = index.sibling(index.row(), 0);
            const bool other = std::any_of(same.cbegin(), same.cend(),
                                           [&edited](const QStandardItem *item) { return item->index() != edited; });
            if (other)
                showDuplicateTip();
            return;
        }
    }

    model->setData(index, newName, Qt::EditRole);
    model->setData(index, newName, Qt::ToolTipRole);

    if (ReportTemplateMgr *store = storeOf(model))
        store->renameTemplateEntry(oldName, newName);

    const QString folder = templatesFolderOf(model);
    if (!QFile::rename(folder + oldName + QStringLiteral(".dat"), folder + newName + QStringLiteral(".dat")))
        qWarning() << "template rename failed!";
    if (!QFile::rename(folder + oldName + QStringLiteral(".png"), folder + newName + QStringLiteral(".png")))
        qWarning() << "templateCover rename failed!";
}

} // namespace Ovrana
