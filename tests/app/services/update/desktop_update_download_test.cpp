/*
 * Drives the desktop update service's installer download against a local test server and checks
 * each outcome: the error message, one network reply per download, the GET lines the server
 * logged, the progress fractions, and the files left in the temporary folder. The download helper
 * wraps downloadInstaller in a coroutine. It turns a DesktopUpdateDownloadException into a message
 * and records each progress fraction, and manifestFor builds the manifest it takes. The first test
 * runs a table of served routes, digests and size caps. The second checks refusals made before any
 * request, and the third plants a symbolic link under the installer's name and checks that nothing
 * is written through it.
 */
#include "update_service_fixture.h"

#include "services/update/desktop_update_download_exception.h"
#include "support/finish_task.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <optional>
#include <vector>

namespace vlm::test {
namespace {

using app::DesktopUpdateDownloadException;
using app::DesktopUpdateManifest;

// The 25-byte script is repeated 40 times, giving a 1000-byte body: longer than the 100 bytes
// after which the stalling route stops, and one byte over the 999-byte cap used below.
const QByteArray kInstaller = QByteArray("#!/bin/sh\necho new build\n").repeated(40);
// Only a bound on a download that never ends: the answer comes at once on an idle machine.
constexpr int kFinishWithinMs = 60000;

// The path, or the failure's message.
struct Downloaded {
    // Set only when downloadInstaller returns; it stays empty when a download exception is caught.
    std::optional<QString> path;
    // Empty unless a DesktopUpdateDownloadException was caught, so an empty string means success.
    QString error;
    // Every fraction passed to the progress callback, in call order.
    std::vector<double> progress;
};

// Runs one download to its end without letting a DesktopUpdateDownloadException escape, so a test
// compares only the outcome; any other exception still propagates out of the task.
QCoro::Task<Downloaded> download(app::DesktopUpdateService& service, DesktopUpdateManifest manifest)
{
    Downloaded downloaded;
    // The lambda captures downloaded by reference. Both live in the coroutine frame, so the
    // callback stays valid for as long as downloadInstaller is awaited.
    const std::function<void(double)> onProgress = [&downloaded](double fraction) {
        downloaded.progress.push_back(fraction);
    };
    try {
        downloaded.path = co_await service.downloadInstaller(manifest, onProgress);
    } catch (const DesktopUpdateDownloadException& error) {
        downloaded.error = error.message();
    }
    co_return downloaded;
}

// Builds a linux manifest for version 1.6.0. Passing nullopt for sha256 lets a case test the
// missing-digest refusal.
DesktopUpdateManifest manifestFor(const QString& downloadUrl, std::optional<QString> sha256)
{
    DesktopUpdateManifest manifest;
    manifest.platform = QStringLiteral("linux");
    manifest.latestVersion = QStringLiteral("1.6.0");
    manifest.downloadUrl = downloadUrl;
    manifest.sha256 = std::move(sha256);
    return manifest;
}

// One table row: the route the server plays, an optional digest override, the size cap put into
// the settings, the expected message, and whether progress must be reported.
struct DownloadCase {
    const char* name;
    ServedRoute route;
    // Replaces the right digest when set.
    std::optional<QString> sha256;
    // Copied into settings.maxInstallerBytes for this case.
    qint64 maxBytes;
    QString error;  // empty: the download succeeds
    // True when at least one fraction must arrive, false when none may.
    bool reportsProgress;
};

class DesktopUpdateDownloadTest : public UpdateServiceFixture {};

TEST_F(DesktopUpdateDownloadTest, KeepsOnlyAVerifiedInstallerInAPrivateFolder)
{
    // 1 MiB (1048576 bytes), far above the 1000-byte body.
    const qint64 roomy = 1 << 20;
    // 999 bytes: one under the body, so a body that reaches the cap always crosses it.
    const qint64 cap = kInstaller.size() - 1;
    const QString rightDigest = sha256Of(kInstaller);
    // The two arguments fill %1 with 1000 and %2 with 999.
    const QString announcedOverCap = QStringLiteral("Download failed: the installer's announced size of %1 bytes is "
                                                    "above the limit of %2 bytes")
                                         .arg(kInstaller.size())
                                         .arg(cap);
    const QString longerThanCap = QStringLiteral("Download interrupted: the installer is larger than the limit of "
                                                 "%1 bytes")
                                      .arg(cap);
    // The first row gives the right digest in upper case, wrapped in blanks and a newline, and
    // still expects success. The no-length row succeeds yet expects no progress fraction, while
    // the stalling row expects progress before it fails.
    const DownloadCase cases[] = {
        {"upper case with spaces", ServedRoute::answer(200, kInstaller), QStringLiteral("  ") + rightDigest.toUpper() + QStringLiteral(" \n"),
         roomy, QString(), true},
        {"mismatch", ServedRoute::answer(200, kInstaller), sha256Of("something else"), roomy,
         QStringLiteral("Downloaded file failed verification (checksum mismatch)"), true},
        {"no length", ServedRoute::answer(200, kInstaller).withoutLength(), std::nullopt, roomy, QString(), false},
        {"HTTP 404", ServedRoute::answer(404, "gone"), std::nullopt, roomy, QStringLiteral("Download failed (HTTP 404)"), false},
        {"silent head", ServedRoute::silence(), std::nullopt, roomy, QStringLiteral("Download failed: the server sent nothing for 0.3 s"), false},
        {"stall mid-body", ServedRoute::answer(200, kInstaller).stallingAfter(100), std::nullopt, roomy,
         QStringLiteral("Download interrupted: the server sent nothing for 0.3 s"), true},
        {"announced over the cap", ServedRoute::answer(200, kInstaller), std::nullopt, cap, announcedOverCap, false},
        {"longer than the cap", ServedRoute::answer(200, kInstaller).withoutLength(), std::nullopt, cap, longerThanCap, false},
        {"redirect off loopback", ServedRoute::redirect("http://10.255.255.1/VELMORANT-1.6.0.AppImage"),
         std::nullopt, roomy,
         QStringLiteral("Download failed: redirect refused: plain http is refused for 10.255.255.1; updates need https"),
         false},
    };
    for (const DownloadCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh server for each case, so its request log holds only that case's requests.
        UpdateTestServer server;
        server.serve(QStringLiteral("/releases/VELMORANT-1.6.0.AppImage"), testCase.route);
        auto settings = settingsFor(QString());
        // This cap is what separates the over-the-cap rows from the others.
        settings.maxInstallerBytes = testCase.maxBytes;
        // Only a server that falls silent waits out the short limit: a busy machine can hold
        // this process, and with it the server's answer, for longer than that.
        if (!testCase.route.silent && testCase.route.stallAfter < 0)
            settings.timeoutMs = app::DesktopUpdateService::kTimeoutMs;
        app::DesktopUpdateService service(settings);
        // Every request the service makes ends in one reply of its network access manager.
        int replies = 0;
        // findChild finds the access manager the service owns as a child object. Counting its
        // finished signals shows whether one download produced more than one reply.
        QObject::connect(service.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished,
                         [&replies]() { ++replies; });
        // finish waits up to 60 s for the task. value_or keeps the right digest unless the row
        // sets its own.
        const Downloaded result = finish(download(
            service, manifestFor(server.url(QStringLiteral("/releases/VELMORANT-1.6.0.AppImage")),
                                 testCase.sha256.value_or(rightDigest))),
            kFinishWithinMs);

        const QString& expectedError = testCase.error;
        // An empty expected error means success.
        EXPECT_EQ(result.error, expectedError);
        // One reply even for the refused redirect: its target is never requested.
        EXPECT_EQ(replies, 1);
        const QString get = QStringLiteral("GET /releases/VELMORANT-1.6.0.AppImage");
        // Routes that send a length are logged exactly once.
        if (testCase.route.announcesLength) {
            EXPECT_EQ(server.requests(), QStringList{get});
        } else {
            // A body without a length ends with the server's close. On a busy machine Qt's HTTP
            // channel may take that close for a connection lost before the answer and send the
            // same GET again within the same reply, so the server can log it twice.
            EXPECT_FALSE(server.requests().isEmpty());
            // However many times the GET was logged, every logged line must be that GET.
            EXPECT_EQ(server.requests().count(get), server.requests().size())
                << server.requests().join(QLatin1Char(',')).toStdString();
        }
        if (testCase.reportsProgress) {
            ASSERT_FALSE(result.progress.empty());
            // Fractions only rise, and the first is above zero.
            EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));
            EXPECT_GT(result.progress.front(), 0.0);
        } else {
            // Requests that fail before the body, and bodies without a length, must report
            // nothing.
            EXPECT_TRUE(result.progress.empty());
        }
        if (!expectedError.isEmpty()) {
            // A failed download must leave nothing behind in the temporary folder, and continue
            // then skips the file checks.
            EXPECT_FALSE(result.path.has_value());
            EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(QLatin1Char(' ')).toStdString();
            continue;
        }
        ASSERT_TRUE(result.path.has_value());
        if (testCase.reportsProgress) {
            // A finished download ends at exactly 1.0.
            EXPECT_DOUBLE_EQ(result.progress.back(), 1.0);
        }
        const QFileInfo installer(*result.path);
        // The file keeps the name from the URL's last path segment.
        EXPECT_EQ(installer.fileName(), QStringLiteral("VELMORANT-1.6.0.AppImage"));
        // section(…, 0, -2) drops the last component of the installer's folder. A folder of
        // /tmp/x/velmorant-update-abc gives /tmp/x, so the folder must sit directly in the
        // canonical temporary path.
        EXPECT_EQ(installer.absolutePath().section(QLatin1Char('/'), 0, -2), QFileInfo(temporaryPath()).canonicalFilePath());
        // Owner, group and other bits: the folder is the owner's alone.
        EXPECT_EQ(QFile::permissions(installer.absolutePath()) & QFileDevice::Permissions(0x7077),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile file(*result.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The saved bytes must match the served body exactly.
        EXPECT_EQ(file.readAll(), kInstaller);
        // Removing this case's folder lets the later failing cases expect an empty temporary
        // folder.
        QDir(installer.absolutePath()).removeRecursively();
    }
}

// Each case must fail before any request is made or any file is created: a missing or blank
// digest, a blank or scheme-less URL, or plain http to an address that is not loopback.
TEST_F(DesktopUpdateDownloadTest, RefusesBeforeAnyRequestWithoutADigestOrWithAnUnsafeAddress)
{
    UpdateTestServer server;
    server.serve(QStringLiteral("/VELMORANT-1.6.0.AppImage"), ServedRoute::answer(200, kInstaller));
    const auto service = serviceFor(QString());
    const QString served = server.url(QStringLiteral("/VELMORANT-1.6.0.AppImage"));
    struct Case {
        DesktopUpdateManifest manifest;
        QString error;
    };
    const QString noDigest =
        QStringLiteral("The update has no SHA-256 checksum, so it cannot be verified and was not downloaded");
    // A digest of only spaces counts as missing, the same as nullopt.
    const Case cases[] = {
        {manifestFor(served, std::nullopt), noDigest},
        {manifestFor(served, QStringLiteral("   ")), noDigest},
        {manifestFor(QStringLiteral("  "), sha256Of(kInstaller)), QStringLiteral("Invalid download URL")},
        {manifestFor(QStringLiteral("no scheme here"), sha256Of(kInstaller)), QStringLiteral("Invalid download URL")},
        {manifestFor(QStringLiteral("http://10.255.255.1/VELMORANT-1.6.0.AppImage"), sha256Of(kInstaller)),
         QStringLiteral("Download failed: plain http is refused for 10.255.255.1; updates need https")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.manifest.downloadUrl.toStdString());
        // Only 50 ms is allowed, since these refusals make no request.
        EXPECT_EQ(finish(download(*service, testCase.manifest), 50).error, testCase.error);
    }
    // Across all five cases the server must have logged nothing.
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(QLatin1Char(' ')).toStdString();
}

// A symbolic link is planted under the installer's name in the temporary folder, pointing at a
// file elsewhere. The test then downloads twice and checks that the file behind the link never
// changes.
TEST_F(DesktopUpdateDownloadTest, NeverWritesThroughANamePlantedInTheTemporaryFolder)
{
    QTemporaryDir elsewhere;
    // The victim lives outside the temporary folder, so a write through the link would show up
    // here.
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString planted = temporaryPath() + QStringLiteral("/VELMORANT-1.6.0.AppImage");
    ASSERT_TRUE(QFile::link(victim, planted));

    UpdateTestServer server;
    // %2F is an encoded slash. Serving this path makes the second download reach the server and
    // get verified.
    server.serve(QStringLiteral("/a/..%2F..%2FVELMORANT-1.6.0.AppImage"), ServedRoute::answer(200, kInstaller));
    server.serve(QStringLiteral("/VELMORANT-1.6.0.AppImage"), ServedRoute::answer(200, kInstaller));
    auto settings = settingsFor(QString());
    // The normal timeout is used, since no request here waits for silence.
    settings.timeoutMs = app::DesktopUpdateService::kTimeoutMs;
    const auto service = std::make_unique<app::DesktopUpdateService>(settings);
    const Downloaded result = finish(
        download(*service, manifestFor(server.url(QStringLiteral("/VELMORANT-1.6.0.AppImage")), sha256Of(kInstaller))),
        kFinishWithinMs);
    ASSERT_TRUE(result.path.has_value()) << result.error.toStdString();
    // The service must not reuse the planted path.
    EXPECT_NE(*result.path, planted);
    EXPECT_FALSE(QFileInfo(*result.path).isSymLink());
    // The installer goes into a fresh folder whose name begins with the 17 characters
    // velmorant-update-.
    EXPECT_EQ(QFileInfo(*result.path).dir().dirName().left(17), QStringLiteral("velmorant-update-"));
    // The encoded slashes make no AppImage name: the file is fetched and verified into its own
    // folder, then removed with it.
    const QStringList before = temporaryEntries();
    const Downloaded climbing = finish(
        download(*service, manifestFor(server.url(QStringLiteral("/a/..%2F..%2FVELMORANT-1.6.0.AppImage")), sha256Of(kInstaller))),
        kFinishWithinMs);
    EXPECT_EQ(climbing.error,
              QStringLiteral("The update was downloaded and verified, but only AppImage files start automatically."));
    // The rejected download's folder must be gone.
    EXPECT_EQ(temporaryEntries(), before);
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The victim keeps its bytes, and the link still points at it: nothing was written through the
    // link or removed.
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    EXPECT_EQ(QFileInfo(planted).symLinkTarget(), victim);
}

}  // namespace
}  // namespace vlm::test
