/*
 * Table-driven checks of the update service's pure rules. They cover how a manifest body is judged
 * against the current version and platform profile, how status values are named, how the installer
 * file name is derived from the download URL, which URLs the transport rule allows, and how build
 * settings read the environment. Each table row runs under SCOPED_TRACE, so a failing row names
 * itself.
 */
#include "services/update/desktop_update_service.h"
#include "services/update/update_transport_rule.h"

#include "support/scoped_environment.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Status = DesktopUpdateCheckStatus;
// Bound once at namespace scope so the case tables can hold plain pointers to the two profiles.
const DesktopUpdatePlatformProfile& linuxProfile = DesktopUpdatePlatformProfile::linuxProfile();
const DesktopUpdatePlatformProfile& windowsProfile = DesktopUpdatePlatformProfile::windowsProfile();

struct JudgeCase {
    const char* name;
    const DesktopUpdatePlatformProfile* profile;
    const char* currentVersion;
    const char* body;
    Status status;
    const char* message;
    // Whether the result still carries the parsed manifest; rows that fail before platform
    // matching carry none.
    bool hasManifest;
};

TEST(DesktopUpdateJudgement, FirstMatchingOutcomeWinsUnderEitherProfile)
{
    // The rows fix the order of outcomes. Parse and type failures carry no manifest, and a
    // wrong-typed field counts as networkError, not invalidManifest. The platform is matched next,
    // case-insensitively: linux accepts only "linux", while windows accepts Win32, "desktop" or an
    // absent field. That is why "garbage" versions still yield noManifest. Only then is the
    // current version parsed, then the published one. An equal or older version is upToDate;
    // "1.5.7" is older than "1.5.7+38" because a missing build counts as 0.
    const JudgeCase cases[] = {
        {"linux newer", &linuxProfile, "1.5.7+38", R"({"latestVersion":"1.6.0","downloadUrl":"x","platform":"linux"})",
         Status::updateAvailable, "Update available", true},
        {"linux same", &linuxProfile, "1.5.7+38", R"({"latestVersion":"1.5.7+38","downloadUrl":"x","platform":"LINUX"})",
         Status::upToDate, "Already up to date", true},
        {"linux build 0 is older", &linuxProfile, "1.5.7+38",
         R"({"latestVersion":"1.5.7","downloadUrl":"x","platform":"linux"})", Status::upToDate, "Already up to date", true},
        {"linux refuses Win32", &linuxProfile, "1.5.7+38",
         R"({"latestVersion":"9.0","downloadUrl":"x","platform":"Win32"})", Status::noManifest,
         "Manifest platform does not match linux", true},
        {"linux refuses desktop", &linuxProfile, "1.5.7+38",
         R"({"latestVersion":"9.0","downloadUrl":"x","platform":"desktop"})", Status::noManifest,
         "Manifest platform does not match linux", true},
        {"linux reads absent as windows", &linuxProfile, "1.5.7+38", R"({"latestVersion":"9.0","downloadUrl":"x"})",
         Status::noManifest, "Manifest platform does not match linux", true},
        {"windows takes Win32", &windowsProfile, "1.5.7+38",
         R"({"latestVersion":"1.6","downloadUrl":"x","platform":"Win32"})", Status::updateAvailable, "Update available",
         true},
        {"windows takes absent", &windowsProfile, "1.5.7+38", R"({"latestVersion":"1.5.7+38","downloadUrl":"x"})",
         Status::upToDate, "Already up to date", true},
        {"windows takes desktop", &windowsProfile, "1.5.7+38",
         R"({"latestVersion":"1.5.7+39","downloadUrl":"x","platform":"Desktop"})", Status::updateAvailable,
         "Update available", true},
        {"windows refuses linux", &windowsProfile, "1.5.7+38",
         R"({"latestVersion":"1.6","downloadUrl":"x","platform":"linux"})", Status::noManifest,
         "Manifest platform does not match windows", true},
        {"array", &linuxProfile, "1.5.7+38", "[1,2]", Status::invalidManifest, "Manifest is not JSON object", false},
        {"not json", &linuxProfile, "1.5.7+38", "<html>", Status::invalidManifest, "Manifest is not valid JSON", false},
        {"empty latest", &linuxProfile, "1.5.7+38", R"({"latestVersion":"","downloadUrl":"x"})", Status::invalidManifest,
         "latestVersion is missing", false},
        {"wrong type is a network error", &linuxProfile, "1.5.7+38",
         R"({"latestVersion":"1.6","downloadUrl":"x","notes":3})", Status::networkError,
         "Manifest value \"notes\" is not a text", false},
        {"platform before versions", &linuxProfile, "garbage",
         R"({"latestVersion":"garbage","downloadUrl":"x","platform":"win"})", Status::noManifest,
         "Manifest platform does not match linux", true},
        {"bad current version", &linuxProfile, "one.two",
         R"({"latestVersion":"1.6","downloadUrl":"x","platform":"linux"})", Status::invalidManifest,
         "Current version format is invalid", false},
        {"bad published version", &linuxProfile, "1.5.7+38",
         R"({"latestVersion":"1..6","downloadUrl":"x","platform":"linux"})", Status::invalidManifest,
         "Manifest version format is invalid", false},
    };
    for (const JudgeCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const DesktopUpdateCheckResult result = DesktopUpdateService::judgeManifest(
            QByteArray(testCase.body), QString::fromUtf8(testCase.currentVersion), *testCase.profile);
        // Compared through toString so that a mismatch prints readable status names instead of
        // numbers.
        EXPECT_EQ(toString(result.status), toString(testCase.status));
        EXPECT_EQ(result.message, QString::fromUtf8(testCase.message));
        EXPECT_EQ(result.manifest.has_value(), testCase.hasManifest);
        // Every result echoes the current version it was judged against, even when judging failed.
        EXPECT_EQ(result.currentVersion, QString::fromUtf8(testCase.currentVersion));
    }
}

