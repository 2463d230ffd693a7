/*
 * Measures how the update service handles oversized manifests and installers from a generated
 * server, printing the longest event-loop stall and the peak growth in resident memory for each
 * case. A manifest over 64 KiB must end as an invalidManifest result with no manifest. An
 * installer past the cap must fail with a size message and leave no temporary files. In both tests
 * memory growth must stay under 200 MiB, and for large bodies the server must see the transfer
 * stop early, so the service neither keeps the whole body nor reads it to the end.
 */
#include "generated_update_server.h"
#include "update_service_fixture.h"

#include "support/event_loop_stalls.h"
#include "support/finish_task.h"
#include "support/resident_memory.h"

#include <QUrl>

#include <iostream>

namespace vlm::test {
namespace {

using app::DesktopUpdateCheckStatus;

constexpr qint64 kMiB = 1024 * 1024;
// Well above what a streamed body needs, far below what keeping any of these bodies would take.
constexpr qint64 kMaxGrowthKiB = 200 * 1024;
// Long enough that a loaded machine's pauses are not taken for a silent server.
constexpr int kPatientTimeoutMs = 20000;

class DesktopUpdateLimitsTest : public UpdateServiceFixture {
protected:
    // Every test fails at once if the generated server cannot start.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Identical to settingsFor except for the 20 s timeout.
    app::DesktopUpdateService::Settings patientSettings(const QString& manifestUrl) const
    {
        app::DesktopUpdateService::Settings settings = settingsFor(manifestUrl);
        settings.timeoutMs = kPatientTimeoutMs;
        return settings;
    }

    // Prints the measures for the test log and asserts nothing.
    static void report(const char* what, const EventLoopStalls& stalls, const ResidentMemoryPeak& memory)
    {
        // growthKiB() / 1024 prints whole MiB, dropping any remainder.
        std::cout << what << ": longest UI-thread stall " << stalls.longestStallMs() << " ms, peak memory growth "
                  << memory.growthKiB() / 1024 << " MiB\n";
    }

    GeneratedUpdateServer server;
};

TEST_F(DesktopUpdateLimitsTest, AManifestPastItsLimitIsAFailedCheckAndIsNotReadOn)
{
    struct Case {
        const char* name;
        qint64 notesLetters;
        bool announcesLength;
    };
    // 64 KiB is 65536. The last row's notes alone are 65537 letters, so that manifest is over the
    // limit even before its other keys are counted.
    const Case cases[] = {
        {"500 MB announced", 500 * 1000 * 1000, true},
        {"500 MB unannounced", 500 * 1000 * 1000, false},
        {"50 MB unannounced", 50 * 1000 * 1000, false},
        {"1 MB announced", 1000 * 1000, true},
        {"one letter past 64 KiB", 64 * 1024 + 1, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString url = server.manifestUrl(testCase.notesLetters, testCase.announcesLength);
        app::DesktopUpdateService service(patientSettings(url));
        // Stall and memory measurement start after the service is built, so only the check itself
        // is counted.
        const EventLoopStalls stalls;
        const ResidentMemoryPeak memory;
        ASSERT_TRUE(memory.isMeasuring());
        // Up to 60 s for the check.
        const app::DesktopUpdateCheckResult result = finish(service.checkForUpdate(), 60000);
        report(testCase.name, stalls, memory);

        EXPECT_EQ(result.status, DesktopUpdateCheckStatus::invalidManifest);
        EXPECT_EQ(result.message, QStringLiteral("Manifest is larger than 64 KiB"));
        EXPECT_FALSE(result.manifest.has_value());
        // Waits up to 20 s for the server to record how the transfer ended.
        const std::optional<GeneratedUpdateServer::Sent> sent = server.sent(QStringLiteral("/manifest.json"), 20000);
        ASSERT_TRUE(sent.has_value()) << "the server is still sending";
        // Only bodies over 16 MiB must be cut short. The 500 MB and 50 MB rows qualify (50 MB is
        // about 47.7 MiB), while the 1 MB and 64 KiB + 1 rows may be sent whole.
        if (testCase.notesLetters > 16 * kMiB) {
            EXPECT_FALSE(sent->complete) << "the whole manifest was read";
            EXPECT_LT(sent->bytes, 16 * kMiB);
        }
        EXPECT_LT(memory.growthKiB(), kMaxGrowthKiB);
    }
}

TEST_F(DesktopUpdateLimitsTest, AManifestWithinItsLimitIsReadWhole)
{
    // 60 × 1024 = 61440 letters, leaving room under 64 KiB for the other keys.
    const qint64 letters = 60 * 1024;
    app::DesktopUpdateService service(patientSettings(server.manifestUrl(letters, false)));
    const app::DesktopUpdateCheckResult result = finish(service.checkForUpdate(), 20000);
    EXPECT_EQ(result.status, DesktopUpdateCheckStatus::updateAvailable) << result.message.toStdString();
    ASSERT_TRUE(result.manifest.has_value());
    // The notes arrive whole as 61440 'n' characters.
    EXPECT_EQ(result.manifest->notes, QString(letters, QLatin1Char('n')));
}

TEST_F(DesktopUpdateLimitsTest, ATwoGigabyteInstallerIsStreamedUpToTheCapAndNothingIsKept)
{
    // 2 × 1024 MiB = 2147483648 bytes, above the cap.
    const qint64 size = 2 * 1024 * kMiB;
    // patientSettings changes only the timeout, so the expected messages name this cap.
    const qint64 cap = app::DesktopUpdateService::kMaxInstallerBytes;
    struct Case {
        const char* name;
        bool announcesLength;
        QString error;
    };
    const Case cases[] = {
        {"announced", true,
         QStringLiteral("Download failed: the installer's announced size of %1 bytes is above the limit of %2 bytes")
             .arg(size)
             .arg(cap)},
        {"unannounced", false,
         QStringLiteral("Download interrupted: the installer is larger than the limit of %1 bytes").arg(cap)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        app::DesktopUpdateService service(patientSettings(QString()));
        app::DesktopUpdateManifest manifest;
        manifest.platform = QStringLiteral("linux");
        manifest.latestVersion = QStringLiteral("1.6.0");
        manifest.downloadUrl = server.fileUrl(QStringLiteral("VELMORANT-1.6.0.AppImage"), size, testCase.announcesLength);
        // A digest that cannot match, so no case could succeed even if the cap were never reached.
        manifest.sha256 = sha256Of("not these bytes");
        const EventLoopStalls stalls;
        const ResidentMemoryPeak memory;
        ASSERT_TRUE(memory.isMeasuring());
        // Up to 180 s for the download to fail.
        const QString error = finish(failureOf(service.downloadInstaller(manifest, nullptr)), 180000);
        report(testCase.name, stalls, memory);

        EXPECT_EQ(error, testCase.error);
        EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(QLatin1Char(' ')).toStdString();
        EXPECT_LT(memory.growthKiB(), kMaxGrowthKiB);
        const std::optional<GeneratedUpdateServer::Sent> sent =
            server.sent(QStringLiteral("/VELMORANT-1.6.0.AppImage"), 20000);
        ASSERT_TRUE(sent.has_value()) << "the server is still sending";
        // The server must see the transfer end before the whole 2 GiB was sent.
        EXPECT_FALSE(sent->complete);
        // The bytes sent must stay within 64 MiB past the cap, so the body is cut near the cap.
        EXPECT_LT(sent->bytes, cap + 64 * kMiB);
    }
}

}  // namespace
}  // namespace vlm::test
