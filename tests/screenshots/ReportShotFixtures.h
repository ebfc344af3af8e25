#ifndef TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H

// Pieces the report shots share.
#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/report/model/TableUnitItem.h"

// A table kind of its own: the table base leaves its payload to its kinds.
class ShotTable : public Ovrana::TableUnitItem
{
public:
    ShotTable()
        : TableUnitItem(2, 3)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
    void update(Ovrana::ISubject<Ovrana::RadiometricCellItem> *) override {}
    using TableUnitItem::update;
};

// The application object as a tool run sets it up.
inline bool initShotServer(Ovrana::TServer &app)
{
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    return app.init(options);
}

#endif
