#include "update_service_fixture.h"

#include "services/update/desktop_update_download_exception.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QFile>
#include <QFileInfo>

namespace vlm::test {
namespace {


// Logs how it was started: its path, its mode and its working folder.
const QByteArray kLoggingInstaller =
    "#!/bin/sh\nprintf '%s %s %s\\n' \"$0\" \"$(stat -c %a \"$0\")\" \"$(pwd)\" > \"$VELMORANT_INSTALLER_LOG\"\n";

class DesktopUpdateLaunchTest : public UpdateServiceFixture {
protected:
    // Downloads the served file under the given name through a service that records its exit.
    QString downloaded(app::DesktopUpdateService& service, const QString& name)
    {
        _server.serve(QLatin1Char('/') + name, ServedRoute::answer(200, kLoggingInstaller));
        app::DesktopUpdateManifest manifest;
        manifest.platform = QStringLiteral("linux");
        manifest.latestVersion = QStringLiteral("1.6.0");
        manifest.downloadUrl = _server.url(QLatin1Char('/') + name);
        manifest.sha256 = sha256Of(kLoggingInstaller);
        return finish(service.downloadInstaller(manifest, nullptr));
    }

    UpdateTestServer _server;
};

TEST_F(DesktopUpdateLaunchTest, StartsTheVerifiedAppImageFromItsFolderAndQuitsWithCodeZero)
{
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("installer.log"));
    ScopedEnvironment logVariable("VELMORANT_INSTALLER_LOG", log.toUtf8());
    std::vector<int> exitCodes;
    auto settings = settingsFor(QString());
    settings.exitApplication = [&exitCodes](int code) { exitCodes.push_back(code); };
    app::DesktopUpdateService service(settings);

    const QString installer = downloaded(service, QStringLiteral("VELMORANT-1.6.0.AppImage"));
    ASSERT_TRUE(service.canLaunchInstaller(installer));
    QCoro::Task<void> launch = service.launchInstallerAndExit(installer);
    // The installer runs during the pause; the application is told to quit only after it.
    ASSERT_TRUE(waitUntil([&log]() { return QFileInfo(log).size() > 0; }, 5000));
    finish(launch, 3000);
    EXPECT_EQ(exitCodes, std::vector<int>{0});

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString folder = QFileInfo(installer).absolutePath();
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), installer + QStringLiteral(" 700 ") + folder);
    // The installer's folder is left for it.
    EXPECT_TRUE(QFileInfo::exists(installer));
}

TEST_F(DesktopUpdateLaunchTest, RunsNothingButAnAppImageAndKeepsNothingElse)
{
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("installer.log"));
    ScopedEnvironment logVariable("VELMORANT_INSTALLER_LOG", log.toUtf8());
    const auto service = serviceFor(QString());
    const QString notLaunchable =
        QStringLiteral("The update was downloaded and verified, but only AppImage files start automatically.");

    // Verified, then removed at once: the user fetches it with "Open download" instead.
    _server.serve(QStringLiteral("/VELMORANT-1.6.0.tar.gz"), ServedRoute::answer(200, kLoggingInstaller));
    app::DesktopUpdateManifest manifest;
    manifest.platform = QStringLiteral("linux");
    manifest.latestVersion = QStringLiteral("1.6.0");
    manifest.downloadUrl = _server.url(QStringLiteral("/VELMORANT-1.6.0.tar.gz"));
    manifest.sha256 = sha256Of(kLoggingInstaller);
    // The log's own folder is there already.
    const QStringList before = temporaryEntries();
    EXPECT_EQ(finish(failureOf(service->downloadInstaller(manifest, nullptr))), notLaunchable);
    EXPECT_EQ(_server.requests(), QStringList{QStringLiteral("GET /VELMORANT-1.6.0.tar.gz")});
    EXPECT_EQ(temporaryEntries(), before);

    // A file of another name put in its place is not started either.
    const QString archive = temporaryPath() + QStringLiteral("/VELMORANT-Setup-1.6.0");
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kLoggingInstaller);
    file.close();
    EXPECT_FALSE(service->canLaunchInstaller(archive));
    EXPECT_EQ(finish(failureOf(service->launchInstallerAndExit(archive))), notLaunchable);
    EXPECT_FALSE(QFileInfo(archive).isExecutable());
    pumpEvents(200);
    EXPECT_FALSE(QFileInfo::exists(log));
}

}  // namespace
}  // namespace vlm::test
