#ifndef TESTS_REPORT_OUTPUT_ODTPACKAGE_H
#define TESTS_REPORT_OUTPUT_ODTPACKAGE_H

#include "ReportTestEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads a package back through unzip: its entry names in stored order and
// the bytes of one entry.
inline QStringList zipEntryNames(const QString &path)
{
    const QByteArray out = runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path});
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return names;
}

inline QByteArray zipEntry(const QString &path, const QString &name)
{
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
}

#endif // TESTS_REPORT_OUTPUT_ODTPACKAGE_H
