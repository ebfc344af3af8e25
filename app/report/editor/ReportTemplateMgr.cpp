/*
 * Keeps report templates on disk, in a model for lists and in a checkable menu, with titles as the
 * common key. At start it copies the shipped files into the templates folder, then posts a read
 * task for each entry that is not a preview. Each task reads file and preview, then hands the
 * result to the GUI thread, where it becomes a model row and an entry in the byte table. Row
 * signals keep the menu in step, so code that adds or removes a row need not touch the menu.
 * Loading works from the byte table, while saving writes the file first and then refreshes the
 * table.
 */
#include "app/report/editor/ReportTemplateMgr.h"

#include "app/FileCopy.h"
#include "app/TServer.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "platform/tesselcontrol/CCheckMenu.h"
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/task/MainThreadRunner.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStandardItem>
#include <QStandardItemModel>

#include <memory>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerReportTemplateResources()
{
    Q_INIT_RESOURCE(ReportTemplateImages);
}

namespace Ovrana {

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP entries below: translations are looked up by
// context and key together, and a mismatch would show the raw keys.
const char kContext[] = "Ovrana::ReportTemplateMgr";
const QSize kItemSize(56, 94);
const QSize kIconImageSize(ReportTemplateMgr::PreviewWidth, ReportTemplateMgr::PreviewHeight);

struct BuiltinEntry
{
    const char *name;
    const char *titleKey;
};

// Shipped templates first (default first), then the two cover choices.
const BuiltinEntry kBuiltins[] = {
    {"DoubleRadioAndCommon", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "DoubleHeatMapDoubleVUtrCbjiW")},
    {"DoubleRadiometric", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "DoubleHeatMapEEbuMMxPb")},
    {"Electricity", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "ElectricPowerRKyMpUJjlJ")},
    {"LargeCommon", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "LargePicturecommonIUkaEqJeLq")},
    {"LargeRadiometric", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "BigPictureheatMapDVMLyFiJjg")},
    {"WithBackground", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "SingleHeatMapDualVisVcKWbWoM")},
    {"TemperatureDiff", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "TemperatureDifference")},
    {"Default", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "Default")},
    {"None", QT_TRANSLATE_NOOP("Ovrana::ReportTemplateMgr", "None")},
};
// Counts the leading entries of kBuiltins that are templates. It must change with the table, or a
// cover choice would be taken for a shipped template.
constexpr int kShippedCount = 7;

QString withSlash(const QString &folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool endsInPng(const QString &entry)
{
    return entry.endsWith(QLatin1String("png"), Qt::CaseInsensitive);
}

// 0 when fewer than four bytes can be read.
qint32 readKind(QDataStream &stream)
{
    // The byte order stays set on the stream, which is left just after the kind, so a page can be
    // loaded from it directly.
    stream.setByteOrder(QDataStream::BigEndian);
    qint32 kind = 0;
    stream >> kind;
    if (stream.status() != QDataStream::Ok)
        return 0;
    return kind;
}

bool isTemplateKind(qint32 kind)
{
    return kind == ReportTemplateMgr::ShippedKind || kind == ReportTemplateMgr::UserKind;
}

void queueOnGui(std::function<void()> task)
{
    if (TServer *server = TServer::instance())
        server->runOnMain(std::move(task));
    else
        runOnMainThread(std::move(task));
}

void postToThreadA(std::function<void()> task)
{
    // Without a runner the task runs at once in the calling thread, so the files are then read
    // while the manager is being constructed.
    if (DelayedProcesser *runner = DelayedProcesser::instance())
        emit runner->signalTaskComing(std::move(task));
    else
        task();
}

} // namespace

ReportTemplateMgr::ReportTemplateMgr(QObject *parent)
    : ReportTemplateMgr(LocationsSetting::reportTemplatesFolder(),
                        LocationsSetting::applicationFolder() + QStringLiteral("DefaultReportTemplate/"), parent)
{
}

ReportTemplateMgr::ReportTemplateMgr(const QString &templatesFolder, const QString &shippedFolder, QObject *parent)
    : QObject(parent)
    , m_templatesFolder(withSlash(templatesFolder))
    , m_shippedFolder(withSlash(shippedFolder))
{
    construct();
}

