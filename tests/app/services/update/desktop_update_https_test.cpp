/*
 * Runs the update check and the download over TLS against a test server whose self-signed
 * certificate is made once for the whole suite. SetUp starts a TLS server that serves a build and
 * a JSON manifest naming that build's URL and digest. service() builds either a service that
 * trusts the test certificate or one that relies on the system's authorities. One test shows the
 * trusting service checking and downloading. The other shows the untrusting one failing both calls
 * at the handshake, so the server logs no request from it.
 */
#include "update_service_fixture.h"

#include "services/update/desktop_update_download_exception.h"
#include "support/finish_task.h"

#include <QFile>

namespace vlm::test {
namespace {

using app::DesktopUpdateCheckStatus;

// 1300 bytes (13 × 100) that the download must return unchanged.
const QByteArray kSignedBuild = QByteArray("signed build\n").repeated(100);

class DesktopUpdateHttpsTest : public UpdateServiceFixture {
protected:
    // Made once, before any test points TMPDIR at its own folder.
    static void SetUpTestSuite()
    {
        // A scratch folder that QTemporaryDir deletes when this function returns.
        const QTemporaryDir folder;
        _made = makeSelfSignedCertificate(folder.path());
    }

    void SetUp() override
    {
        // A failed certificate stops each test here with its message, rather than later with a TLS
        // error.
        ASSERT_TRUE(_made.error.isEmpty()) << _made.error.toStdString();
        // A new server for each test, so requests() holds only that test's requests.
        _server = std::make_unique<UpdateTestServer>(UpdateTestServer::Tls{_made.certificate, _made.key});
        _server->serve(QStringLiteral("/VELMORANT-1.6.0.AppImage"), ServedRoute::answer(200, kSignedBuild));
        // The manifest's URL and digest point at this same server and body, so a successful check
        // leads straight to a working download.
        const QString manifest = QStringLiteral(R"({"latestVersion":"1.6.0","platform":"linux","downloadUrl":"%1","sha256":"%2"})")
                                     .arg(_server->url(QStringLiteral("/VELMORANT-1.6.0.AppImage")), sha256Of(kSignedBuild));
        _server->serve(QStringLiteral("/manifest"), ServedRoute::answer(200, manifest.toUtf8()));
    }

    // A service that trusts the test's certificate, or only the system's authorities.
    std::unique_ptr<app::DesktopUpdateService> service(bool trustsTestCertificate)
    {
        auto settings = settingsFor(_server->url(QStringLiteral("/manifest")));
        // Without this, only the system's authorities are trusted, and they do not include a
        // self-signed certificate.
        if (trustsTestCertificate)
            settings.caCertificates = {_made.certificate};
        return std::make_unique<app::DesktopUpdateService>(settings);
    }

    // static inline, so every test shares the single certificate made in SetUpTestSuite.
    static inline SelfSignedCertificate _made;
    std::unique_ptr<UpdateTestServer> _server;
};

TEST_F(DesktopUpdateHttpsTest, ChecksAndDownloadsWhenTheCertificateIsTrusted)
{
    const auto trusting = service(true);
    const app::DesktopUpdateCheckResult result = finish(trusting->checkForUpdate());
    ASSERT_EQ(result.status, DesktopUpdateCheckStatus::updateAvailable) << result.message.toStdString();
    // A null progress callback: nothing is recorded during this download.
    const QString installer = finish(trusting->downloadInstaller(*result.manifest, nullptr));
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kSignedBuild);
    // Two requests, in order: the manifest first, then the installer.
    EXPECT_EQ(_server->requests(),
              (QStringList{QStringLiteral("GET /manifest"), QStringLiteral("GET /VELMORANT-1.6.0.AppImage")}));
}

TEST_F(DesktopUpdateHttpsTest, RefusesAnUntrustedCertificate)
{
    const auto trusting = service(true);
    // The trusting check supplies a valid manifest, so the untrusting download below fails only on
    // trust.
    const app::DesktopUpdateCheckResult trusted = finish(trusting->checkForUpdate());
    ASSERT_TRUE(trusted.manifest.has_value()) << trusted.message.toStdString();

    const auto untrusting = service(false);
    const app::DesktopUpdateCheckResult result = finish(untrusting->checkForUpdate());
    EXPECT_EQ(result.status, DesktopUpdateCheckStatus::networkError);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Network error: SSL handshake failed")))
        << result.message.toStdString();

    // failureOf turns the task's failure into its message. The download fails at the handshake,
    // before any HTTP request reaches the server.
    const QString error = finish(failureOf(untrusting->downloadInstaller(*trusted.manifest, nullptr)));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Download failed: SSL handshake failed"))) << error.toStdString();
    // Only the trusting service's manifest request got through.
    EXPECT_EQ(_server->requests(), QStringList{QStringLiteral("GET /manifest")});
    // The failed download leaves no files in the temporary folder.
    EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace vlm::test
