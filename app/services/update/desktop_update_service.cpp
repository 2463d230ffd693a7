/*
 * Checks for updates and downloads, verifies and starts the installer. checkForUpdate fetches the
 * manifest under a size cap and passes the body to judgeManifest, which parses it, filters by
 * platform and compares versions. downloadInstaller streams the installer into an InstallerFile
 * through a SerialWorker, pausing the network when writes fall behind, then verifies it against
 * the manifest's sha256 on that same worker. launchInstallerAndExit starts a verified file and
 * quits; the profile decides which files may start.
 */
#include "services/update/desktop_update_service.h"

#include "services/update/desktop_update_download_exception.h"
#include "services/update/installer_file.h"
#include "services/update/serial_worker.h"
#include "services/update/update_http_request.h"
#include "services/update/version.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vlm::app {

namespace {

constexpr int kMaxFileNameLength = 100;
// What the network may hold unread for one request, and how much of the installer may wait
// for the writer: past that the download pauses, so memory stays flat however fast the
// server sends.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
// The body pauses above 8 MiB unwritten and resumes only once that falls to 4 MiB. The gap keeps
// it from switching between paused and running on every chunk.
constexpr qint64 kMaxUnwrittenBytes = 8 * 1024 * 1024;

using Ending = UpdateHttpOutcome::Ending;

DesktopUpdateCheckResult resultOf(DesktopUpdateCheckStatus status, const QString& currentVersion,
                                  const QString& message,
                                  std::optional<DesktopUpdateManifest> manifest = std::nullopt)
{
    // Builds a result with the fields in declaration order; manifest stays empty for failures that
    // have no parsed manifest.
    return DesktopUpdateCheckResult{status, std::move(manifest), currentVersion, message};
}

// A name that stays inside the folder it is saved to and is not hidden there.
bool isBareFileName(const QString& name)
{
    // Refuses empty names, names over 100 characters and names with a leading dot, which also
    // rules out "." and "..". The loop then refuses both separators and control characters, so
    // "../x" or "a\b.AppImage" never pass.
    if (name.isEmpty() || name.size() > kMaxFileNameLength || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar character : name) {
        if (character == QLatin1Char('/') || character == QLatin1Char('\\')
            || character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString limitText(qint64 bytes)
{
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

DesktopUpdateService::DesktopUpdateService(Settings settings, QObject* parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _network(new QNetworkAccessManager(this))
    , _writer(std::make_unique<SerialWorker>())
{
    // An empty exitApplication is replaced by one that calls QCoreApplication::exit, so
    // launchInstallerAndExit can always call it.
    if (!_settings.exitApplication)
        _settings.exitApplication = [](int code) { QCoreApplication::exit(code); };
}

DesktopUpdateService::~DesktopUpdateService() = default;

DesktopUpdateService& DesktopUpdateService::instance()
{
    // Owned by the application object, so its network client goes before the application does.
    static DesktopUpdateService* const service =
        new DesktopUpdateService(Settings::fromBuild(), QCoreApplication::instance());
    return *service;
}

QCoro::Task<DesktopUpdateCheckResult> DesktopUpdateService::checkForUpdate()
{
    const QString currentVersion = _settings.currentVersion.trimmed();
    // Both values are trimmed, so an address made only of spaces counts as missing.
    const QString address = _settings.manifestUrl.trimmed();
    if (address.isEmpty())
        co_return resultOf(DesktopUpdateCheckStatus::endpointMissing, currentVersion,
                           QStringLiteral("Missing endpoint URL from build-time config"));

    // Anything longer is refused unread, at its announced length or at the chunk that passes it.
    bool isTooLarge = false;
    QByteArray body;
    const UpdateHttpRequest::HeadHandler withinLimit = [&isTooLarge](const UpdateHttpOutcome& head) {
        // Only a declared length over the limit is refused here; a response without Content-Length
        // is caught chunk by chunk in collect.
        isTooLarge = head.contentLength && *head.contentLength > kMaxManifestBytes;
        return isTooLarge ? std::optional<QString>(QStringLiteral("too large")) : std::nullopt;
    };
    const UpdateHttpRequest::ChunkHandler collect = [&body, &isTooLarge](const QByteArray& chunk) {
        // The sum includes the bytes already kept. With a limit of L, a body of L bytes is
        // accepted whole, and the chunk that would reach L + 1 is refused without being appended.
        isTooLarge = body.size() + chunk.size() > kMaxManifestBytes;
        if (isTooLarge)
            return std::optional<QString>(QStringLiteral("too large"));
        body.append(chunk);
        return std::optional<QString>();
    };
    const QUrl url(address);
    // The read buffer is one byte past the manifest limit, enough for any accepted body plus the
    // byte that exceeds it.
    UpdateHttpRequest request(*_network, _settings.timeoutMs, _settings.caCertificates, kMaxManifestBytes + 1);
    const UpdateHttpOutcome outcome = co_await request.get(url, withinLimit, collect);
    // Checked before the ending, so a refusal by either handler is reported as an invalid manifest
    // whatever ending the refusal produced.
    if (isTooLarge)
        co_return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion,
                           QStringLiteral("Manifest is larger than 64 KiB"));
    if (outcome.ending == Ending::httpStatus)
        co_return resultOf(DesktopUpdateCheckStatus::networkError, currentVersion,
                           QStringLiteral("Server returned %1").arg(outcome.status));
    if (outcome.ending != Ending::completed)
        co_return resultOf(DesktopUpdateCheckStatus::networkError, currentVersion,
                           QStringLiteral("Network error: ") + outcome.error);
    co_return judgeManifest(body, currentVersion, _settings.profile);
}

DesktopUpdateCheckResult DesktopUpdateService::judgeManifest(const QByteArray& body, const QString& currentVersion,
                                                             const DesktopUpdatePlatformProfile& profile)
{
    // Parses without exceptions; bad JSON yields a discarded value rather than a throw.
    const nlohmann::json json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded())
        return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion,
                        QStringLiteral("Manifest is not valid JSON"));
    if (!json.is_object())
        return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion,
                        QStringLiteral("Manifest is not JSON object"));
    DesktopUpdateManifest manifest;
    try {
        manifest = DesktopUpdateManifest::fromJson(json);
    } catch (const DesktopUpdateManifestFormatError& error) {
        // Format errors become invalidManifest. Any other exception, including
        // DesktopUpdateManifestTypeError, is reported as networkError.
        return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion, QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        return resultOf(DesktopUpdateCheckStatus::networkError, currentVersion, QString::fromUtf8(error.what()));
    }
    // A manifest for another platform comes back as noManifest with the manifest attached, before
    // any version is parsed.
    if (!profile.acceptsPlatform(manifest.platform))
        return resultOf(DesktopUpdateCheckStatus::noManifest, currentVersion, profile.platformMismatchMessage(),
                        manifest);
    const std::optional<Version> current = Version::fromString(currentVersion);
    if (!current)
        return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion,
                        QStringLiteral("Current version format is invalid"));
    const std::optional<Version> latest = Version::fromString(manifest.latestVersion);
    if (!latest)
        return resultOf(DesktopUpdateCheckStatus::invalidManifest, currentVersion,
                        QStringLiteral("Manifest version format is invalid"));
    // Only a strictly newer manifest version counts as an update; an equal or older one reports
    // upToDate, still with the manifest.
    if (*latest > *current)
        return resultOf(DesktopUpdateCheckStatus::updateAvailable, currentVersion, QStringLiteral("Update available"),
                        manifest);
    return resultOf(DesktopUpdateCheckStatus::upToDate, currentVersion, QStringLiteral("Already up to date"), manifest);
}

QCoro::Task<QString> DesktopUpdateService::downloadInstaller(DesktopUpdateManifest manifest,
                                                             std::function<void(double)> onProgress)
{
    const QString address = manifest.downloadUrl.trimmed();
    const QUrl url(address, QUrl::StrictMode);
    // StrictMode parsing plus a required scheme refuses relative or malformed addresses before
    // anything is requested.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        throw DesktopUpdateDownloadException(QStringLiteral("Invalid download URL"));
    // Trimmed and lower-cased, so case and surrounding spaces in the manifest's sha256 do not
    // matter.
    const QString expectedDigest = manifest.sha256.value_or(QString()).trimmed().toLower();
    // The digest is what makes the download safe to start: without one, nothing is fetched.
    if (expectedDigest.isEmpty())
        throw DesktopUpdateDownloadException(
            QStringLiteral("The update has no SHA-256 checksum, so it cannot be verified and was not downloaded"));

    const QString fileName = installerFileNameFor(manifest, _settings.profile);
    const qint64 limit = _settings.maxInstallerBytes;
    std::shared_ptr<InstallerFile> installer;
    qint64 received = 0;
    // Handed to the writer and not yet written.
    qint64 unwritten = 0;
    std::optional<qint64> announced;
    UpdateHttpRequest request(*_network, _settings.timeoutMs, _settings.caCertificates, kReadBufferBytes);
    // The file is created only once the head passes the size check, so an oversized announcement
    // leaves nothing on disk. announced keeps the length for progress.
    UpdateHttpRequest::HeadHandler onHead = [&](const UpdateHttpOutcome& head) -> std::optional<QString> {
        if (head.contentLength && *head.contentLength > limit)
            return QStringLiteral("the installer's announced size of %1 is above the limit of %2")
                .arg(limitText(*head.contentLength), limitText(limit));
        announced = head.contentLength;
        QString error;
        installer = InstallerFile::create(fileName, &error);
        return installer ? std::nullopt : std::optional<QString>(error);
    };
    UpdateHttpRequest::ChunkHandler onChunk = [&](const QByteArray& chunk) -> std::optional<QString> {
        // A write failure on the worker is noticed at the next chunk and ends the request with the
        // installer's own error.
        if (installer->hasFailed())
            return installer->error();
        // received counts every accepted byte, so a server that announced no length, or a false
        // one, is still cut off at the limit.
        if (received + chunk.size() > limit)
            return QStringLiteral("the installer is larger than the limit of ") + limitText(limit);
        received += chunk.size();
        unwritten += chunk.size();
        // The request and the count outlive every write: this download awaits the writer's
        // last job before it ends.
        _writer->post([installer, chunk, &request, &unwritten]() {
            installer->append(chunk);
            QMetaObject::invokeMethod(
                &request,
                [&request, &unwritten, written = chunk.size()]() {
                    // Runs queued on the request's thread after each write; the body resumes once
                    // the backlog drops to half the pause threshold.
                    unwritten -= written;
                    if (unwritten <= kMaxUnwrittenBytes / 2)
                        request.resumeBody();
                },
                Qt::QueuedConnection);
        });
        // Example: with 64 KiB chunks, the 129th unwritten chunk takes the backlog past 8 MiB and
        // pauses the body. Writes then bring it down to 4 MiB and it resumes.
        if (unwritten > kMaxUnwrittenBytes)
            request.pauseBody();
        // Progress is the fraction of the announced length, so 3 MiB of 12 MiB gives 0.25. With no
        // length or a zero length, no progress is reported.
        if (announced && *announced > 0 && onProgress)
            onProgress(double(received) / double(*announced));
        return std::nullopt;
    };
    const UpdateHttpOutcome outcome = co_await request.get(url, onHead, onChunk);

    const auto discard = [this, &installer]() {
        // Discarding runs as a writer job, so it comes after every queued append for this
        // installer.
        return _writer->run([installer]() {
            installer->discard();
            return true;
        });
    };
    if (outcome.ending != Ending::completed) {
        // The folder is gone before the failure is reported.
        if (installer) {
            const QFuture<bool> discarding = discard();
            co_await discarding;
        }
        switch (outcome.ending) {
        case Ending::httpStatus:
            throw DesktopUpdateDownloadException(QStringLiteral("Download failed (HTTP %1)").arg(outcome.status));
        case Ending::failedInBody:
            throw DesktopUpdateDownloadException(QStringLiteral("Download interrupted: ") + outcome.error);
        default:
            throw DesktopUpdateDownloadException(QStringLiteral("Download failed: ") + outcome.error);
        }
    }
    const QFuture<InstallerFile::Verdict> verifying =
        _writer->run([installer, expectedDigest]() { return installer->verify(expectedDigest); });
    const InstallerFile::Verdict verdict = co_await verifying;
    switch (verdict) {
    case InstallerFile::Verdict::verified:
        // Returns a verified file only if the profile starts installers and its name carries the
        // suffix. On Linux, a fallback name without ".AppImage" falls through to the discard
        // below.
        if (canLaunchInstaller(installer->path()))
            co_return installer->path();
        break;
    case InstallerFile::Verdict::writeFailed:
        throw DesktopUpdateDownloadException(QStringLiteral("Download interrupted: ") + installer->error());
    case InstallerFile::Verdict::mismatch:
        throw DesktopUpdateDownloadException(QStringLiteral("Downloaded file failed verification (checksum mismatch)"));
    }
    // Verified, but not a file this build starts: nothing of it stays.
    const QFuture<bool> discarding = discard();
    co_await discarding;
    throw DesktopUpdateDownloadException(notLaunchableMessage());
}

QString DesktopUpdateService::installerFileNameFor(const DesktopUpdateManifest& manifest)
{
    // This overload always uses the Linux profile, whatever profile the settings hold.
    return installerFileNameFor(manifest, DesktopUpdatePlatformProfile::linuxProfile());
}

QString DesktopUpdateService::installerFileNameFor(const DesktopUpdateManifest& manifest,
                                                   const DesktopUpdatePlatformProfile& profile)
{
    const QUrl url(manifest.downloadUrl.trimmed(), QUrl::StrictMode);
    if (url.isValid()) {
        // Segments are split before decoding, so an encoded "/" stays inside its segment and
        // the bare-name rule refuses it.
        const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Segments are tried from the last one back, so for a path
        // "/builds/studio.AppImage/download" the final segment fails the suffix test and
        // "studio.AppImage" is chosen.
        for (auto segment = segments.crbegin(); segment != segments.crend(); ++segment) {
            const QString name = QUrl::fromPercentEncoding(segment->toUtf8());
            if (profile.hasInstallerSuffix(name) && isBareFileName(name))
                return name;
        }
    }
    // Build metadata after '+' is dropped, so latestVersion "1.2.3+45" contributes "1.2.3". On
    // Linux nothing follows it, since fallbackSuffix is empty; on Windows ".exe" does.
    const QString core = manifest.latestVersion.section(QLatin1Char('+'), 0, 0);
    const QString name = QStringLiteral("VELMORANT-Setup-") + core + profile.fallbackSuffix;
    // A version that breaks the bare-name rule, such as one with a '/' or one pushing the name
    // past 100 characters, leaves only the fixed prefix.
    return isBareFileName(name) ? name : QStringLiteral("VELMORANT-Setup");
}

bool DesktopUpdateService::canLaunchInstaller(const QString& file) const
{
    // Checks only the profile's flag and the file's name; with the Windows profile this is always
    // false.
    return _settings.profile.startsInstaller && _settings.profile.hasInstallerSuffix(QFileInfo(file).fileName());
}

QString DesktopUpdateService::notLaunchableMessage()
{
    return QStringLiteral("The update was downloaded and verified, but only AppImage files start automatically.");
}

QCoro::Task<void> DesktopUpdateService::launchInstallerAndExit(QString file)
{
    if (!canLaunchInstaller(file))
        throw DesktopUpdateDownloadException(notLaunchableMessage());
    // Sets the mode to owner read, write and execute only, replacing any other permission bits.
    if (!QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw DesktopUpdateDownloadException(QStringLiteral("Could not make the installer executable: ") + file);
    QProcess process;
    process.setProgram(file);
    // Started detached, from the installer's own folder, so it keeps running after the studio
    // quits.
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    if (!process.startDetached())
        throw DesktopUpdateDownloadException(QStringLiteral("Could not start the installer: ") + process.errorString());
    // Waits kExitDelayMs before exiting. A failure to start throws before this point and leaves
    // the studio running.
    co_await QCoro::sleepFor(std::chrono::milliseconds(kExitDelayMs));
    _settings.exitApplication(0);
}

}  // namespace vlm::app