ReportTemplateMgr::~ReportTemplateMgr()
{
    // Settings keep built-in names instead of translated titles, so a stored choice still fits
    // after the language changes. listTemplates() does the reverse on loading.
    ReportTemplateInfo stored = m_choice;
    stored.setCoverName(builtinName(m_choice.coverName()));
    stored.templateName = builtinName(m_choice.templateName);
    AccessibilitySetting().setReportTemplate(stored);
    // The menu has no parent and must be deleted here. The action group is its child and the
    // actions are children of the group, so they go with it.
    delete m_switchMenu;
}

void ReportTemplateMgr::construct()
{
    // The order matters: the shipped files must be in place before the folder is listed, and the
    // template model must exist before its signals are connected.
    restoreShippedTemplates();
    buildCoverModel();
    listTemplates();
    // Connected to the signal sent before removal, because the handler needs the text of an item
    // that is still in the model.
    connect(m_templateModel, &QStandardItemModel::rowsAboutToBeRemoved, this,
            &ReportTemplateMgr::onContentModelItemChanged);
    connect(m_templateModel, &QStandardItemModel::rowsInserted, this, &ReportTemplateMgr::onTemplateItemInserted);
    buildSwitchMenu();
}

void ReportTemplateMgr::restoreShippedTemplates()
{
    QDir().mkpath(m_templatesFolder);
    const QDir shipped(m_shippedFolder);
    if (!shipped.exists()) {
        qWarning("DefaultReportTemplate folder dose not exist!!");
        return;
    }
    const QStringList entries =
        shipped.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    if (entries.isEmpty())
        qWarning("DefaultReportTemplate folder is empty!");
    for (const QString &entry : entries) {
        if (entry == QLatin1String(".") || entry == QLatin1String(".."))
            continue;
        // The first entry that cannot be copied ends the whole restore; entries after it in name
        // order keep whatever the templates folder already holds.
        if (!copyFileOverwriting(m_shippedFolder + entry, m_templatesFolder + entry, true))
            return;
    }
}

void ReportTemplateMgr::buildCoverModel()
{
    static std::once_flag once;
    // The flag is static, so the resources are registered once even when several managers are
    // made.
    std::call_once(once, registerReportTemplateResources);
    m_coverModel = new QStandardItemModel(this);
    const struct
    {
        const char *name;
        const char *icon;
    } covers[] = {{"Default", ":/Editor/Default/Images/Default/coverDefault.png"},
                  {"None", ":/Editor/Default/Images/Default/coverNone.png"}};
    for (const auto &cover : covers) {
        const QString title = builtinTitle(QLatin1String(cover.name));
        auto *item = new QStandardItem(QIcon(QLatin1String(cover.icon)), title);
        item->setToolTip(title);
        item->setSizeHint(kItemSize);
        item->setEditable(false);
        m_coverModel->appendRow(item);
    }
}

void ReportTemplateMgr::listTemplates()
{
    m_templateModel = new QStandardItemModel(this);
    // An unreadable or missing folder lists nothing: the model stays empty.
    const QStringList entries = QDir(m_templatesFolder)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        // Previews get no task of their own; the task for the data file loads the picture beside
        // it.
        if (!endsInPng(entry))
            postRead(entry);
    }
    ReportTemplateInfo stored = AccessibilitySetting().reportTemplate();
    stored.setCoverName(builtinTitle(stored.coverName()));
    stored.templateName = builtinTitle(stored.templateName);
    // The choice is taken as stored, without checking that such a template exists, since the rows
    // may arrive later.
    m_choice = stored;
}

