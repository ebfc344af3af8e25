/*
 * Hands out item-role numbers; the atomic counter keeps concurrent callers' results distinct.
 */
#include "app/model/materialInfoListModel/CustomItemRole.h"

#include <atomic>

namespace Ovrana {

int nextCustomItemRole()
{
    static std::atomic<int> counter{0};
    return 1024 + ++counter;
}

} // namespace Ovrana
