/*
 * Proves that the update service refuses plain http to a server it can actually reach, and that it
 * sends that server nothing. The parent test builds a two-host network namespace rig and starts
 * Python's http.server in host 1. It confirms that an ordinary client in host 0 gets through, then
 * reruns this same binary inside host 0 with only the disabled child test enabled, passing the
 * server address in an environment variable. The child expects both the manifest check and the
 * installer download to fail with the refusal message. The parent then checks that the server log
 * shows neither request.
 */
#include "update_service_fixture.h"

#include "services/update/desktop_update_download_exception.h"
#include "support/finish_task.h"
#include "support/network_namespace_rig.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QProcess>

namespace vlm::test {
namespace {

// Carries "host:port" from the parent to the child process; the child asserts it is non-empty.
constexpr const char* kServerVariable = "VELMORANT_TEST_UPDATE_SERVER";

// Runs inside the rig's first host, where the server in the second host is reachable: the
// service must refuse plain http to it without sending anything.
TEST(DesktopUpdatePlainHttpChild, DISABLED_RefusesAReachableServer)
{
    const QString server = qEnvironmentVariable(kServerVariable);
    // An empty value means the child was started outside the parent; the DISABLED_ prefix keeps it
    // out of normal runs.
    ASSERT_FALSE(server.isEmpty());
    // section() keeps the text before the first colon, so for a server "H:8000" the refusal names
    // only the host H, without the port.
    const QString reason = QStringLiteral("plain http is refused for ") + server.section(QLatin1Char(':'), 0, 0) +
                           QStringLiteral("; updates need https");
    app::DesktopUpdateService::Settings settings;
    settings.manifestUrl = QStringLiteral("http://%1/updates/manifest").arg(server);
    settings.currentVersion = QStringLiteral("1.5.7+38");
    settings.profile = app::DesktopUpdatePlatformProfile::linuxProfile();
    app::DesktopUpdateService service(settings);

    // A refused check reports networkError, and its message is the refusal prefixed with "Network
    // error: ".
    const app::DesktopUpdateCheckResult result = finish(service.checkForUpdate());
    EXPECT_EQ(result.status, app::DesktopUpdateCheckStatus::networkError);
    EXPECT_EQ(result.message, QStringLiteral("Network error: ") + reason);

    app::DesktopUpdateManifest manifest;
    manifest.platform = QStringLiteral("linux");
    manifest.latestVersion = QStringLiteral("1.6.0");
    manifest.downloadUrl = QStringLiteral("http://%1/VELMORANT-1.6.0.AppImage").arg(server);
    // Sixty-four characters has the length of a hex SHA-256 digest, so the manifest is well formed
    // apart from its http download URL.
    manifest.sha256 = QString(64, QLatin1Char('a'));
    // failureOf catches the download exception and yields its message, which here is the same
    // refusal with a "Download failed: " prefix.
    EXPECT_EQ(finish(failureOf(service.downloadInstaller(manifest, nullptr))), QStringLiteral("Download failed: ") + reason);
}

TEST(DesktopUpdatePlainHttp, LeavesNoRequestOnAServerOffLoopback)
{
    // A non-empty reason means namespaces cannot be created here, so the test is skipped instead
    // of failed.
    if (const auto reason = NetworkNamespaceRig::unavailableReason())
        GTEST_SKIP() << "skipped, needs network namespaces: " << reason->toStdString();
    NetworkNamespaceRig rig({});
    ASSERT_TRUE(rig.error().isEmpty()) << rig.error().toStdString();
    const QString server = rig.address(1) + QStringLiteral(":8000");

    QProcess httpServer;
    // http.server writes its request log to stderr; merging the channels puts those lines into the
    // log collected below, and -u keeps them unbuffered.
    httpServer.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = rig.execPrefix(1);
    command << QStringLiteral("/usr/bin/python3") << QStringLiteral("-u") << QStringLiteral("-m")
            << QStringLiteral("http.server") << QStringLiteral("--bind") << rig.address(1) << QStringLiteral("8000");
    // The rig's exec prefix supplies the program to run, so its first element is taken off as the
    // program and the rest stay as arguments.
    httpServer.start(command.takeFirst(), command);
    ASSERT_TRUE(httpServer.waitForStarted(5000));
    QByteArray log;
    QObject::connect(&httpServer, &QProcess::readyRead, [&]() { log += httpServer.readAll(); });

    // The path works: a plain client in the first host reaches the server and is logged.
    QString probeOutput;
    // Retried for up to 10 s because the server may not be listening yet; an HTTPError, such as
    // the 404 for the missing path, is swallowed, so the script exits cleanly whenever the server
    // answered at all.
    const bool probed = waitUntil(
        [&]() {
            return rig.run(0,
                           QStringLiteral("/usr/bin/python3 -c \"import urllib.request, urllib.error\n"
                                          "try: urllib.request.urlopen('http://%1/reachable', timeout=2)\n"
                                          "except urllib.error.HTTPError: pass\"")
                               .arg(server),
                           &probeOutput);
        },
        10000);
    ASSERT_TRUE(probed) << probeOutput.toStdString();
    // Seeing the probe in the log shows the logging path works, which gives meaning to the absence
    // checks at the end.
    ASSERT_TRUE(waitUntil([&]() { return log.contains("GET /reachable"); }, 5000)) << log.toStdString();

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kServerVariable), server);
    // The offscreen platform lets the child start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    QStringList childCommand = rig.execPrefix(0);
    // Reruns this binary inside host 0, allowing disabled tests and filtering down to the single
    // child test.
    childCommand << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_also_run_disabled_tests")
                 << QStringLiteral("--gtest_filter=DesktopUpdatePlainHttpChild.DISABLED_RefusesAReachableServer");
    child.start(childCommand.takeFirst(), childCommand);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    // Gives the server's late log output time to arrive through readyRead before the log is
    // inspected.
    pumpEvents(300);
    // Neither the manifest path nor the installer name may appear in the log; either one would
    // mean a plain http request reached the server.
    EXPECT_FALSE(log.contains("/updates/manifest")) << log.toStdString();
    EXPECT_FALSE(log.contains("AppImage")) << log.toStdString();
    httpServer.kill();
    httpServer.waitForFinished(5000);
}

}  // namespace
}  // namespace vlm::test
