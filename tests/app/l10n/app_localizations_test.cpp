/*
 * Checks how the app chooses between its English and Thai translations. resolveLocale turns an
 * ordered list of preferred language tags into a locale, and lookupAppLocalizations maps any
 * locale to one of the two translation objects. copy returns the English or Thai wording for the
 * active locale. Tests that set an override clear it with overrideActiveLocale(std::nullopt) so
 * later tests see the system choice. Qt reads the system locale once per process, so the
 * environment cases rerun this test binary as a child that only prints the chosen language.
 */
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vlm::app {
namespace {

// One resolution case: the preferred-language list, in order, and the localeName the chosen
// translation must report.
struct SelectionCase {
    QStringList preferred;
    const char* expected;
};

TEST(AppLocalizationsTest, PicksTheFirstPreferredLanguageThatIsEnglishOrThai)
{
    // Order decides. For "fr-FR, th-TH, en-US", French is skipped as unsupported and Thai wins
    // before English is reached, while "en-US, th-TH" stops at English. A Thai tag with any region
    // still gives Thai, and "C", unparsable text or an empty list all end at English.
    const SelectionCase cases[] = {
        {{QStringLiteral("th-TH")}, "th"},
        {{QStringLiteral("th_TH")}, "th"},
        {{QStringLiteral("th")}, "th"},
        {{QStringLiteral("th-US")}, "th"},
        {{QStringLiteral("en-US")}, "en"},
        {{QStringLiteral("en-GB")}, "en"},
        {{QStringLiteral("fr-FR")}, "en"},
        // A legacy code maps to its current language (Hebrew), which is not supported.
        {{QStringLiteral("iw")}, "en"},
        {{QStringLiteral("iw-IL"), QStringLiteral("th-TH")}, "th"},
        {{QStringLiteral("fr-FR"), QStringLiteral("th-TH"), QStringLiteral("en-US")}, "th"},
        {{QStringLiteral("en-US"), QStringLiteral("th-TH")}, "en"},
        {{QStringLiteral("C")}, "en"},
        {{QStringLiteral("not a locale")}, "en"},
        {{}, "en"},
    };
    // The joined preferred list goes into the failure message so a failing row can be identified.
    for (const SelectionCase& entry : cases) {
        const QLocale resolved = AppLocalizations::resolveLocale(entry.preferred);
        EXPECT_EQ(lookupAppLocalizations(resolved).localeName().toStdString(), entry.expected)
            << entry.preferred.join(QLatin1Char(',')).toStdString();
    }
}

TEST(AppLocalizationsTest, LookupIsTotalAndGivesTheRightKind)
{
    // dynamic_cast checks the concrete translation type returned, not only the name it reports.
    EXPECT_NE(dynamic_cast<const AppLocalizationsTh*>(&lookupAppLocalizations(QLocale(QStringLiteral("th_TH")))),
              nullptr);
    EXPECT_NE(dynamic_cast<const AppLocalizationsEn*>(&lookupAppLocalizations(QLocale(QStringLiteral("en_US")))),
              nullptr);
    // Unsupported languages fall back to English instead of failing.
    for (const char* name : {"he_IL", "fr_FR", "ja_JP", "C"}) {
        // Each unsupported locale must give English from lookup while isSupported reports false,
        // so the English fallback belongs to lookup and not to isSupported.
        EXPECT_EQ(lookupAppLocalizations(QLocale(QString::fromLatin1(name))).localeName(), QStringLiteral("en"))
            << name;
        EXPECT_FALSE(AppLocalizations::isSupported(QLocale(QString::fromLatin1(name)))) << name;
    }
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("th_TH"))));
    // Any English region counts as supported, not just en_US.
    EXPECT_TRUE(AppLocalizations::isSupported(QLocale(QStringLiteral("en_AU"))));
}

TEST(AppLocalizationsTest, CopyFollowsTheActiveLocale)
{
    const QString english = QStringLiteral("RTMP Channels");
    const QString thai = QStringLiteral("ช่อง RTMP");

    // copy takes the English and Thai wording side by side and returns the one for the overridden
    // locale; current() follows the same override.
    AppLocalizations::overrideActiveLocale(QLocale(QStringLiteral("th_TH")));
    EXPECT_EQ(AppLocalizations::copy(english, thai), thai);
    EXPECT_TRUE(AppLocalizations::current().isThai());

    AppLocalizations::overrideActiveLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(AppLocalizations::copy(english, thai), english);
    EXPECT_FALSE(AppLocalizations::current().isThai());

    // Clearing the override returns to the system-derived locale, so the tests that follow are not
    // left pinned to English.
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

// Started with VELMORANT_LOCALE_PROBE set, this program only prints the active language
// and stops: Qt reads the system locale once per process, so each environment needs its
// own process.
[[maybe_unused]] const bool isLocaleProbe = [] {
    // The check runs during static initialisation, before main and before gtest starts, so a probe
    // child prints and exits without running any test.
    if (!qEnvironmentVariableIsSet("VELMORANT_LOCALE_PROBE")) {
        return false;
    }
    std::fputs(AppLocalizations::copy(QStringLiteral("en"), QStringLiteral("th")).toUtf8().constData(), stdout);
    std::fflush(stdout);
    // _Exit ends the process without destructors or atexit handlers, leaving only the flushed
    // language code on stdout and exit code 0.
    std::_Exit(0);
}();

// Runs this same executable as a child under a constructed locale environment and returns what it
// printed. If the child runs over 30 seconds or exits non-zero, it returns "probe failed: "
// followed by the child's stderr instead.
std::string activeLanguageUnder(const char* language, const char* locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMORANT_LOCALE_PROBE"), QStringLiteral("1"));
    // LANGUAGE and LC_MESSAGES inherited from the parent are removed so only the case's values
    // decide; LANGUAGE is set again only when the case supplies one.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    if (language != nullptr) {
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
    }
    // LC_ALL and LANG both get the case's locale so no inherited value can differ from it.
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(), {});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0) {
        return "probe failed: " + probe.readAllStandardError().toStdString();
    }
    return probe.readAllStandardOutput().toStdString();
}

// A null language leaves LANGUAGE unset in the child.
struct EnvironmentCase {
    const char* language;  // LANGUAGE, the desktop's list of preferred languages
    const char* locale;    // LC_ALL
    const char* expected;
};

TEST(AppLocalizationsTest, TheSystemsPreferredLanguagesDecideWithoutAnOverride)
{
    // "fr:th" under a French locale gives Thai, and "en:th" under a Thai locale gives English, so
    // when LANGUAGE is set its list outranks LC_ALL. Without it, the locale alone decides, and the
    // legacy "iw" code still falls back to English.
    const EnvironmentCase cases[] = {
        {nullptr, "th_TH.UTF-8", "th"},
        {nullptr, "en_US.UTF-8", "en"},
        {nullptr, "fr_FR.UTF-8", "en"},
        {nullptr, "C", "en"},
        {"iw", "iw_IL.UTF-8", "en"},
        {"fr:th", "fr_FR.UTF-8", "th"},
        {"en:th", "th_TH.UTF-8", "en"},
    };
    for (const EnvironmentCase& entry : cases) {
        EXPECT_EQ(activeLanguageUnder(entry.language, entry.locale), entry.expected)
            << (entry.language ? entry.language : "-") << " " << entry.locale;
    }
}

}  // namespace
}  // namespace vlm::app
