#ifndef TESTS_APP_REPORT_EDITOR_REPORTEDITORFIXTURES_H
#define TESTS_APP_REPORT_EDITOR_REPORTEDITORFIXTURES_H

#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QString>

// Template files for the report editor tests, written where the template
// store reads them.
namespace reportEditorFixtures {

constexpr qint32 ShippedKind = 10;
constexpr qint32 UserKind = 11;

// A kind, then the page's stream, as the store keeps it.
inline QByteArray templateBytes(Ovrana::ContentPageItemObj &page, qint32 kind)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << kind;
    page.save(stream);
    return bytes;
}

// Row 0: a main radiometric cell and a text cell.
inline QByteArray radiometricTemplate(qint32 kind = UserKind)
{
    Ovrana::ContentPageItemObj page;
    page.clearCells();
    auto *radiometric = new Ovrana::RadiometricCellItem(32, 9);
    page.insertCell(radiometric, -1, 0);
    page.insertCell(new Ovrana::TextUnitItem(16, 3, 1), -1, 0);
    page.setMainRadiometricCell(radiometric);
    return templateBytes(page, kind);
}

// Row 0: one picture cell.
inline QByteArray largeCommonTemplate(qint32 kind = ShippedKind)
{
    Ovrana::ContentPageItemObj page;
    page.clearCells();
    page.insertCell(new Ovrana::PictureUnitItem(64, 20), -1, 0);
    return templateBytes(page, kind);
}

inline bool writeTemplate(const QString &fileName, const QByteArray &bytes)
{
    const QString folder = Ovrana::LocationsSetting::reportTemplatesFolder();
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(fileName));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace reportEditorFixtures

#endif // TESTS_APP_REPORT_EDITOR_REPORTEDITORFIXTURES_H
