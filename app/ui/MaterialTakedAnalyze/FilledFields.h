#ifndef APP_UI_MATERIALTAKEDANALYZE_FILLEDFIELDS_H
#define APP_UI_MATERIALTAKEDANALYZE_FILLEDFIELDS_H

#include <QHash>
#include <QString>

class QObject;

namespace Ovrana {

// The stored value behind each number field and the text the field was
// filled with. The text holds the value rounded to the shown decimals and,
// in Kelvin, Fahrenheit or feet, converted: read back it is another number.
// So a field whose text the user has not changed stands for the stored value
// itself, and only a changed text is read as a new value.
class FilledFields
{
public:
    // `field` now shows `text` for `stored` (in the stored unit).
    void fill(const QObject *field, const QString &text, double stored);
    void clear();

    // True when `text` is not the text `field` was filled with, or the
    // field was never filled.
    bool isEdited(const QObject *field, const QString &text) const;
    // The stored value while `field` still shows its filled text;
    // otherwise `typed`, the value read from what the user typed.
    double valueOf(const QObject *field, const QString &text, double typed) const;

private:
    struct Filled
    {
        QString text;
        double stored = 0;
    };
    QHash<const QObject *, Filled> m_fields;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_FILLEDFIELDS_H
