/*
 * Checks how DesktopUpdateManifest reads from and writes to nlohmann JSON. fromJson must find
 * latestVersion, falling back to version only when latestVersion is absent or null. It must also
 * require a non-empty downloadUrl string, throwing DesktopUpdateManifestFormatError with a message
 * for a missing required value and DesktopUpdateManifestTypeError for an optional value of the
 * wrong type. Null optionals read as empty, the platform defaults to windows, and a publishedAt
 * that is a number or an unparsable string is dropped. toJson writes the required keys first and
 * then only the optional ones that are set, and its output reads back as an equal manifest.
 */
#include "services/update/desktop_update_manifest.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Which outcome a row expects from fromJson.
enum class Read { ok, formatError, typeError };

struct ReadCase {
    const char* name;
    const char* json;
    Read read;
    // For ok rows, the expected latestVersion. For formatError rows, the expected what() text.
    // typeError rows leave it unused.
    const char* message;  // the error's, or the latestVersion read
};

TEST(DesktopUpdateManifest, ReadsRequiredValuesWithTheVersionFallback)
{
    // An empty latestVersion fails rather than falling back to version, unlike an absent or null
    // one. A number, or a fallback of the wrong type, also counts as missing.
    const ReadCase cases[] = {
        {"latestVersion wins", R"({"latestVersion":"1.6.0","version":"9","downloadUrl":"https://u/x"})", Read::ok, "1.6.0"},
        {"version when absent", R"({"version":"1.6","downloadUrl":"https://u/x"})", Read::ok, "1.6"},
        {"version when null", R"({"latestVersion":null,"version":"1.7","downloadUrl":"https://u/x"})", Read::ok, "1.7"},
        {"empty has no fallback", R"({"latestVersion":"","version":"1.7","downloadUrl":"x"})", Read::formatError,
         "latestVersion is missing"},
        {"number counts as missing", R"({"latestVersion":16,"downloadUrl":"x"})", Read::formatError,
         "latestVersion is missing"},
        {"neither key", R"({"downloadUrl":"x"})", Read::formatError, "latestVersion is missing"},
        {"fallback of wrong type", R"({"version":1.6,"downloadUrl":"x"})", Read::formatError,
         "latestVersion is missing"},
        {"no download", R"({"latestVersion":"1.6.0"})", Read::formatError, "downloadUrl is missing"},
        {"empty download", R"({"latestVersion":"1.6.0","downloadUrl":""})", Read::formatError, "downloadUrl is missing"},
        {"download of wrong type", R"({"latestVersion":"1.6.0","downloadUrl":["x"]})", Read::formatError,
         "downloadUrl is missing"},
        {"platform of wrong type", R"({"latestVersion":"1.6.0","downloadUrl":"x","platform":7})", Read::typeError, ""},
        {"digest of wrong type", R"({"latestVersion":"1.6.0","downloadUrl":"x","sha256":{}})", Read::typeError, ""},
        {"notes of wrong type", R"({"latestVersion":"1.6.0","downloadUrl":"x","notes":false})", Read::typeError, ""},
    };
    for (const ReadCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // parse throws on malformed text, so every row holds valid JSON.
        const nlohmann::json json = nlohmann::json::parse(testCase.json);
        switch (testCase.read) {
        case Read::ok:
            EXPECT_EQ(DesktopUpdateManifest::fromJson(json).latestVersion, QString::fromUtf8(testCase.message));
            break;
        case Read::formatError:
            try {
                DesktopUpdateManifest::fromJson(json);
                // Reached only if fromJson returned. ADD_FAILURE records the failure without
                // stopping the loop.
                ADD_FAILURE() << "read without error";
            } catch (const DesktopUpdateManifestFormatError& error) {
                // The message names the required key that failed.
                EXPECT_STREQ(error.what(), testCase.message);
            }
            break;
        case Read::typeError:
            // Any other exception type, or none, fails the row.
            EXPECT_THROW(DesktopUpdateManifest::fromJson(json), DesktopUpdateManifestTypeError);
            break;
        }
    }
}

TEST(DesktopUpdateManifest, ReadsOptionalValuesAndDefaultsThePlatformToWindows)
{
    // Null optionals, an unparsable date string and an unknown key are all accepted without error.
    const DesktopUpdateManifest bare =
        DesktopUpdateManifest::fromJson(nlohmann::json::parse(R"({"latestVersion":"1.6.0","downloadUrl":"x",
            "platform":null,"sha256":null,"notes":null,"publishedAt":"last tuesday","extra":[1]})"));
    EXPECT_EQ(bare.platform, QStringLiteral("windows"));
    EXPECT_FALSE(bare.publishedAt.has_value());
    EXPECT_FALSE(bare.sha256.has_value());
    EXPECT_FALSE(bare.notes.has_value());

    const DesktopUpdateManifest full = DesktopUpdateManifest::fromJson(nlohmann::json::parse(
        R"({"latestVersion":"1.6.0","downloadUrl":"x","platform":"Linux","sha256":"AB","notes":"Fixes",
            "publishedAt":"2026-03-04T05:06:07Z"})"));
    EXPECT_EQ(full.platform, QStringLiteral("Linux"));
    // The digest is kept as given, upper case included.
    EXPECT_EQ(full.sha256, QStringLiteral("AB"));
    EXPECT_EQ(full.notes, QStringLiteral("Fixes"));
    ASSERT_TRUE(full.publishedAt.has_value());
    // Compared in UTC, so the machine's time zone does not matter.
    EXPECT_EQ(full.publishedAt->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));

    const DesktopUpdateManifest numericDate = DesktopUpdateManifest::fromJson(
        nlohmann::json::parse(R"({"latestVersion":"1.6.0","downloadUrl":"x","publishedAt":1700000000})"));
    // A number is not read as a timestamp.
    EXPECT_FALSE(numericDate.publishedAt.has_value());
}

TEST(DesktopUpdateManifest, WritesRequiredKeysFirstAndOnlyTheOptionalOnesThatAreSet)
{
    DesktopUpdateManifest manifest;
    manifest.platform = QStringLiteral("linux");
    manifest.latestVersion = QStringLiteral("1.6.0");
    manifest.downloadUrl = QStringLiteral("https://u/VELMORANT-1.6.0.AppImage");
    // The dump() text pins the key order: platform, latestVersion, downloadUrl, with no optional
    // keys.
    EXPECT_EQ(manifest.toJson().dump(),
              R"({"platform":"linux","latestVersion":"1.6.0","downloadUrl":"https://u/VELMORANT-1.6.0.AppImage"})");

    manifest.notes = QStringLiteral("Fixes");
    manifest.sha256 = QStringLiteral("ab12");
    // Stored in local time. The round trip below shows it still compares equal after being written
    // and read.
    manifest.publishedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC).toLocalTime();
    // ordered_json keeps insertion order, which is what the key list checks.
    const nlohmann::ordered_json written = manifest.toJson();
    std::vector<std::string> keys;
    for (const auto& item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "latestVersion", "downloadUrl", "publishedAt", "sha256", "notes"}));
    // What is written reads back as the same manifest.
    EXPECT_EQ(DesktopUpdateManifest::fromJson(nlohmann::json::parse(written.dump())), manifest);
}

}  // namespace
}  // namespace vlm::app
