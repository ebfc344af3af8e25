#ifndef OVRANA_BASESETTING_H
#define OVRANA_BASESETTING_H

#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace Ovrana {

// A short-lived object over the program's settings store (the native store
// under the application's organisation and name). A group class opens its
// group on construction and closes it on destruction; every getter reads
// the store, so objects made one after the other always agree.
class BaseSetting
{
public:
    BaseSetting();
    virtual ~BaseSetting();
    BaseSetting(const BaseSetting &) = delete;
    BaseSetting &operator=(const BaseSetting &) = delete;

    // Writes the group's defaults; the base has none.
    virtual bool writeDefaults();

protected:
    explicit BaseSetting(const QString &group);

    // Writes the keys and has the settings file replaced by a whole new one
    // at once. When the file cannot be written (full disk), it stays as it
    // was, the keys take their old values again and the answer is false.
    bool storeValues(const QList<QPair<QString, QVariant>> &values);
    bool storeValue(const QString &key, const QVariant &value) { return storeValues({{key, value}}); }

    QSettings m_settings;

private:
    bool m_groupOpen = false;
};

} // namespace Ovrana

#endif
