#include "app/control/collection/TakedCollection.h"

#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "senv/svc/task/ErrorCode.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/FileHelpers.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace Ovrana {

namespace {

constexpr int AddFailedMajor = 3;
constexpr int AddFailedMinor = 0xE10113;

bool sameFile(const std::string &a, const std::string &b)
{
    return QFileInfo(QString::fromStdString(a)).filePath() == QFileInfo(QString::fromStdString(b)).filePath();
}

bool isRadiometric(int pictureType)
{
    return pictureType == CameraPicture || pictureType == OfflinePicture;
}

// Upper limits of copied measurement values: percentages, and distances or
// temperatures.
constexpr float PercentLimit = 100.0f;
constexpr float ValueLimit = 10000.0f;
constexpr std::uint8_t FixedSpan = 2;

void copyPaletteSettings(const IRTakedMaterial &source, IRTakedMaterial &target)
{
    const PseudoColorSettings from = source.getPseudoColorSettings();
    PseudoColorSettings to = target.getPseudoColorSettings();
    to.rangeMode = from.rangeMode;
    to.rangeModeCode = from.rangeModeCode;
    // The image adjustments after the fixed first value.
    std::copy(std::begin(from.imageAdjustments) + 1, std::end(from.imageAdjustments),
              std::begin(to.imageAdjustments) + 1);
    to.colourCode = from.colourCode;
    to.highlightOn = from.highlightOn;
    to.highlightFirst = from.highlightFirst;
    to.highlightSecond = from.highlightSecond;
    // An automatic span is the target's own; a fixed one travels.
    if (from.rangeMode == FixedSpan) {
        to.value4 = from.value4;
        to.value12 = from.value12;
        to.spanMax = from.spanMax;
        to.spanMin = from.spanMin;
    }
    target.setPseudoColorSettings(to);
    if (target.capability()->hasVisibleImage())
        target.setDisplayMode(source.getDisplayMode());
}

struct MeasureSettingsCopy
{
    bool limited = true;
    bool withDifferences = false;
    // The target's temperatures were measured with its own values.
    bool keepTargetValues = false;
};

bool keepsOwnValues(const TakedMaterial &picture)
{
    return picture.pictureType() == CameraPicture;
}

void takeMeasuredValues(RuleSettings &settings, const RuleSettings &measured)
{
    settings.emissivity = measured.emissivity;
    settings.distance = measured.distance;
    settings.reflectedTemperature = measured.reflectedTemperature;
}

void limitRuleSettings(RuleSettings &settings)
{
    settings.emissivity = std::min(settings.emissivity, PercentLimit);
    settings.distance = std::min(settings.distance, ValueLimit);
    settings.reflectedTemperature = std::min(settings.reflectedTemperature, ValueLimit);
}

void copyMeasureSettings(const IRTakedMaterial &source, IRTakedMaterial &target, MeasureSettingsCopy how)
{
    // Everything is taken from the source before the target changes: the
    // two may be one picture.
    const MeasureParameters from = source.getMeasureParameters();
    std::vector<std::unique_ptr<Rule>> rules;
    for (const auto &entry : source.rules())
        rules.emplace_back(new Rule(*entry.second));
    std::vector<std::unique_ptr<ArithmeticRule>> differences;
    if (how.withDifferences) {
        for (const auto &entry : source.arithmeticRules())
            differences.emplace_back(new ArithmeticRule(*entry.second));
    }
    const int overlayPosition = source.getOverlayPosition();
    const OverlaySettings overlay = source.getOverlaySettings();

    // Rules new to a target that keeps its values get those of its whole
    // picture, as a rule drawn on it would.
    RuleSettings measured;
    if (const Rule *whole = target.rule(0)) {
        measured = whole->getSettings();
    } else {
        const MeasureParameters own = target.getMeasureParameters();
        measured.emissivity = own.emissivity;
        measured.distance = own.distance;
        measured.reflectedTemperature = own.reflectedTemperature;
    }
    if (!how.keepTargetValues) {
        MeasureParameters to = target.getMeasureParameters();
        to.emissivity = from.emissivity;
        to.distance = from.distance;
        to.ambientTemperature = from.ambientTemperature;
        to.humidity = from.humidity;
        to.reflectedTemperature = from.reflectedTemperature;
        if (how.limited) {
            to.emissivity = std::min(to.emissivity, PercentLimit);
            to.distance = std::min(to.distance, ValueLimit);
            to.ambientTemperature = std::min(to.ambientTemperature, ValueLimit);
            to.humidity = std::min(to.humidity, PercentLimit);
            to.reflectedTemperature = std::min(to.reflectedTemperature, ValueLimit);
        }
        target.setMeasureParameters(to);
    }

    target.clearRules();
    for (std::unique_ptr<Rule> &copy : rules) {
        RuleSettings settings = copy->getSettings();
        if (how.limited)
            limitRuleSettings(settings);
        if (how.keepTargetValues)
            takeMeasuredValues(settings, measured);
        if (copy->id() == 0 && copy->type() == Rule::WholePicture) {
            if (Rule *whole = target.rule(0))
                whole->setSettings(settings);
            continue;
        }
        copy->setSettings(settings);
        if (target.addRule(copy.get()))
            copy.release();
    }
    // The target's own difference rules named rules that are gone now.
    target.clearArithmeticRules();
    for (std::unique_ptr<ArithmeticRule> &copy : differences) {
        if (target.addArithmeticRule(copy.get()))
            copy.release();
    }
    target.setOverlayPosition(overlayPosition);
    target.setOverlaySettings(overlay);
}

} // namespace