TEST(DesktopUpdateJudgement, StatusTextNamesTheType)
{
    // toString prefixes the value name with the type name and a dot.
    EXPECT_EQ(toString(Status::updateAvailable), QStringLiteral("DesktopUpdateCheckStatus.updateAvailable"));
    EXPECT_EQ(toString(Status::endpointMissing), QStringLiteral("DesktopUpdateCheckStatus.endpointMissing"));
}

struct NameCase {
    const DesktopUpdatePlatformProfile* profile;
    const char* downloadUrl;
    const char* latestVersion;
    const char* name;
};

TEST(DesktopUpdateInstallerName, TakesOnlyABareNameWithTheProfileSuffix)
{
    // A path segment, read after percent-decoding, is kept when it ends in the profile's suffix,
    // ignoring case; query and fragment are dropped. It is kept even when later segments follow,
    // as in "Good.AppImage/latest". Decoded slashes or backslashes, NUL, newline, a leading dot, a
    // bare suffix or a foreign suffix all fall back to the setup prefix plus the core version
    // without its build. Windows appends ".exe" to that fallback, so "2.0.0+5" gives
    // "...-2.0.0.exe", while linux adds nothing. A version holding path characters leaves just the
    // bare prefix.
    const NameCase cases[] = {
        {&linuxProfile, "https://u/a/VELMORANT-1.6.0.AppImage", "1.6.0", "VELMORANT-1.6.0.AppImage"},
        {&linuxProfile, "https://u/a/VELMORANT-1.6.0.APPIMAGE?token=1#x", "1.6.0", "VELMORANT-1.6.0.APPIMAGE"},
        {&linuxProfile, "https://u/Good.AppImage/latest", "1.6.0", "Good.AppImage"},
        {&linuxProfile, "https://u/a/..%2F..%2Fpwn.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/a/..%5C..%5Cpwn.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/a/pwn%00.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/a/pwn%0A.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/a/.hidden.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/a/.AppImage", "1.6.0", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/VELMORANT-1.6.0.tar.gz", "1.6.0+40", "VELMORANT-Setup-1.6.0"},
        {&linuxProfile, "https://u/VELMORANT-1.6.0.exe", "2.0.0+5", "VELMORANT-Setup-2.0.0"},
        {&linuxProfile, "https://u/a/latest", "1.6/../../x", "VELMORANT-Setup"},
        {&windowsProfile, "https://u/a/Setup.EXE?x=1", "1.6.0", "Setup.EXE"},
        {&windowsProfile, "https://u/a/x.exe", "1.6.0", "x.exe"},
        {&windowsProfile, "https://u/a/.exe", "1.5.8+40", "VELMORANT-Setup-1.5.8.exe"},
        {&windowsProfile, "https://u/a/latest", "2.0.0+5", "VELMORANT-Setup-2.0.0.exe"},
        {&windowsProfile, "https://u/a/..%5C..%5Cpwn.exe", "2.0.0+5", "VELMORANT-Setup-2.0.0.exe"},
        {&windowsProfile, "not a url at all %zz", "2.0.0", "VELMORANT-Setup-2.0.0.exe"},
    };
    for (const NameCase& testCase : cases) {
        SCOPED_TRACE(testCase.downloadUrl);
        DesktopUpdateManifest manifest;
        manifest.downloadUrl = QString::fromUtf8(testCase.downloadUrl);
        manifest.latestVersion = QString::fromUtf8(testCase.latestVersion);
        EXPECT_EQ(DesktopUpdateService::installerFileNameFor(manifest, *testCase.profile),
                  QString::fromUtf8(testCase.name));
    }
}

TEST(DesktopUpdateInstallerName, KeepsNamesUpToAHundredCharacters)
{
    // 91 letters plus the 9-character ".AppImage" make exactly 100 characters, which is kept; one
    // more letter forces the fallback name.
    const QString hundred = QString(91, QLatin1Char('a')) + QStringLiteral(".AppImage");
    const QString hundredAndOne = QLatin1Char('a') + hundred;
    DesktopUpdateManifest manifest;
    manifest.latestVersion = QStringLiteral("1.6.0");
    manifest.downloadUrl = QStringLiteral("https://u/") + hundred;
    // The one-argument overload accepts the .AppImage suffix, as the linux profile does.
    EXPECT_EQ(DesktopUpdateService::installerFileNameFor(manifest), hundred);
    manifest.downloadUrl = QStringLiteral("https://u/") + hundredAndOne;
    EXPECT_EQ(DesktopUpdateService::installerFileNameFor(manifest), QStringLiteral("VELMORANT-Setup-1.6.0"));
}

TEST(DesktopUpdateTransportRule, AllowsHttpsAndPlainHttpOnlyToLoopback)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://updates.example.com/m", true},
        {"https://10.0.0.7/m", true},
        {"http://127.0.0.1:8765/m", true},
        {"http://127.8.9.10/m", true},
        {"http://[::1]:80/m", true},
        {"http://localhost/m", true},
        {"http://LOCALHOST:9/m", true},
        {"http://updates.example.com/m", false},
        {"http://10.255.255.1/m", false},
        {"http://128.0.0.1/m", false},
        {"http://localhost.example.com/m", false},
        {"http://[::2]/m", false},
        {"ftp://127.0.0.1/m", false},
        {"file:///etc/passwd", false},
        {"https:///nohost", false},
        {"127.0.0.1/m", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        // A refusal is an optional reason, so an empty optional means the URL is allowed.
        EXPECT_EQ(!updateTransportRefusal(QUrl(QString::fromUtf8(testCase.url))).has_value(), testCase.allowed);
    }
}

