// The system clipboard as the file browser of the computer uses it (file
// URLs plus "Preferred DropEffect"), and the checks that prepare the local
// view's selection for the commands.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/ui/materialsMgmt/LocalFileView.h"

#include <QClipboard>
#include <QDataStream>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace Ovrana {

namespace {

const char DropEffectFormat[] = "Preferred DropEffect";
// The list Linux file browsers write and read: "copy" or "cut", then one
// file URL a line.
const char GnomeFilesFormat[] = "x-special/gnome-copied-files";
constexpr qint32 EffectCopy = 5; // copy | link
constexpr qint32 EffectMove = 2;

// The selected regular files of the local view (a row may be selected in
// several columns).
int selectedRegularFileCount(const QItemSelectionModel *selection)
{
    QSet<QString> files;
    for (const QModelIndex &index : selection->selectedIndexes()) {
        const QString path = index.siblingAtColumn(0).data(QFileSystemModel::FilePathRole).toString();
        if (QFileInfo(path).isFile())
            files.insert(path);
    }
    return files.size();
}

// An emptied clipboard may still answer with a mime object that holds nothing.
const QMimeData *clipboardData(const QClipboard *clipboard)
{
    const QMimeData *data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    return data && !data->formats().isEmpty() ? data : nullptr;
}

} // namespace

int MaterialsMgmt::clipboardDropEffect() const
{
    const QMimeData *data = clipboardData(m_clipboard);
    if (!data)
        return -1;
    const QByteArray bytes = data->data(QLatin1String(DropEffectFormat));
    if (bytes.size() < 4) {
        // Files cut or copied in a Linux file browser say so in their list.
        const QByteArray verb = data->data(QLatin1String(GnomeFilesFormat)).split('\n').value(0).trimmed();
        if (verb == "copy")
            return EffectCopy;
        return verb == "cut" ? EffectMove : 0;
    }
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    qint32 effect = 0;
    stream >> effect;
    return effect;
}

std::vector<std::string> MaterialsMgmt::clipboardLocalFiles() const
{
    std::vector<std::string> paths;
    const QMimeData *data = clipboardData(m_clipboard);
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        // Links to other places are no files to import or delete.
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

void MaterialsMgmt::putFilesOnClipboard(bool isCopy, const std::vector<std::string> &paths)
{
    if (paths.empty() || !m_clipboard)
        return;
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QByteArray fileList = isCopy ? "copy" : "cut";
    for (const std::string &path : paths) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        urls.append(url);
        fileList += '\n' + url.toEncoded();
    }
    data->setUrls(urls);
    QByteArray effect;
    QDataStream stream(&effect, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << (isCopy ? EffectCopy : EffectMove);
    data->setData(QLatin1String(DropEffectFormat), effect);
    data->setData(QLatin1String(GnomeFilesFormat), fileList);
    m_clipboard->clear(QClipboard::Clipboard);
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
}

void MaterialsMgmt::setClipboardText(const QString &text)
{
    if (!m_clipboard)
        return;
    m_clipboard->clear(QClipboard::Clipboard);
    m_clipboard->setText(text, QClipboard::Clipboard);
}

bool MaterialsMgmt::reportLocalSelection()
{
    const int count = selectedRegularFileCount(m_localFileView->itemSelectionModel());
    emit signalSelectedNumChanged(count);
    refreshActions(count);
    return true;
}

bool MaterialsMgmt::checkLocalSelection()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection || !selection->hasSelection())
        return false;
    // Selecting the files of a selected folder changes the selection, so the
    // folders are taken first.
    if (!m_localFileView->selectFiles(true))
        return false;
    return reportLocalSelection();
}

bool MaterialsMgmt::checkLocalFolderFiles()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return false;
    // With entries selected: the files inside the selected folders join them.
    if (!m_localFileView->selectFiles(selection->hasSelection()))
        return false;
    return reportLocalSelection();
}

bool MaterialsMgmt::checkLocalSelectionForImport()
{
    // The selected entries with their folders' files, or the shown folder's
    // files when nothing is selected: the rule of the delete-all check.
    return checkLocalFolderFiles();
}

} // namespace Ovrana