TakedCollection::TakedCollection(int id, const std::string &name, std::int64_t createTime,
                                 std::int64_t modifyTime, QObject *parent)
    : Collection(id, name, createTime, modifyTime, TakedType, parent)
{
    qRegisterMetaType<muint32>("muint32");
}

TakedCollection::~TakedCollection()
{
    m_guard.release();
}

const std::vector<int> &TakedCollection::getMaterialIds() const
{
    return Collection::getMaterialIds();
}

int TakedCollection::takedIdAt(int index) const
{
    return index >= 0 && index < int(m_takedIds.size()) ? m_takedIds[std::size_t(index)] : -1;
}

bool TakedCollection::roomFor(std::size_t count) const
{
    return findMaterialTakedManager() && m_takedIds.size() < std::size_t(Capacity)
           && m_takedIds.size() + count <= std::size_t(Capacity);
}

bool TakedCollection::containsTakedId(int takedId) const
{
    return std::find(m_takedIds.begin(), m_takedIds.end(), takedId) != m_takedIds.end();
}

// ---------------------------------------------------------------------------
// Free-time adds

bool TakedCollection::addMaterialsByPath(const std::vector<std::string> &paths)
{
    std::vector<ItemRegistration> items;
    std::vector<std::string> failures;
    std::vector<ItemSource> sources;
    for (const std::string &path : paths) {
        items.push_back([path](MaterialTakedManager &registry, int &takedId) {
            return registry.addMaterialTaked(takedId, path);
        });
        failures.push_back("addMaterials() error : path=" + path);
        sources.push_back({0, path});
    }
    return startFreeTimeAdd(std::move(items), std::move(failures), std::move(sources));
}

bool TakedCollection::addMaterials(const std::vector<int> &ids)
{
    std::vector<ItemRegistration> items;
    std::vector<std::string> failures;
    std::vector<ItemSource> sources;
    for (int id : ids) {
        items.push_back([id](MaterialTakedManager &registry, int &takedId) {
            return registry.addMaterialTakedById(takedId, id);
        });
        failures.push_back("addMaterials() error : id=" + std::to_string(id));
        LibraryPictureFacts facts;
        sources.push_back({id, findLibraryPicture(id, facts) ? facts.fullPath : std::string()});
    }
    return startFreeTimeAdd(std::move(items), std::move(failures), std::move(sources));
}

