#ifndef SENV_SVC_UTIL_LOCALPATHRULE_H
#define SENV_SVC_UTIL_LOCALPATHRULE_H

#include <QString>
#include <QStringList>

namespace Ovrana {
namespace LocalPathRule {

// The folder a typed absolute path opens, or an empty string when the path is
// malformed: relative, or with an empty part ("//") other than the root and
// one trailing "/" (which is dropped). "/" opens "/".
QString openablePath(const QString &text);

// Breadcrumb nodes of a path: split at "/", the root as one empty node.
QStringList crumbNodes(const QString &path);
// The path of breadcrumb nodes; a lone root node is "/".
QString joinCrumbNodes(const QStringList &nodes);

} // namespace LocalPathRule
} // namespace Ovrana

#endif // SENV_SVC_UTIL_LOCALPATHRULE_H