void ReportTemplateMgr::postRead(const QString &entry)
{
    const QString folder = m_templatesFolder;
    // The task may outlive the manager, so it captures copies of the strings and a guarded pointer
    // instead of `this`.
    QPointer<ReportTemplateMgr> guard(this);
    postToThreadA([folder, entry, guard] {
        QFile file(folder + entry);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("template file open failed!");
            return;
        }
        QDataStream stream(&file);
        const qint32 kind = readKind(stream);
        if (!isTemplateKind(kind))
            return;
        // Swaps the last piece of the name: "A.B.dat" becomes "A.B.png". The title below is cut at
        // the last dot, giving "A.B".
        QStringList pieces = entry.split(QLatin1Char('.'));
        pieces.last() = QStringLiteral("png");
        // Lists draw the preview at 56 x 70; older files hold a full page.
        QImage preview(folder + pieces.join(QLatin1Char('.')));
        // A missing or unreadable preview leaves a null image; the template is still listed, with
        // an empty icon.
        if (!preview.isNull())
            preview = preview.scaled(kIconImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const int dot = entry.lastIndexOf(QLatin1Char('.'));
        QString title = dot < 0 ? entry : entry.left(dot);
        // Translation depends on the kind in the file, so a user template called "Electricity"
        // keeps that title.
        if (kind == ShippedKind)
            title = builtinTitle(title);
        auto *item = new QStandardItem;
        item->setSizeHint(kItemSize);
        item->setEditable(kind == UserKind);
        // Rewinds past the kind already read, because the stored bytes must begin with it:
        // loadTemplate() checks it again.
        file.seek(0);
        const QByteArray bytes = file.read(file.size());
        // The task owns the item until the model takes it, so a task that
        // never runs (the program ends first) frees it as well.
        auto owned = std::make_shared<std::unique_ptr<QStandardItem>>(item);
        queueOnGui([guard, owned, preview, title, bytes] {
            // Tested inside the GUI task, just before use. If the manager is gone, the item is
            // freed with the last copy of the task.
            if (!guard)
                return;
            guard->addReadTemplate(owned->release(), preview, title, bytes);
        });
    });
}

void ReportTemplateMgr::addReadTemplate(QStandardItem *item, const QImage &preview, const QString &title,
                                        const QByteArray &bytes)
{
    // Text and icon must be set before appendRow(), because the row signal makes the menu action
    // from them at once. The pixmap is made here since QPixmap belongs to the GUI thread, while
    // the task worked on a QImage.
    item->setText(title);
    item->setToolTip(title);
    item->setIcon(QIcon(QPixmap::fromImage(preview)));
    m_templateModel->appendRow(item);
    m_bytes.insert(title, bytes);
}

void ReportTemplateMgr::buildSwitchMenu()
{
    m_switchMenu = new TesselControl::CCheckMenu;
    m_switchMenu->setObjectName(QStringLiteral("SwitchTemplate"));
    m_switchMenu->setTitle(tr("ReplaceTheTemplateSaRgKRqzxR"));
    m_actionGroup = new QActionGroup(m_switchMenu);
    m_actionGroup->setExclusive(true);
    // Rows already in the model get their actions here; later ones get theirs through
    // rowsInserted. The handler treats one row per call, hence the loop.
    for (int row = 0; row < m_templateModel->rowCount(); ++row)
        onTemplateItemInserted(QModelIndex(), row, row);
    connect(m_actionGroup, &QActionGroup::triggered, this, &ReportTemplateMgr::onTemplateActionTriggered);
}

QMenu *ReportTemplateMgr::switchMenu() const
{
    return m_switchMenu;
}

QStandardItem *ReportTemplateMgr::findItem(const QString &title) const
{
    // The match is exact and case-sensitive; if several rows share a title, the first one is used.
    const QList<QStandardItem *> found = m_templateModel->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.isEmpty() ? nullptr : found.first();
}

const QByteArray *ReportTemplateMgr::templateBytes(const QString &title) const
{
    // The row decides: bytes under a title that no row carries are not handed out.
    if (!findItem(title))
        return nullptr;
    const auto it = m_bytes.constFind(title);
    return it == m_bytes.constEnd() ? nullptr : &it.value();
}

QByteArray ReportTemplateMgr::templateByteArray(const QString &title) const
{
    const QByteArray *bytes = templateBytes(title);
    return bytes ? *bytes : QByteArray();
}

