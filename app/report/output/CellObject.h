#ifndef OVRANA_CELLOBJECT_H
#define OVRANA_CELLOBJECT_H

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ovrana {

// Base of the report output's cell objects, made by name through a registry
// of creator functions. "CellObject" itself is entered before main.
class CellObject
{
public:
    using Creator = std::function<std::unique_ptr<CellObject>()>;

    CellObject();
    virtual ~CellObject();

    virtual QString className() const;

    // Enters the creator of "CellObject" unless the name is present already.
    static bool registerCreator();
    // Enters a creator under a name that is not taken yet; false otherwise.
    static bool registerCreator(const QString &name, Creator creator);
    // Nothing for a name without a creator.
    static std::unique_ptr<CellObject> create(const QString &name);
    static QStringList registeredNames();
};

} // namespace Ovrana

#endif // OVRANA_CELLOBJECT_H
