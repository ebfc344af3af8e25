#ifndef OVRANA_UIRECORD_H
#define OVRANA_UIRECORD_H

#include "senv/svc/settings/BaseRecord.h"

#include <QByteArray>
#include <QStringList>

namespace Ovrana {

// Record group "UILayout": layout and view state of the picture library.
class UIRecord : public BaseRecord
{
public:
    // Key kept for stored files; nothing reads or writes it.
    static constexpr const char *WorkingCollectionKey = "UIWorkingCollection";

    UIRecord();

    QByteArray dockState() const;
    void setDockState(const QByteArray &state);
    int collectionType() const;
    QString customCollectionName() const;
    void setCollection(int type, const QString &name);
    int collectionId() const;
    void setCollectionId(int id);
    int sortTime() const;
    void setSortTime(int sortTime);
    int groupMode() const;
    void setGroupMode(int mode);
    int sortMode() const;
    // The order of sort mode 0 (time), 1 (colour tag) or 2 (name).
    int sortOrder(int mode) const;
    // Makes `mode` the sort mode and stores its order.
    void setSortOrder(int mode, int order);
    bool selTabShowMode() const;
    void setSelTabShowMode(bool bigPictures);
    QString localPreviewPath() const;
    void setLocalPreviewPath(const QString &path);
    // The folder the local files open at: the one shown last, else the
    // Pictures folder, else home; always one that exists.
    QString localStartFolder() const;
    // The stored comma-separated text, split with its empty parts kept.
    QStringList localSearchPath() const;
    void setLocalSearchPath(const QString &paths);
    QString materialLibCreateTime() const;
    void setMaterialLibCreateTime(const QString &time);
    QString materialLibModifyTime() const;
    void setMaterialLibModifyTime(const QString &time);
};

} // namespace Ovrana

#endif