TEST(DesktopUpdateBuildSettings, EnvironmentOverridesTheBuildAddress)
{
    {
        // ScopedEnvironment sets the variable only for this block.
        test::ScopedEnvironment address(DesktopUpdateService::kManifestUrlVariable, "https://updates.example.com/m");
        const DesktopUpdateService::Settings settings = DesktopUpdateService::Settings::fromBuild();
        EXPECT_EQ(settings.manifestUrl, QStringLiteral("https://updates.example.com/m"));
        EXPECT_EQ(settings.currentVersion, QStringLiteral("1.5.7+38"));
        EXPECT_EQ(settings.profile.platformName, QStringLiteral("linux"));
        EXPECT_EQ(settings.timeoutMs, 30000);
        // The installer limit is 1024^3 = 1073741824 bytes, that is 1 GiB.
        EXPECT_EQ(settings.maxInstallerBytes, qint64(1024) * 1024 * 1024);
    }
    {
        // A variable set but empty yields an empty manifest URL; it does not fall back to the
        // build-time address.
        test::ScopedEnvironment address(DesktopUpdateService::kManifestUrlVariable, "");
        EXPECT_TRUE(DesktopUpdateService::Settings::fromBuild().manifestUrl.isEmpty());
    }
}

}  // namespace
}  // namespace vlm::app
