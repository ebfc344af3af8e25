#include "app/FileCopy.h"

#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/util/FileHelpers.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace Ovrana {

namespace {

bool copyThroughTemporary(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "copyFileOverwriting: cannot read" << source << in.errorString();
        return false;
    }
    atomicfile::AtomicFileWriter out(target);
    if (!out.open()) {
        qWarning().noquote() << "copyFileOverwriting: cannot write" << target << out.errorString();
        return false;
    }
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(chunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (!out.write(chunk))
            break;
    }
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        qWarning().noquote() << "copyFileOverwriting: copy failed" << source << target << in.errorString()
                             << out.errorString();
        out.cancel();
        return false;
    }
    if (!out.commit()) {
        qWarning().noquote() << "copyFileOverwriting: cannot replace" << target << out.errorString();
        return false;
    }
    QFile::setPermissions(target, in.permissions());
    return true;
}

} // namespace

bool copyFileOverwriting(const QString &source, const QString &target, bool overwrite)
{
    if (!QFileInfo::exists(source))
        return false;
    QString targetPath = target;
    targetPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (isSameFile(source, targetPath))
        return true;
    if (QFileInfo::exists(targetPath) && !overwrite)
        return false;
    return copyThroughTemporary(source, targetPath);
}

} // namespace Ovrana
