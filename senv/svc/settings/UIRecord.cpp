#include "senv/svc/settings/UIRecord.h"

#include "senv/svc/settings/SettingValue.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace Ovrana {

namespace {

const QString kDockState = QStringLiteral("UIDockState");
const QString kCollectionType = QStringLiteral("UICollectionType");
const QString kCusCollectionName = QStringLiteral("UICusCollectionName");
const QString kCollectionId = QStringLiteral("UICollectionId");
const QString kSortTime = QStringLiteral("UISortTime");
const QString kGroupMode = QStringLiteral("UIGroupMode");
const QString kSortMode = QStringLiteral("UISortMode");
const QString kSelTabShowMode = QStringLiteral("UISelTabShowMode");
const QString kLocalPreviewPath = QStringLiteral("UILocalPreviewPath");
const QString kLocalSearchPath = QStringLiteral("UILocalSearchPath");
const QString kMaterialLibCreateTime = QStringLiteral("UIMaterialLibCreateTime");
const QString kMaterialLibModifyTime = QStringLiteral("UIMaterialLibModifyTime");

const int kDefaultOrder = 1;

// Sort order keys by sort mode: time, colour tag, name.
QString sortOrderKey(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("UITimeSortOrder");
    case 1:
        return QStringLiteral("UIColorTagSortOrder");
    case 2:
        return QStringLiteral("UINameSortOrder");
    default:
        return QString();
    }
}

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

UIRecord::UIRecord()
    : BaseRecord(QStringLiteral("UILayout"))
{
}

QByteArray UIRecord::dockState() const
{
    return settingBytes(m_settings, kDockState);
}

void UIRecord::setDockState(const QByteArray &state)
{
    m_settings.setValue(kDockState, state);
}

int UIRecord::collectionType() const
{
    return settingInt(m_settings, kCollectionType, 1);
}

QString UIRecord::customCollectionName() const
{
    return settingString(m_settings, kCusCollectionName, QString());
}

void UIRecord::setCollection(int type, const QString &name)
{
    m_settings.setValue(kCollectionType, type);
    m_settings.setValue(kCusCollectionName, name);
}

int UIRecord::collectionId() const
{
    return settingInt(m_settings, kCollectionId, -2);
}

void UIRecord::setCollectionId(int id)
{
    m_settings.setValue(kCollectionId, id);
}

int UIRecord::sortTime() const
{
    return settingInt(m_settings, kSortTime, 2);
}

void UIRecord::setSortTime(int sortTime)
{
    m_settings.setValue(kSortTime, sortTime);
}

int UIRecord::groupMode() const
{
    return settingInt(m_settings, kGroupMode, 0);
}

void UIRecord::setGroupMode(int mode)
{
    m_settings.setValue(kGroupMode, mode);
}

int UIRecord::sortMode() const
{
    return settingInt(m_settings, kSortMode, 0);
}

int UIRecord::sortOrder(int mode) const
{
    const QString key = sortOrderKey(mode);
    return key.isEmpty() ? kDefaultOrder : settingInt(m_settings, key, kDefaultOrder);
}

void UIRecord::setSortOrder(int mode, int order)
{
    m_settings.setValue(kSortMode, mode);
    const QString key = sortOrderKey(mode);
    if (!key.isEmpty())
        m_settings.setValue(key, order);
}

bool UIRecord::selTabShowMode() const
{
    return settingBool(m_settings, kSelTabShowMode, true);
}

void UIRecord::setSelTabShowMode(bool bigPictures)
{
    m_settings.setValue(kSelTabShowMode, bigPictures ? 1u : 0u);
}

QString UIRecord::localPreviewPath() const
{
    return settingString(m_settings, kLocalPreviewPath, picturesFolder());
}

void UIRecord::setLocalPreviewPath(const QString &path)
{
    m_settings.setValue(kLocalPreviewPath, path);
}

QString UIRecord::localStartFolder() const
{
    const QString recorded = localPreviewPath();
    if (!recorded.isEmpty() && QDir(recorded).exists())
        return recorded;
    const QString pictures = picturesFolder();
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QStringList UIRecord::localSearchPath() const
{
    return settingString(m_settings, kLocalSearchPath, picturesFolder()).split(QLatin1Char(','), Qt::KeepEmptyParts);
}

void UIRecord::setLocalSearchPath(const QString &paths)
{
    m_settings.setValue(kLocalSearchPath, paths);
}

QString UIRecord::materialLibCreateTime() const
{
    return settingString(m_settings, kMaterialLibCreateTime, nowText());
}

void UIRecord::setMaterialLibCreateTime(const QString &time)
{
    m_settings.setValue(kMaterialLibCreateTime, time);
}

QString UIRecord::materialLibModifyTime() const
{
    return settingString(m_settings, kMaterialLibModifyTime, nowText());
}

void UIRecord::setMaterialLibModifyTime(const QString &time)
{
    m_settings.setValue(kMaterialLibModifyTime, time);
}

} // namespace Ovrana