bool TakedCollection::startFreeTimeAdd(std::vector<ItemRegistration> items, std::vector<std::string> failureTexts,
                                       std::vector<ItemSource> sources)
{
    // Pictures open already take no place, in a full collection either.
    const auto opened = std::count_if(sources.begin(), sources.end(),
                                      [this](const ItemSource &source) { return openedTakedId(source) != -1; });
    const std::size_t needed = items.size() - std::size_t(opened);
    const bool onlyShown = !items.empty() && needed == 0;
    if (onlyShown ? !findMaterialTakedManager() : !roomFor(needed))
        return false;
    const int total = int(items.size());
    emit signalMaterialsBatchParseBegin(muint32(total));
    m_successCount = 0;
    m_doneCount = 0;
    m_failedPaths.clear();
    m_alreadyOpenCount = 0;
    const LifeGuardObserver guard = m_guard.observer();
    for (int i = 0; i < total; ++i) {
        postIdleTask([this, guard, item = items[std::size_t(i)], text = failureTexts[std::size_t(i)],
                      source = sources[std::size_t(i)], i, total] {
            if (guard.isAlive())
                runFreeTimeItem(item, text, source, i, total);
        });
    }
    postIdleTask([this, guard] {
        if (!guard.isAlive())
            return;
        emit signalMaterialsBatchParseEnd(m_successCount);
        m_parsing = false;
    });
    return true;
}

void TakedCollection::runFreeTimeItem(const ItemRegistration &item, const std::string &failureText,
                                      const ItemSource &source, int index, int total)
{
    m_parsing = true;
    emit signalMaterialParseStart(muint32(index));
    // Asked when the item runs: an earlier item of the same add may be it.
    const int opened = openedTakedId(source);
    if (opened != -1) {
        ++m_alreadyOpenCount;
        emit signalMaterialAlreadyOpen(muint32(opened));
        if (++m_doneCount == total)
            emit signalAddEnd(m_successCount);
        return;
    }
    const std::string &path = source.path;
    MaterialTakedManager *registry = findMaterialTakedManager();
    int takedId = 0;
    // An add running beside another must not take the collection past its
    // capacity either.
    const bool registered = registry && !isFull() && item(*registry, takedId);
    if (registered) {
        ++m_successCount;
        m_takedIds.push_back(takedId);
        emit signalMaterialParseFinish(muint32(takedId), false);
    } else {
        qWarning().noquote() << QString::fromStdString(failureText);
        cplusplusx::setLastErrorWithText(failureText, AddFailedMajor, AddFailedMinor);
        // Kept so that the screens can name the file.
        m_failedPaths.push_back(path);
        emit signalMaterialParseFinish(0, true);
    }
    if (++m_doneCount == total)
        emit signalAddEnd(m_successCount);
}

// ---------------------------------------------------------------------------
// Registration without parsing

bool TakedCollection::appendWhenRegistered(bool registered, int takedId)
{
    if (registered)
        m_takedIds.push_back(takedId);
    return registered;
}

bool TakedCollection::addTakedMaterial(int &takedId, const std::string &path)
{
    if (!roomFor(1))
        return false;
    const bool registered = findMaterialTakedManager()->addLightMaterialTaked(takedId, path);
    return appendWhenRegistered(registered, takedId);
}

bool TakedCollection::addLightTakedMaterialById(int materialId)
{
    int takedId = 0;
    if (!roomFor(1))
        return false;
    const bool registered = findMaterialTakedManager()->addLightMaterialTakedById(takedId, materialId);
    return appendWhenRegistered(registered, takedId);
}

bool TakedCollection::addTakedMaterialByPath(int &takedId, const std::string &path)
{
    if (!roomFor(1))
        return false;
    const bool registered = findMaterialTakedManager()->addMaterialTaked(takedId, path);
    return appendWhenRegistered(registered, takedId);
}

bool TakedCollection::addTakedMaterialById(int &takedId, int materialId)
{
    if (!roomFor(1))
        return false;
    const bool registered = findMaterialTakedManager()->addMaterialTakedById(takedId, materialId);
    return appendWhenRegistered(registered, takedId);
}