bool ReportTemplateMgr::loadTemplate(const QString &title, ReportPageItemObj *page)
{
    if (!page)
        return false;
    QStandardItem *item = findItem(title);
    if (!item)
        return false;
    // A local copy keeps the data alive for the stream even if the table changes during the load.
    // A row without bytes gives an empty array, which fails the kind check.
    const QByteArray bytes = m_bytes.value(item->text());
    QDataStream stream(bytes);
    if (!isTemplateKind(readKind(stream)))
        return false;
    page->load(stream);
    if (stream.status() != QDataStream::Ok)
        return false;
    // The name is set after the stream has proved whole, and the type is checked first because the
    // cast itself checks nothing.
    if (page->type() == ContentPageItemObj::Type)
        static_cast<ContentPageItemObj *>(page)->setTemplateName(title);
    return true;
}

bool ReportTemplateMgr::templateLoads(const QString &title)
{
    // A throwaway page takes the load, so a broken template cannot leave a real page half filled.
    ContentPageItemObj trial;
    return loadTemplate(title, &trial);
}

bool ReportTemplateMgr::templateHasPictureCell(const QString &title)
{
    ContentPageItemObj trial;
    return loadTemplate(title, &trial) && trial.mainRadiometricCell() != nullptr;
}

bool ReportTemplateMgr::titleTakesShippedFile(const QString &title) const
{
    // Compares with the untranslated names, which is what builtinTitle() turns into titles when
    // shipped files are listed.
    if (shippedTemplateNames().contains(title))
        return true;
    // Every entry of the shipped folder is copied over its namesake.
    return !m_shippedFolder.isEmpty()
           && (QFileInfo::exists(m_shippedFolder + title + QStringLiteral(".dat"))
               || QFileInfo::exists(m_shippedFolder + title + QStringLiteral(".png")));
}

QString ReportTemplateMgr::shippedTemplateThatLoads()
{
    for (const QString &name : shippedTemplateNames()) {
        // Rows carry translated titles, so each name is translated before the lookup. A template
        // whose background read has not arrived has no row yet and counts as not loading.
        const QString title = builtinTitle(name);
        if (templateLoads(title))
            return title;
    }
    return QString();
}

bool ReportTemplateMgr::saveTemplate(const QString &title, ReportPageItemObj *page)
{
    if (!page || !findItem(title))
        return false;
    // Saved as UserKind whatever the row held before, so the template is listed as editable when
    // it is next read.
    const QByteArray bytes = templateFileBytes(page, UserKind);
    const QString base = m_templatesFolder + title;
    // Through a temporary file, so a failed save keeps the old template.
    if (bytes.isEmpty() || !atomicfile::AtomicFileWriter::writeFile(base + QStringLiteral(".dat"), bytes)) {
        dropUnsavedItem(title);
        return false;
    }
    // The table is refreshed after the file is written, so memory does not run ahead of the disk
    // when a write fails.
    m_bytes.insert(title, bytes);
    // The preview is a courtesy: its failure does not fail the save. It goes
    // after the data, so a failed save leaves the old one beside the old data.
    const QByteArray png = previewPngBytes(page);
    if (!png.isEmpty())
        atomicfile::AtomicFileWriter::writeFile(base + QStringLiteral(".png"), png);
    return true;
}

void ReportTemplateMgr::dropUnsavedItem(const QString &title)
{
    // A row with no bytes behind it would be offered and load nothing; a
    // template that was there before keeps its row and its old bytes.
    if (m_bytes.contains(title))
        return;
    if (QStandardItem *item = findItem(title))
        m_templateModel->removeRow(item->row());
}

QByteArray ReportTemplateMgr::templateFileBytes(ReportPageItemObj *page, qint32 kind)
{
    if (!page)
        return QByteArray();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    // The kind fills the first four bytes: UserKind, 11, is written as 00 00 00 0B, and the page
    // stream follows.
    stream << kind;
    page->save(stream);
    if (stream.status() != QDataStream::Ok)
        return QByteArray();
    return bytes;
}

QByteArray ReportTemplateMgr::previewPngBytes(ReportPageItemObj *page, int quality)
{
    const QPixmap rendered = page ? page->render() : QPixmap();
    if (rendered.isNull())
        return QByteArray();
    // Scaled as the lists scale it: a full page would be megabytes a list
    // reads only to shrink.
    const QPixmap preview = rendered.scaled(kIconImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !preview.save(&buffer, "PNG", quality))
        return QByteArray();
    return png;
}

