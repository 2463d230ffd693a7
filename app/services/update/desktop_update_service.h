#pragma once

#include "services/update/desktop_update_check_result.h"
#include "services/update/desktop_update_manifest.h"
#include "services/update/desktop_update_platform_profile.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace vlm::app {

class SerialWorker;

// Asks the configured manifest address whether a newer build is published, downloads and
// verifies its installer, and starts it. Only https leaves this computer (plain http only to
// loopback); the installer lands in a private folder and is kept only when its SHA-256 matches.
class DesktopUpdateService : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;
    static constexpr int kExitDelayMs = 600;
    // The name of the CMake option and of the environment variable that overrides it.
    static constexpr const char* kManifestUrlVariable = "VELMORANT_UPDATE_MANIFEST_URL";

    struct Settings {
        QString manifestUrl;
        QString currentVersion;
        DesktopUpdatePlatformProfile profile;
        // Limit for the manifest, the download's head and each gap in its body.
        int timeoutMs = kTimeoutMs;
        qint64 maxInstallerBytes = kMaxInstallerBytes;
        // Certificate authorities to trust; empty means the system's.
        QList<QSslCertificate> caCertificates;
        // Ends the application normally; QCoreApplication::exit unless a test replaces it.
        std::function<void(int)> exitApplication;

        // This build's: the address from the build (or the environment), "1.5.7+38", Linux.
        static Settings fromBuild();
    };

    explicit DesktopUpdateService(Settings settings, QObject* parent = nullptr);
    ~DesktopUpdateService() override;

    // The one service of the process, made on first use with the build's settings.
    static DesktopUpdateService& instance();

    const Settings& settings() const { return _settings; }

    // Never throws: every failure is a result.
    QCoro::Task<DesktopUpdateCheckResult> checkForUpdate();

    // The path of the verified installer inside a fresh private folder. onProgress gets
    // received/announced bytes, only when the server announced a length. Throws
    // DesktopUpdateDownloadException; on any failure, and for a verified file that this build
    // does not start, nothing of the download is left.
    QCoro::Task<QString> downloadInstaller(DesktopUpdateManifest manifest, std::function<void(double)> onProgress);

    // The bare file name the installer is saved under (this build's profile).
    static QString installerFileNameFor(const DesktopUpdateManifest& manifest);
    static QString installerFileNameFor(const DesktopUpdateManifest& manifest,
                                        const DesktopUpdatePlatformProfile& profile);

    // Whether launchInstallerAndExit would start this downloaded file.
    bool canLaunchInstaller(const QString& file) const;

    // The hand-over's last step, after recordings and channels stopped and saves were flushed:
    // makes the file executable for its owner only, starts it detached in its own folder, waits
    // 600 ms and quits the application normally with exit code 0. Throws
    // DesktopUpdateDownloadException when the file is not an installer this build starts or
    // cannot be started.
    QCoro::Task<void> launchInstallerAndExit(QString file);

    // The message for a verified file that this build does not start.
    static QString notLaunchableMessage();

    // The check's judgement of a received manifest body (everything after the request).
    static DesktopUpdateCheckResult judgeManifest(const QByteArray& body, const QString& currentVersion,
                                                  const DesktopUpdatePlatformProfile& profile);

private:
    Settings _settings;
    QNetworkAccessManager* _network;
    // Writes and hashes downloads off the UI thread.
    std::unique_ptr<SerialWorker> _writer;
};

}  // namespace vlm::app