bool TakedCollection::addMaterialsChecked(std::vector<int> &takedIds, const std::vector<std::string> &paths)
{
    takedIds.clear();
    if (!roomFor(paths.size()) || !findMaterialTakedManager()->addBatchLightMaterialTaked(takedIds, paths))
        return false;
    m_takedIds.insert(m_takedIds.end(), takedIds.begin(), takedIds.end());
    return true;
}

bool TakedCollection::addMaterialIdsChecked(const std::vector<int> &materialIds)
{
    if (materialIds.empty())
        return true;
    std::vector<int> takedIds;
    if (!roomFor(materialIds.size())
        || !findMaterialTakedManager()->addBatchLightMaterialTakedById(takedIds, materialIds))
        return false;
    m_takedIds.insert(m_takedIds.end(), takedIds.begin(), takedIds.end());
    return true;
}

bool TakedCollection::retainAll(const std::vector<int> &takedIds)
{
    m_takedIds = takedIds;
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry || takedIds.size() > std::size_t(Capacity))
        return false;
    for (int takedId : takedIds) {
        TakedMaterial *picture = registry->materialTaked(takedId);
        if (!picture)
            return false;
        picture->setRefCount(picture->refCount() + 1);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Background parse of light pictures

void TakedCollection::asynParseAllTakedMaterials()
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (m_takedIds.empty() || !registry)
        return;
    emit signalMaterialsBatchParseBegin(muint32(m_takedIds.size()));
    auto ids = std::make_shared<std::vector<int>>();
    for (int takedId : m_takedIds) {
        if (registry->materialTaked(takedId))
            ids->push_back(takedId);
    }
    if (ids->empty())
        return;
    emit signalMaterialParseStart(muint32(ids->front()));
    parseNext(ids, 0);
}

void TakedCollection::parseNext(std::shared_ptr<std::vector<int>> ids, std::size_t index)
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    // Pictures released meanwhile are passed over.
    TakedMaterial *picture = nullptr;
    while (registry && index < ids->size() && !(picture = registry->materialTaked((*ids)[index])))
        ++index;
    if (!picture)
        return;
    const int takedId = (*ids)[index];
    const LifeGuardObserver guard = m_guard.observer();
    picture->postTask([this, guard, ids, index, takedId](bool succeeded) {
        if (!guard.isAlive())
            return;
        emit signalMaterialParseFinish(muint32(takedId), !succeeded);
        parseNext(ids, index + 1);
    });
}

// ---------------------------------------------------------------------------
// Lookups

bool TakedCollection::hasModifiedMaterials() const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry)
        return false;
    return std::any_of(m_takedIds.begin(), m_takedIds.end(),
                       [registry](int takedId) { return registry->isMaterialTakedModified(takedId); });
}

TakedMaterial *TakedCollection::getTakedMaterial(int takedId) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    return registry && containsTakedId(takedId) ? registry->materialTaked(takedId) : nullptr;
}

PictureEntry TakedCollection::getTakedMaterialInfo(int takedId) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry || !containsTakedId(takedId))
        return PictureEntry();
    return registry->materialTakedWithType(takedId);
}

int TakedCollection::pictureTypeOf(int takedId) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    return registry && containsTakedId(takedId) ? registry->pictureTypeOf(takedId) : 1;
}

int TakedCollection::indexOfPath(int materialId, const std::string &path) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry)
        return -1;
    for (int takedId : m_takedIds) {
        TakedMaterial *picture = registry->materialTaked(takedId);
        if (!picture || picture->materialId() != materialId)
            continue;
        if (path.empty() || sameFile(picture->fullPath(), path))
            return takedId;
    }
    return -1;
}

