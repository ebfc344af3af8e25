// The view's menus, tips, voice popup, name-collision question and drops.
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include "app/control/collection/Collection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace Ovrana {

namespace {

// Matched against Collection::getType(): a collection of this type has its own picture menu,
// offers no empty-area menu and takes no drops.
const int trashType = 3;
// Must stay equal to the default of wrapRemarkText's maxWidth in the header, or the tip breaks
// lines differently from callers that use the default.
const int wrapWidth = 142;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

} // namespace

// Works only as a slot connected to a QListView, because the list comes from sender(); a direct
// call returns without a menu. `pos` is used for the hit test alone, while the menu opens at the
// cursor.
void ViewWidget::onShowMenu(QPoint pos)
{
    const Collection *collection = m_sourceModel ? m_sourceModel->currentCollection() : nullptr;
    const bool inTrash = collection && collection->getType() == trashType;
    auto *list = qobject_cast<QListView *>(sender());
    if (!list)
        return;
    const bool emptyAreaAllowed = !inTrash && !managedFilterView;
    const QModelIndex index = list->indexAt(pos);
    // When the empty-area menu is not allowed, a click beside the pictures goes on to the checks
    // below, which at most clear the selection.
    if (!index.isValid() && emptyAreaAllowed) {
        list->clearSelection();
        if (emptyAreaMenu)
            TesselControl::runMenu(emptyAreaMenu, QCursor::pos());
        return;
    }
    if (!list->selectionModel() || !list->selectionModel()->hasSelection())
        return;
    if (!index.isValid()) {
        list->clearSelection();
        return;
    }
    const int fileState = index.data(FileStateRole).toInt();
    QMenu *menu = nullptr;
    // File state is tested before the collection, so a picture in state 0 or 2 gets this menu in
    // the trash as well. A role without data also reads as 0.
    if (fileState == 0 || fileState == 2)
        menu = missingFileMenu;
    else if (inTrash)
        menu = trashPictureMenu;
    else if (managedFilterView)
        menu = pictureMenuNoSubmenus;
    else
        menu = pictureMenu;
    if (menu)
        TesselControl::runMenu(menu, QCursor::pos());
}

void ViewWidget::onShowMaterialType(int id, QRect rect)
{
    // Kept beyond this call: the text tip and the voice popup are placed from the same rectangle.
    iconRect = rect;
    MaterialManager *manager = findMaterialManager();
    Material *material = manager ? manager->findMaterial(id) : nullptr;
    if (!material)
        return;
    QString text;
    switch (material->getType()) {
    case MaterialCameraFormat:
        text = tr("ElectricHeatMapMWjFjLDOX");
        break;
    case MaterialOfflineContainer:
        text = tr("TheLithographicHeatMzFpMGFQx");
        break;
    case MaterialPlainJpeg:
        text = tr("OrdinaryImagesrXaHHLRFiM");
        break;
    default:
        break;
    }
    // QRect's bottom is top + height - 1, so an icon at (100, 200) sized 20 by 20 puts the tip at
    // (94, 203).
    TesselControl::CToolTip::showText(iconRect.bottomLeft() + QPoint(-6, -16), text, nullptr);
}

// Breaks by character, not by word, and the character that reaches the limit stays on its line. At
// 10 pixels a character and a limit of 142, a line ends after the 15th character, 150 pixels wide.
QString ViewWidget::wrapRemarkText(const QString &remark, const QFontMetrics &metrics, int maxWidth)
{
    int first = 0;
    int last = remark.size() - 1;
    while (first <= last && isBlank(remark.at(first)))
        ++first;
    while (last >= first && isBlank(remark.at(last)))
        --last;
    // A remark of two blanks leaves first at 2 and last at 1, so the length is 0 and the result is
    // empty.
    const QString trimmed = remark.mid(first, last - first + 1);

    QString result;
    QString line;
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('\n')) {
            result += line + QLatin1Char('\n');
            line.clear();
            continue;
        }
        line += c;
        if (metrics.horizontalAdvance(line) >= maxWidth) {
            result += line + QLatin1Char('\n');
            line.clear();
        }
    }
    return result + line;
}

