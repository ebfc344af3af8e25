/*
 * Keeps the cards as an ordered list of plain pointers, next to the scene and context menu that it
 * owns through smart pointers. Positions passed in or signalled refer to that list, and its size
 * is the count. The current card is a separate pointer that can be null. Wishes such as
 * synchronising leave as signals carrying an index, so the receiver decides what happens.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_THUMBNAILWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_THUMBNAILWIDGET_H

#include <QImage>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QMenu;
class QVBoxLayout;

namespace TesselControl {
class CMenu;
}

namespace Ovrana {

class FileListItem;
class FileListScene;
class FileListView;
class TabWindow;

// The thumbnail strip of the analysis tab: one card per opened picture, top
// to bottom. It holds no picture; the work area decides about closing,
// synchronising and opening, and the strip only asks.
class ThumbnailWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailWidget(QWidget *parent = nullptr);
    // Declared here and defined elsewhere, because the unique_ptr members need the complete
    // FileListScene and CMenu types when they are destroyed.
    ~ThumbnailWidget() override;

    void init(TabWindow *tabWindow);

    void appendItem(FileListItem *item);
    void insertItem(int index, FileListItem *item);
    void removeItem(FileListItem *item);
    void removeItemAt(int index);
    FileListItem *takeItemAt(int index);
    void clear();
    int count() const { return m_lstItems.size(); }
    FileListItem *itemAt(int index) const;
    // Returns a copy of the list: a caller may loop over it while cards are removed, but the
    // pointers in it are the strip's own cards.
    QList<FileListItem *> items() const { return m_lstItems; }
    FileListItem *currentItem() const { return m_pCurrentItem; }
    int currentTakedId() const;
    void selectItemAt(int index);
    // Selects the card of that picture, where it stands now.
    void selectItemOf(int takedId);
    QList<FileListItem *> checkedItems() const;
    void addItem(const QString &imagePath, const QString &text, bool checkBoxState);
    void addItem(const QImage &image, const QString &text, bool checkBoxState);

    FileListView *view() const { return ui.m_pThumbnailView; }
    FileListScene *scene() const { return m_pScene.get(); }
    QMenu *contextMenu() const;

signals:
    void signalItemChanged(FileListItem *preItem, FileListItem *curItem);
    void signalItemRemoved(int index);
    void signalWillRemovedItem(FileListItem *item);
    // The list goes by non-const reference, so receivers need a direct connection; Qt cannot queue
    // such an argument.
    void signalFilesBeDragedIn(QList<QUrl> &lstFiles);
    void signalSynchThermParam(int index);
    void signalSynchImgParam(int index);

private slots:
    void onSelectedItemChanged();
    void onRemoveItem();
    void onRemoveItems(bool checked = false);
    void onSynchThermParam(bool checked = false);
    void onSynchImgParam(bool checked = false);

private:
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        FileListView *m_pThumbnailView = nullptr;
    };

    void setupUi();
    void placeItemsFrom(int index);
    void updateSceneHeight();
    FileListItem *firstSelectedItem() const;

    Form ui;
    std::unique_ptr<FileListScene> m_pScene;
    std::unique_ptr<TesselControl::CMenu> m_pContextMenu;
    QList<FileListItem *> m_lstItems;
    // Null while no card is current, so callers of currentItem() have to test it.
    FileListItem *m_pCurrentItem = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_THUMBNAILWIDGET_H
