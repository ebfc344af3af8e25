#include "senv/svc/util/ObjectTeardown.h"

#include <QObject>

namespace Ovrana {

void disconnectChildrenFrom(QObject *receiver)
{
    if (!receiver)
        return;
    for (QObject *child : receiver->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, receiver, nullptr);
}

} // namespace Ovrana
