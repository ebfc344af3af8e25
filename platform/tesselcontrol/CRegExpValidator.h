#ifndef PLATFORM_TESSELCONTROL_CREGEXPVALIDATOR_H
#define PLATFORM_TESSELCONTROL_CREGEXPVALIDATOR_H

#include <QRegularExpression>
#include <QValidator>

namespace TesselControl {

// Refuses input longer than the maximum length (0 or less: no limit) or
// holding a character the forbidden-character expression matches.
class CRegExpValidator : public QValidator
{
    Q_OBJECT

public:
    CRegExpValidator(int maxLength, const QString &forbidden, QObject *parent = nullptr);
    CRegExpValidator(int maxLength, const QRegExp &forbidden, QObject *parent = nullptr);

    int maxLength() const;
    QString forbiddenPattern() const;

    State validate(QString &input, int &pos) const override;
    // Drops forbidden characters and cuts to the maximum length.
    void fixup(QString &input) const override;

private:
    int m_maxLength = 0;
    QRegularExpression m_forbidden;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CREGEXPVALIDATOR_H