int TakedCollection::openedTakedId(const ItemSource &source) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry)
        return -1;
    // A library picture is known by its id, whatever its file is called now.
    if (source.materialId > 0) {
        const int byId = indexOfPath(source.materialId, std::string());
        if (byId != -1)
            return byId;
    }
    const QString file = fileIdentity(QString::fromStdString(source.path));
    if (file.isEmpty())
        return -1;
    for (int takedId : m_takedIds) {
        const TakedMaterial *picture = registry->materialTaked(takedId);
        if (picture && fileIdentity(QString::fromStdString(picture->fullPath())) == file)
            return takedId;
    }
    return -1;
}

int TakedCollection::openedTakedIdOfLibraryPicture(int materialId) const
{
    LibraryPictureFacts facts;
    return openedTakedId({materialId, findLibraryPicture(materialId, facts) ? facts.fullPath : std::string()});
}

int TakedCollection::openedTakedIdOfFile(const std::string &path) const
{
    return openedTakedId({0, path});
}

bool TakedCollection::keepsOwnMeasurement(int takedId) const
{
    const TakedMaterial *picture = getTakedMaterial(takedId);
    return picture && keepsOwnValues(*picture);
}

// ---------------------------------------------------------------------------
// Releasing

bool TakedCollection::releaseTakedMaterial(int takedId)
{
    auto found = std::find(m_takedIds.begin(), m_takedIds.end(), takedId);
    if (found == m_takedIds.end())
        return false;
    m_takedIds.erase(found);
    MaterialTakedManager *registry = findMaterialTakedManager();
    TakedMaterial *picture = registry ? registry->materialTaked(takedId) : nullptr;
    if (!picture)
        return false;
    picture->setRefCount(picture->refCount() - 1);
    if (picture->refCount() > 0)
        return true;
    return registry->removeMaterialTaked(takedId);
}

bool TakedCollection::releaseTakedMaterials(const std::vector<int> &takedIds)
{
    bool all = true;
    for (int takedId : takedIds)
        all = releaseTakedMaterial(takedId) && all;
    return all;
}

bool TakedCollection::clear()
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry)
        return false;
    for (int takedId : m_takedIds) {
        TakedMaterial *picture = registry->materialTaked(takedId);
        if (!picture)
            return false;
        picture->cancelRunningTask();
    }
    bool result = true;
    while (!m_takedIds.empty()) {
        const int takedId = m_takedIds.back();
        TakedMaterial *picture = registry->materialTaked(takedId);
        if (!picture)
            return false;
        picture->setRefCount(picture->refCount() - 1);
        if (picture->refCount() <= 0 && !registry->removeMaterialTaked(takedId))
            result = false;
        m_takedIds.pop_back();
    }
    if (m_clearedCallback)
        m_clearedCallback();
    return result;
}

// ---------------------------------------------------------------------------
// Library changes

int TakedCollection::followLibraryFile(int materialId, const std::string &path)
{
    const int takedId = indexOfPath(materialId, std::string());
    MaterialTakedManager *registry = findMaterialTakedManager();
    TakedMaterial *picture = takedId == -1 || !registry ? nullptr : registry->materialTaked(takedId);
    if (!picture)
        return -1;
    picture->followFile(path);
    return takedId;
}

bool TakedCollection::setMaterialRefreshParam(int materialId, const std::string &path,
                                              const MaterialRefreshParam &request)
{
    const int takedId = indexOfPath(materialId, path);
    MaterialTakedManager *registry = findMaterialTakedManager();
    TakedMaterial *picture = takedId == -1 || !registry ? nullptr : registry->materialTaked(takedId);
    if (!picture)
        return false;
    const bool texts = request.kind == MaterialRefreshParam::AllData || request.kind == MaterialRefreshParam::ColorTag;
    const bool remark = request.kind == MaterialRefreshParam::AllData
                        || request.kind == MaterialRefreshParam::TextRemark;
    const bool bytes = request.kind == MaterialRefreshParam::AllData || request.kind == MaterialRefreshParam::Image;
    if (texts)
        picture->setFileRemarkTexts(request.descriptionTexts);
    if (remark)
        picture->setTextRemark(request.textRemark);
    if (bytes)
        picture->setPictureBytes(request.pictureBytes);
    if (!m_refreshedCallback)
        return false;
    m_refreshedCallback(takedId);
    return true;
}

