/*
 * Picks the app's active language, English or Thai, and hands out one shared object per language.
 * activeLocale uses a test override when one is set, and otherwise resolves the system's UI
 * languages in order. current maps that locale to the English or Thai object, and copy chooses
 * between two texts by it. The override lives in a function-local static, so it is shared across
 * the process and stays until it is reset with std::nullopt.
 */
#include "app_localizations.h"

namespace vlm::app {

namespace {

// Made on first call and kept for the process; an empty value means there is no override.
std::optional<QLocale>& localeOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

}  // namespace

bool AppLocalizations::isThai() const
{
    return localeName() == QLatin1String("th");
}

const AppLocalizations& AppLocalizations::current()
{
    return lookupAppLocalizations(activeLocale());
}

QString AppLocalizations::copy(const QString& english, const QString& thai)
{
    // The active locale is worked out again on every call, so a changed override or system
    // language takes effect on the next call.
    return current().isThai() ? thai : english;
}

QLocale AppLocalizations::resolveLocale(const QStringList& preferredLanguages)
{
    for (const QString& name : preferredLanguages) {
        // QLocale maps the deprecated language subtags to their current ones.
        const QLocale locale(name);
        if (isSupported(locale)) {
            return locale;
        }
    }
    // Example: {"fr-FR", "de"} has no English or Thai entry, so English is returned.
    return QLocale(QLocale::English);
}

QLocale AppLocalizations::activeLocale()
{
    if (localeOverride().has_value()) {
        return *localeOverride();
    }
    return resolveLocale(QLocale::system().uiLanguages());
}

void AppLocalizations::overrideActiveLocale(std::optional<QLocale> locale)
{
    localeOverride() = std::move(locale);
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    return locale.language() == QLocale::English || locale.language() == QLocale::Thai;
}

QString AppLocalizationsEn::localeName() const
{
    return QStringLiteral("en");
}

QString AppLocalizationsTh::localeName() const
{
    return QStringLiteral("th");
}

const AppLocalizations& lookupAppLocalizations(const QLocale& locale)
{
    static const AppLocalizationsEn english;
    static const AppLocalizationsTh thai;
    return locale.language() == QLocale::Thai ? static_cast<const AppLocalizations&>(thai)
                                              : static_cast<const AppLocalizations&>(english);
}

}  // namespace vlm::app
