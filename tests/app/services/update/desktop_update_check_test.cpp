/*
 * Checks DesktopUpdateService::checkForUpdate against a local UpdateTestServer whose routes, built
 * with ServedRoute, answer, stay silent, stall or redirect. Each case builds a service for a URL
 * through the fixture and runs the check to completion with finish. It then compares status,
 * message and the reported current version, which every case expects to be 1.5.7+38. The silence
 * limit in these services is short, as the expected 0.3 s messages show; the default 30 s limit is
 * only measured by the disabled test.
 */
#include "update_service_fixture.h"

#include "support/finish_task.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace vlm::test {
namespace {

using app::DesktopUpdateCheckResult;
using app::DesktopUpdateCheckStatus;

struct ServedCase {
    const char* name;
    ServedRoute route;
    DesktopUpdateCheckStatus status;
    // message holds the exact text, or a prefix when it ends with "…".
    const char* message;  // exact, or the beginning when it ends in "…"
};

bool messageMatches(const QString& message, const char* expected)
{
    const QString wanted = QString::fromUtf8(expected);
    // QChar(0x2026) is the ellipsis; chopped(1) removes it and leaves a prefix, so "Network error:
    // …" matches any message that starts with "Network error: ".
    if (wanted.endsWith(QChar(0x2026)))
        return message.startsWith(wanted.chopped(1));
    return message == wanted;
}

class DesktopUpdateCheckTest : public UpdateServiceFixture {};

TEST_F(DesktopUpdateCheckTest, JudgesWhatTheLoopbackServerPublishes)
{
    // The platform must be exactly "linux", so "Win32", "desktop" and a missing platform all give
    // noManifest. A JSON array or an empty latestVersion is invalid, while a body with no
    // Content-Length is still read. Silence before the answer or after 10 bytes of body gives the
    // silence error. A redirect to plain http off loopback is refused, but a redirect on loopback
    // is followed.
    const ServedCase cases[] = {
        {"same version", ServedRoute::answer(200, R"({"latestVersion":"1.5.7+38","downloadUrl":"https://u/x","platform":"linux"})"),
         DesktopUpdateCheckStatus::upToDate, "Already up to date"},
        {"newer", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"https://u/x","platform":"linux"})"),
         DesktopUpdateCheckStatus::updateAvailable, "Update available"},
        {"Win32", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"https://u/x","platform":"Win32"})"),
         DesktopUpdateCheckStatus::noManifest, "Manifest platform does not match linux"},
        {"desktop", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"https://u/x","platform":"desktop"})"),
         DesktopUpdateCheckStatus::noManifest, "Manifest platform does not match linux"},
        {"no platform", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"https://u/x"})"),
         DesktopUpdateCheckStatus::noManifest, "Manifest platform does not match linux"},
        {"array", ServedRoute::answer(200, "[1,2]"), DesktopUpdateCheckStatus::invalidManifest, "Manifest is not JSON object"},
        {"404", ServedRoute::answer(404, "gone"), DesktopUpdateCheckStatus::networkError, "Server returned 404"},
        {"empty latest", ServedRoute::answer(200, R"({"latestVersion":"","downloadUrl":"x"})"), DesktopUpdateCheckStatus::invalidManifest,
         "latestVersion is missing"},
        {"no length", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"x","platform":"linux"})").withoutLength(),
         DesktopUpdateCheckStatus::updateAvailable, "Update available"},
        {"silent", ServedRoute::silence(), DesktopUpdateCheckStatus::networkError,
         "Network error: the server sent nothing for 0.3 s"},
        {"stalls in the body", ServedRoute::answer(200, R"({"latestVersion":"1.6.0","downloadUrl":"x","platform":"linux"})").stallingAfter(10),
         DesktopUpdateCheckStatus::networkError, "Network error: the server sent nothing for 0.3 s"},
        {"redirect off loopback", ServedRoute::redirect("http://10.255.255.1/updates/manifest"),
         DesktopUpdateCheckStatus::networkError,
         "Network error: redirect refused: plain http is refused for 10.255.255.1; updates need https"},
        {"redirect on loopback", ServedRoute::redirect("/same-version"), DesktopUpdateCheckStatus::upToDate,
         "Already up to date"},
    };
    for (const ServedCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        UpdateTestServer server;
        server.serve(QStringLiteral("/updates/manifest"), testCase.route);
        // The second route is the target of the loopback redirect case and answers with the
        // current version.
        server.serve(QStringLiteral("/same-version"),
                     ServedRoute::answer(200, R"({"latestVersion":"1.5.7+38","downloadUrl":"https://u/x","platform":"linux"})"));
        const auto service = serviceFor(server.url(QStringLiteral("/updates/manifest")));
        const DesktopUpdateCheckResult result = finish(service->checkForUpdate());
        EXPECT_EQ(app::toString(result.status), app::toString(testCase.status));
        EXPECT_TRUE(messageMatches(result.message, testCase.message)) << result.message.toStdString();
        EXPECT_EQ(result.currentVersion, QStringLiteral("1.5.7+38"));
        // value(0) yields an empty string when nothing arrived, so the check also fails when no
        // request was made at all.
        EXPECT_EQ(server.requests().value(0), QStringLiteral("GET /updates/manifest"));
    }
}

TEST_F(DesktopUpdateCheckTest, GivesTheManifestWithTheOutcomesThatCarryOne)
{
    UpdateTestServer server;
    // The manifest gives "version" rather than "latestVersion", and it still fills
    // manifest->latestVersion; 1.6 is newer than 1.5.7+38.
    server.serve(QStringLiteral("/m"), ServedRoute::answer(200, R"({"version":"1.6","downloadUrl":"https://u/VELMORANT-1.6.AppImage",
        "platform":"linux","sha256":"ab","notes":"Faster start"})"));
    const auto service = serviceFor(server.url(QStringLiteral("/m")));
    const DesktopUpdateCheckResult result = finish(service->checkForUpdate());
    ASSERT_EQ(result.status, DesktopUpdateCheckStatus::updateAvailable);
    ASSERT_TRUE(result.manifest.has_value());
    EXPECT_EQ(result.manifest->latestVersion, QStringLiteral("1.6"));
    EXPECT_EQ(result.manifest->notes, QStringLiteral("Faster start"));
}

TEST_F(DesktopUpdateCheckTest, FailsWithoutARequestWhenNoAddressOrAnUnsafeOneIsConfigured)
{
    struct Case {
        const char* address;
        DesktopUpdateCheckStatus status;
        const char* message;
    };
    // Empty or blank addresses give endpointMissing; plain http to an address off loopback and any
    // scheme other than http or https are refused before any request.
    const Case cases[] = {
        {"", DesktopUpdateCheckStatus::endpointMissing, "Missing endpoint URL from build-time config"},
        {"   ", DesktopUpdateCheckStatus::endpointMissing, "Missing endpoint URL from build-time config"},
        {"http://10.255.255.1/updates/manifest", DesktopUpdateCheckStatus::networkError,
         "Network error: plain http is refused for 10.255.255.1; updates need https"},
        {"ftp://127.0.0.1/updates/manifest", DesktopUpdateCheckStatus::networkError,
         "Network error: the address scheme \"ftp\" is refused; updates need https"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.address);
        const auto service = serviceFor(QString::fromUtf8(testCase.address));
        // Refusals answer without waiting for the network.
        const DesktopUpdateCheckResult result = finish(service->checkForUpdate(), 50);
        EXPECT_EQ(result.status, testCase.status);
        EXPECT_EQ(result.message, QString::fromUtf8(testCase.message));
    }
}

TEST_F(DesktopUpdateCheckTest, ReportsAClosedPortAsANetworkError)
{
    QTcpServer placeholder;
    // Listening and then closing yields a loopback port with no listener, so the connection is
    // refused.
    ASSERT_TRUE(placeholder.listen(QHostAddress::LocalHost));
    const quint16 port = placeholder.serverPort();
    placeholder.close();
    const auto service = serviceFor(QStringLiteral("http://127.0.0.1:%1/m").arg(port));
    const DesktopUpdateCheckResult result = finish(service->checkForUpdate());
    EXPECT_EQ(result.status, DesktopUpdateCheckStatus::networkError);
    EXPECT_EQ(result.message, QStringLiteral("Network error: Connection refused"));
}

// The real limit, measured once by hand (it costs 30 s):
// app_services_update_tests --gtest_also_run_disabled_tests --gtest_filter='*ThirtySeconds*'
TEST_F(DesktopUpdateCheckTest, DISABLED_SilentServerGivesANetworkErrorAfterThirtySeconds)
{
    UpdateTestServer server;
    server.serve(QStringLiteral("/m"), ServedRoute::silence());
    auto settings = settingsFor(server.url(QStringLiteral("/m")));
    // Replaces the fixture's short limit with the default from Settings.
    settings.timeoutMs = app::DesktopUpdateService::Settings().timeoutMs;
    app::DesktopUpdateService service(settings);
    QElapsedTimer clock;
    clock.start();
    const DesktopUpdateCheckResult result = finish(service.checkForUpdate(), 40000);
    const qint64 elapsedMs = clock.elapsed();
    EXPECT_EQ(result.status, DesktopUpdateCheckStatus::networkError);
    EXPECT_EQ(result.message, QStringLiteral("Network error: the server sent nothing for 30 s"));
    // The silence error must come after 30 s and within 2 s of it.
    EXPECT_GE(elapsedMs, 30000);
    EXPECT_LT(elapsedMs, 32000);
    std::printf("silent manifest server answered after %lld ms\n", static_cast<long long>(elapsedMs));
}

}  // namespace
}  // namespace vlm::test
