#include "senv/svc/settings/InternationalSetting.h"

#include "senv/svc/settings/SettingValue.h"

#include <QHash>

namespace Ovrana {

namespace {

const QString kGroup = QStringLiteral("international");
const QString kLanguage = QStringLiteral("lang");
const QString kScript = QStringLiteral("script");
const QString kTempUnit = QStringLiteral("tempUnit");
const QString kLengthUnit = QStringLiteral("LengthUnit");
const QString kTempRangeRelev = QStringLiteral("tempRangeRelev");

// The interface languages, in the order the language menu lists them, each
// with the country whose conventions it is shown with.
struct SupportedLanguage
{
    QLocale::Language language;
    QLocale::Country country;
};

const SupportedLanguage kSupportedLanguages[] = {
    {QLocale::English, QLocale::UnitedStates}, {QLocale::Chinese, QLocale::China},
    {QLocale::Russian, QLocale::Russia},       {QLocale::Hungarian, QLocale::Hungary},
    {QLocale::German, QLocale::Germany},       {QLocale::Italian, QLocale::Italy},
    {QLocale::Czech, QLocale::CzechRepublic},  {QLocale::Slovak, QLocale::Slovakia},
    {QLocale::French, QLocale::France},        {QLocale::Polish, QLocale::Poland},
    {QLocale::Portuguese, QLocale::Portugal},  {QLocale::Spanish, QLocale::Spain},
    {QLocale::Romanian, QLocale::Romania},     {QLocale::Danish, QLocale::Denmark},
    {QLocale::Turkish, QLocale::Turkey},       {QLocale::Korean, QLocale::SouthKorea},
    {QLocale::Japanese, QLocale::Japan},       {QLocale::Swedish, QLocale::Sweden},
    {QLocale::NorwegianBokmal, QLocale::Norway}, {QLocale::Finnish, QLocale::Finland},
    {QLocale::Dutch, QLocale::Netherlands},
};

int defaultScript()
{
    const QLocale locale;
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::AnyScript) {
        const QLocale::Country country = locale.country();
        return (country == QLocale::China || country == QLocale::Singapore) ? QLocale::SimplifiedHanScript
                                                                             : QLocale::TraditionalHanScript;
    }
    return locale.script();
}

} // namespace

InternationalSetting::InternationalSetting()
    : BaseSetting(kGroup)
{
}

int InternationalSetting::language() const
{
    return settingInt(m_settings, kLanguage, QLocale().language());
}

int InternationalSetting::script() const
{
    return settingInt(m_settings, kScript, defaultScript());
}

bool InternationalSetting::setLanguage(int language, int script)
{
    // Start-up stores the settled language every time: a store that holds
    // it already is not written again.
    const auto holds = [this](const QString &key, int value) {
        bool ok = false;
        return m_settings.contains(key) && m_settings.value(key).toInt(&ok) == value && ok;
    };
    if (holds(kLanguage, language) && holds(kScript, script))
        return true;
    return storeValues({{kLanguage, language}, {kScript, script}});
}

InternationalSetting::TempUnitEnum InternationalSetting::tempUnit() const
{
    return TempUnitEnum(settingInt(m_settings, kTempUnit, Celsius));
}

bool InternationalSetting::setTempUnit(int unit)
{
    return storeValue(kTempUnit, unit);
}

InternationalSetting::MetricSystemEnum InternationalSetting::lengthUnit() const
{
    return MetricSystemEnum(settingInt(m_settings, kLengthUnit, Meter));
}

bool InternationalSetting::setLengthUnit(int unit)
{
    return storeValue(kLengthUnit, unit);
}

InternationalSetting::TempRangeRelevanceEnum InternationalSetting::tempRangeRelev() const
{
    return TempRangeRelevanceEnum(settingInt(m_settings, kTempRangeRelev, TargetRange));
}

bool InternationalSetting::setTempRangeRelev(int relevance)
{
    return storeValue(kTempRangeRelev, relevance);
}

QLocale InternationalSetting::locale() const
{
    return QLocale();
}

void InternationalSetting::applyDefaultLocale(int language, int script)
{
    for (const SupportedLanguage &supported : kSupportedLanguages) {
        if (supported.language == language) {
            setDefaultLocale(QLocale(supported.language, QLocale::Script(script), supported.country));
            return;
        }
    }
    setDefaultLocale(QLocale(QLocale::English, QLocale::AnyScript, QLocale::UnitedStates));
}

void InternationalSetting::setDefaultLocale(const QLocale &locale)
{
    QLocale::setDefault(locale);
}

QStringList InternationalSetting::supportedLanguageNames()
{
    QStringList names;
    for (const SupportedLanguage &supported : kSupportedLanguages)
        names.append(QLocale::languageToString(supported.language));
    return names;
}

bool InternationalSetting::writeDefaults()
{
    const QLocale system = QLocale::system();
    setDefaultLocale(system);
    setLanguage(system.language(), system.script());
    setLengthUnit(Meter);
    setTempUnit(Celsius);
    setTempRangeRelev(TargetRange);
    return true;
}

} // namespace Ovrana
