#ifndef TESTS_APP_CONTROL_MATERIAL_FILEDIGEST_H
#define TESTS_APP_CONTROL_MATERIAL_FILEDIGEST_H

#include <QCryptographicHash>
#include <QFile>

// The MD5 of a file's bytes; empty when it cannot be read.
inline QByteArray fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
}

#endif // TESTS_APP_CONTROL_MATERIAL_FILEDIGEST_H
