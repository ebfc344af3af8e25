#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONNAMEVALIDATOR_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONNAMEVALIDATOR_H

#include <QRegExpValidator>

namespace Ovrana {

// The name rule of collection names while they are typed, and what it last
// refused, so that the field can say why a key or a paste did nothing. A
// blank text fixed up on Return becomes the name the edit started from: an
// emptied name is no change.
class CollectionNameValidator : public QRegExpValidator
{
    Q_OBJECT

public:
    static constexpr int MaxLength = 64;

    explicit CollectionNameValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

    void setFallbackName(const QString &name) { m_fallbackName = name; }
    QString fallbackName() const { return m_fallbackName; }

    // Of the last refused text: the characters outside the rule, each once,
    // in the order typed; empty when only its length was refused.
    QString refusedCharacters() const { return m_refusedCharacters; }

private:
    QString m_fallbackName;
    mutable QString m_refusedCharacters;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONNAMEVALIDATOR_H