void ViewWidget::onShowTextAnnotation(int id)
{
    MaterialManager *manager = findMaterialManager();
    Material *material = manager ? manager->findMaterial(id) : nullptr;
    if (!material)
        return;
    const QString remark = QString::fromStdString(material->getExtraInfo().text);
    // Placed from the last stored rectangle, so onIconRectMod or onShowMaterialType has to run
    // first for the icon in question.
    TesselControl::CToolTip::showText(iconRect.bottomLeft() + QPoint(-4, -12),
                                      wrapRemarkText(remark, fontMetrics(), wrapWidth), nullptr);
}

void ViewWidget::onShowAudioAnnotation(int id)
{
    if (!voiceRemarkPopup)
        return;
    // Data and position are set before show(), so the popup does not appear at its previous place.
    voiceRemarkPopup->setVoiceData(id, true);
    voiceRemarkPopup->move(iconRect.bottomLeft() + QPoint(4, 8));
    voiceRemarkPopup->show();
}

void ViewWidget::onIconRectMod(QRect rect)
{
    iconRect = rect;
}

void ViewWidget::onRenameFailed(std::string &oldName, std::string &newName)
{
    MaterialManager *manager = findMaterialManager();
    if (!manager)
        return;
    TesselControl::CModalTipDialog dialog(this);
    dialog.setDialogModel(TesselControl::CModalTipDialog::ErrorModel);
    // Worked out once, then both shown and applied, so the name the user confirms is the one
    // requested.
    const std::string suggestion = manager->makeUniqueName(newName);
    dialog.setContentText(tr("DZJTRPgNuGhmHIFNvw") + QString::fromStdString(suggestion) + QLatin1String("?"));
    dialog.setFixedSize(400, 184);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Confirm"));
    dialog.SetCancelBtnText(tr("UndoMerge"));
    // The handler owns its strings and does not depend on the caller's references while the dialog
    // runs.
    const std::string oldCopy = oldName;
    connect(dialog.GetConfirmBtn(), &QPushButton::clicked, this, [oldCopy, suggestion]() {
        // Looked up again: the dialog's loop may outlive the manager.
        if (MaterialManager *current = findMaterialManager())
            current->renameWithSoleNewName(oldCopy, suggestion);
    });
    dialog.exec();
}

// All or nothing: a single unsuitable URL refuses the whole drag.
bool ViewWidget::acceptsDrag(const QMimeData *mime) const
{
    // Without a proxy manager this test is passed and the later ones decide.
    if (proxyModelMgr && (proxyModelMgr->managedMode() == 1 || proxyModelMgr->managedMode() == 2))
        return false;
    const Collection *collection = m_sourceModel ? m_sourceModel->currentCollection() : nullptr;
    if (collection && collection->getType() == trashType)
        return false;
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    // An empty list would otherwise skip the loop and be accepted.
    if (urls.isEmpty())
        return false;
    for (const QUrl &url : urls) {
        // Only files of this computer can be imported.
        if (!url.isLocalFile())
            return false;
        // Judged by name alone, ignoring case: "Trip.01.JPG" gives "jpg".
        const QString suffix = url.fileName(QUrl::FullyDecoded).split(QLatin1Char('.')).last().toLower();
        if (suffix != QLatin1String("jpeg") && suffix != QLatin1String("jpg"))
            return false;
    }
    return true;
}

void ViewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Does not repeat the checks, since Qt delivers a drop only after dragEnterEvent has accepted the
// drag. Importing is left to the receivers of the signal.
void ViewWidget::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    QStringList paths;
    for (const QUrl &url : mime->urls())
        paths << url.toLocalFile();
    emit signalDragMaterials(paths);
}

} // namespace Ovrana