bool TakedCollection::writeColorTag(int materialId, const std::string &path, const std::string &tagName)
{
    const int takedId = indexOfPath(materialId, path);
    MaterialTakedManager *registry = findMaterialTakedManager();
    TakedMaterial *picture = takedId == -1 || !registry ? nullptr : registry->materialTaked(takedId);
    if (!picture)
        return false;
    std::string texts[2];
    picture->getFileRemarkTexts(texts);
    texts[0] = tagName;
    // Until its copy lands the picture names the user's own file; the copy
    // takes the tag when it lands.
    LibraryPictureFacts facts;
    const bool userFile = findLibraryPicture(materialId, facts) && facts.awaitingCopy;
    const bool written = !userFile && picture->setColorTag(texts);
    if (!written)
        picture->setFileRemarkTexts(texts);
    if (m_refreshedCallback)
        m_refreshedCallback(takedId);
    return written;
}

// ---------------------------------------------------------------------------
// Settings copied between opened pictures

IRTakedMaterial *TakedCollection::heldRadiometricPicture(int takedId) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    if (!registry || !containsTakedId(takedId) || !isRadiometric(registry->pictureTypeOf(takedId)))
        return nullptr;
    return dynamic_cast<IRTakedMaterial *>(registry->materialTaked(takedId));
}

bool TakedCollection::synchImgParam(int sourceTakedId, int targetTakedId)
{
    IRTakedMaterial *source = heldRadiometricPicture(sourceTakedId);
    IRTakedMaterial *target = heldRadiometricPicture(targetTakedId);
    if (!source || !target)
        return false;
    copyPaletteSettings(*source, *target);
    return true;
}

bool TakedCollection::synchThermParam(int sourceTakedId, int targetTakedId)
{
    IRTakedMaterial *source = heldRadiometricPicture(sourceTakedId);
    if (!source)
        return false;
    MaterialTakedManager *registry = findMaterialTakedManager();
    const int targetType = registry->pictureTypeOf(targetTakedId);
    if (!isRadiometric(targetType))
        return true;
    auto *target = dynamic_cast<IRTakedMaterial *>(registry->materialTaked(targetTakedId));
    if (!target)
        return false;
    MeasureSettingsCopy how;
    how.withDifferences = registry->pictureTypeOf(sourceTakedId) != CameraPicture && targetType != CameraPicture;
    how.keepTargetValues = keepsOwnValues(*target);
    copyMeasureSettings(*source, *target, how);
    return true;
}

bool TakedCollection::copyToOthers(int sourceTakedId, const std::function<void(IRTakedMaterial &)> &copy) const
{
    MaterialTakedManager *registry = findMaterialTakedManager();
    bool all = true;
    for (int takedId : m_takedIds) {
        if (takedId == sourceTakedId || !isRadiometric(registry->pictureTypeOf(takedId)))
            continue;
        auto *target = dynamic_cast<IRTakedMaterial *>(registry->materialTaked(takedId));
        if (target)
            copy(*target);
        else
            all = false;
    }
    return all;
}

bool TakedCollection::synchImgParamToAll(int sourceTakedId)
{
    IRTakedMaterial *source = heldRadiometricPicture(sourceTakedId);
    return source && copyToOthers(sourceTakedId, [source](IRTakedMaterial &target) {
               copyPaletteSettings(*source, target);
           });
}

bool TakedCollection::synchThermParamToAll(int sourceTakedId)
{
    IRTakedMaterial *source = heldRadiometricPicture(sourceTakedId);
    MeasureSettingsCopy how;
    how.limited = false;
    return source && copyToOthers(sourceTakedId, [source, how](IRTakedMaterial &target) {
               MeasureSettingsCopy onto = how;
               onto.keepTargetValues = keepsOwnValues(target);
               copyMeasureSettings(*source, target, onto);
           });
}

} // namespace Ovrana
