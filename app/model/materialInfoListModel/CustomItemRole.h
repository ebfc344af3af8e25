#ifndef APP_MODEL_MATERIALINFOLISTMODEL_CUSTOMITEMROLE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_CUSTOMITEMROLE_H

namespace Ovrana {

// Item-data roles of the library views that exist only inside one run: each
// call hands out 1024 plus the next value of one process-wide counter (the
// first is 1025). A named role keeps its number in a function-local static,
// so the numbers depend on the order of first use and are never stored.
int nextCustomItemRole();

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_CUSTOMITEMROLE_H
