#include "platform/win/WinRecycleBin.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace winplatform {

bool deleteFileToCrash(const QStringList &pathList)
{
    // The home trash lives in the data folder, which a fresh account may
    // not have yet; the trash itself is made on first use.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataFolder.isEmpty())
        QDir().mkpath(dataFolder);
    int failed = 0;
    for (const QString &entry : pathList) {
        const QString path = entry.trimmed();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            continue;
        QFile file(path);
        if (!info.exists() && !info.isSymLink()) {
            qDebug().noquote() << "deleteFileToCrash error:" << path << "does not exist";
            ++failed;
            continue;
        }
        if (!file.moveToTrash()) {
            qDebug().noquote() << "deleteFileToCrash error:" << path << file.errorString();
            ++failed;
        }
    }
    qDebug() << "deleteFileToCrash end" << pathList.size() << "failed" << failed;
    return failed == 0;
}

} // namespace winplatform
