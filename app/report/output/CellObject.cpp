/*
 * Keeps a registry that maps names to creator functions, and makes cell objects from it on
 * request. Registration and lookup share the one map behind creators(), which takes no lock.
 */
#include "app/report/output/CellObject.h"

#include <map>

namespace Ovrana {

namespace {

const QString kCellObjectName = QStringLiteral("CellObject");

// A function-local static, so registrations made before main find it built.
std::map<QString, CellObject::Creator> &creators()
{
    static std::map<QString, CellObject::Creator> registry;
    return registry;
}

} // namespace

// Enters "CellObject" during start-up; the value is not read.
static const bool cellObjectRegistered = CellObject::registerCreator();

CellObject::CellObject() = default;

CellObject::~CellObject() = default;

QString CellObject::className() const
{
    return kCellObjectName;
}

bool CellObject::registerCreator()
{
    return registerCreator(QStringLiteral("CellObject"), [] { return std::make_unique<CellObject>(); });
}

bool CellObject::registerCreator(const QString &name, Creator creator)
{
    // An empty function would throw when create() calls it.
    if (!creator)
        return false;
    // emplace() leaves an existing entry alone, so the first creator under a name stays and a
    // second gets false.
    return creators().emplace(name, std::move(creator)).second;
}

std::unique_ptr<CellObject> CellObject::create(const QString &name)
{
    const auto found = creators().find(name);
    if (found == creators().end())
        return nullptr;
    return found->second();
}

QStringList CellObject::registeredNames()
{
    QStringList names;
    // The map is ordered, so the names come out sorted.
    for (const auto &entry : creators())
        names << entry.first;
    return names;
}

} // namespace Ovrana
