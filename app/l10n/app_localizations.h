#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace vlm::app {

// Which of the studio's two languages is active. The objects carry no texts: each screen
// keeps its English and Thai text side by side and picks one with copy() or isThai().
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "en" or "th".
    virtual QString localeName() const = 0;
    bool isThai() const;

    // The object for the active locale.
    static const AppLocalizations& current();
    // The Thai text when the active locale's language is Thai, else the English text.
    static QString copy(const QString& english, const QString& thai);

    // The first of the preferred languages that is English or Thai, English when none is.
    // Legacy codes are mapped first ("iw" is Hebrew), so they never pass for a supported one.
    static QLocale resolveLocale(const QStringList& preferredLanguages);
    // Resolved from the system's preferred languages unless overridden.
    static QLocale activeLocale();
    // For tests: fixes the active locale; std::nullopt goes back to the system's.
    static void overrideActiveLocale(std::optional<QLocale> locale);

    static bool isSupported(const QLocale& locale);

protected:
    AppLocalizations() = default;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override;
};

class AppLocalizationsTh final : public AppLocalizations {
public:
    QString localeName() const override;
};

// English for "en", Thai for "th"; any other language falls back to English.
const AppLocalizations& lookupAppLocalizations(const QLocale& locale);

}  // namespace vlm::app