bool ReportTemplateMgr::saveAsTemplate(const QString &title, ReportPageItemObj *page)
{
    // Trimming serves just this test: a title of blanks is refused, but spaces around a real title
    // are kept.
    if (!page || title.trimmed().isEmpty())
        return false;
    // saveTemplate() refuses a title without a row, so the row comes first. If the write then
    // fails, saveTemplate() takes the new row out again.
    if (!findItem(title)) {
        auto *item = new QStandardItem(title);
        item->setToolTip(title);
        item->setSizeHint(kItemSize);
        item->setEditable(true);
        m_templateModel->appendRow(item);
    }
    return saveTemplate(title, page);
}

void ReportTemplateMgr::renameTemplateEntry(const QString &oldTitle, const QString &newTitle)
{
    if (oldTitle == newTitle)
        return;
    const QByteArray bytes = m_bytes.value(oldTitle);
    // Tells a missing entry from an empty one. Inserting an empty entry for the new title would
    // make dropUnsavedItem() believe that a template was there.
    const bool held = m_bytes.contains(oldTitle);
    m_bytes.remove(oldTitle);
    if (held)
        m_bytes.insert(newTitle, bytes);
    // The remembered choice names the template, not its old title.
    if (m_choice.templateName == oldTitle)
        m_choice.templateName = newTitle;
    for (QAction *action : m_switchMenu->actions()) {
        if (action->text() == oldTitle) {
            action->setText(newTitle);
            break;
        }
    }
}

QString ReportTemplateMgr::builtinTitle(const QString &name)
{
    // Translates at the time of the call, so the result follows the installed translator. Without
    // one the key itself comes back: "TemperatureDiff" gives "TemperatureDifference".
    for (const BuiltinEntry &entry : kBuiltins) {
        if (name == QLatin1String(entry.name))
            return QCoreApplication::translate(kContext, entry.titleKey);
    }
    return name;
}

QString ReportTemplateMgr::builtinName(const QString &title)
{
    // Reverses builtinTitle() by translating each key and comparing. If two keys had the same
    // translation, the earlier table entry would win.
    for (const BuiltinEntry &entry : kBuiltins) {
        if (title == QCoreApplication::translate(kContext, entry.titleKey))
            return QLatin1String(entry.name);
    }
    return title;
}

QStringList ReportTemplateMgr::shippedTemplateNames()
{
    QStringList names;
    for (int i = 0; i < kShippedCount; ++i)
        names << QLatin1String(kBuiltins[i].name);
    return names;
}

// Runs just before a row leaves the model and drops its bytes and its menu action. It handles row
// `first` alone, which suits removal one row at a time.
void ReportTemplateMgr::onContentModelItemChanged(const QModelIndex &parent, int first, int)
{
    QStandardItem *item = m_templateModel->itemFromIndex(m_templateModel->index(first, 0, parent));
    if (!item)
        return;
    const QString title = item->text();
    m_bytes.remove(title);
    for (QAction *action : m_switchMenu->actions()) {
        if (action->text() == title) {
            m_actionGroup->removeAction(action);
            m_switchMenu->removeAction(action);
            delete action;
            break;
        }
    }
}

void ReportTemplateMgr::onTemplateItemInserted(const QModelIndex &parent, int first, int)
{
    QStandardItem *item = m_templateModel->itemFromIndex(m_templateModel->index(first, 0, parent));
    if (!item)
        return;
    // The group is the action's parent, which also puts the action into the group, so checking one
    // unchecks the others.
    auto *action = new QAction(item->icon(), item->text(), m_actionGroup);
    action->setCheckable(true);
    m_switchMenu->addAction(action);
}

void ReportTemplateMgr::onTemplateActionTriggered(QAction *pAction)
{
    if (!pAction)
        return;
    // The item is looked up by the action's text at the moment of the click, so actions hold no
    // item pointers that could go stale. A rename must therefore change the action's text too.
    if (QStandardItem *item = findItem(pAction->text()))
        emit signalReportTemplateSelected(item);
}

} // namespace Ovrana
