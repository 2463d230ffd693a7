/*
 * Gathers the facts that DesktopSupportCheck judges, taking them from injectable Sources. start
 * fills in the probes that answer at once, sets _pending to 3, and launches three probes that may
 * finish later: the ffmpeg listings, a write test of the recordings folder on a pool thread, and
 * the audio bridge query. Each probe calls _settle when it ends, and finished is emitted when the
 * count reaches zero. Results that arrive after the prober is destroyed are dropped through
 * QPointer guards.
 */
#include "desktop_support_prober.h"

#include "ffmpeg_capabilities.h"
#include "platform/audio_bridge.h"
#include "platform/desktop/desktop_tray_service.h"
#include "platform/desktop/desktop_window_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

namespace vlm::app {

namespace {

// Whether a file can be made in `folder`, making the folder first when it is missing.
bool isWritableFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, and the isDir test rejects a path that
    // names a file.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return false;
    // The random temporary file is removed when probe goes out of scope, so the check leaves
    // nothing behind.
    QTemporaryFile probe(folder + QStringLiteral("/.velmorant-write-check-XXXXXX"));
    return probe.open();
}

QCoro::Task<void> askAudioBridge(DesktopSupportProber::AudioStatusReply reply)
{
    // A failed query reports no backend and no capture device, which the check shows as not
    // reported.
    const auto status = co_await AudioBridge::instance().deviceStatus();
    if (status)
        reply(status->outputBackend, status->hasCaptureDevice);
    else
        reply(std::nullopt, false);
}

}  // namespace

DesktopSupportProber::Sources DesktopSupportProber::systemSources()
{
    Sources sources;
    sources.executableDirectory = QCoreApplication::applicationDirPath();
    sources.searchPath = QString::fromLocal8Bit(qgetenv("PATH"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents location the folder stays empty; _probeRecordings then settles at once,
    // and the check reports the item as blocked.
    sources.recordingsFolder = documents.isEmpty() ? QString() : documents + QStringLiteral("/Recordings");
    sources.trayAvailable = [] {
        const DesktopTrayService* tray = DesktopTrayService::instance();
        // The tray counts only when the system has one and the tray service exists and is ready.
        return QSystemTrayIcon::isSystemTrayAvailable() && tray && tray->isReady();
    };
    sources.closeToTray = [] {
        const DesktopWindowManager* manager = DesktopWindowManager::instance();
        return manager && manager->isCloseToTray();
    };
    sources.audioStatus = [](AudioStatusReply reply) { askAudioBridge(std::move(reply)); };
    return sources;
}

DesktopSupportProber::DesktopSupportProber(Sources sources, QObject* parent)
    : QObject(parent), _sources(std::move(sources))
{
    _ffmpegDeadline.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, giving up on a slow ffmpeg before its five seconds.
    _ffmpegDeadline.setTimerType(Qt::PreciseTimer);
    connect(&_ffmpegDeadline, &QTimer::timeout, this, [this] { _endFfmpeg(false); });
}

DesktopSupportProber::~DesktopSupportProber()
{
    // A listing that is still running is killed and waited for at most one second; its signals are
    // detached first, so no handler runs on a prober being destroyed.
    if (_ffmpeg) {
        _ffmpeg->disconnect(this);
        _ffmpeg->kill();
        _ffmpeg->waitForFinished(1000);
    }
}

void DesktopSupportProber::start()
{
    // Later calls return at once, so _pending is never reset while probes are running.
    if (_started)
        return;
    _started = true;
    _probes.qtVersion = QString::fromLatin1(qVersion());
    _probes.displayPlatform = QGuiApplication::platformName();
    // A missing callback counts as false.
    _probes.trayAvailable = _sources.trayAvailable && _sources.trayAvailable();
    _probes.closeToTray = _sources.closeToTray && _sources.closeToTray();
    // The count is set before any probe starts, since a probe may settle at once; e.g. with no
    // ffmpeg and no recordings folder, two settles happen inside start and 1 remains until the
    // audio reply.
    _pending = 3;
    _probeFfmpeg();
    _probeRecordings();
    _probeAudio();
}

void DesktopSupportProber::_probeFfmpeg()
{
    _probes.ffmpegPath = FfmpegCapabilities::locate(_sources.executableDirectory, _sources.searchPath);
    // When nothing is found, no process starts and ffmpegAnswered stays false.
    if (_probes.ffmpegPath.isEmpty()) {
        _ffmpegDone = true;
        _settle();
        return;
    }
    // One deadline covers both listings; when it fires, _endFfmpeg(false) kills whichever process
    // is running.
    _ffmpegDeadline.start(_sources.ffmpegTimeoutMs);
    // The muxer listing starts only once the encoder listing has finished, so at most one process
    // runs at a time.
    _runFfmpegListing(QStringLiteral("-encoders"), [this](const QString& encoders) {
        _probes.ffmpegHasAac = FfmpegCapabilities::listsAacEncoder(encoders);
        _runFfmpegListing(QStringLiteral("-muxers"), [this](const QString& muxers) {
            _probes.ffmpegHasFlv = FfmpegCapabilities::listsFlvMuxer(muxers);
            _endFfmpeg(true);
        });
    });
}

void DesktopSupportProber::_runFfmpegListing(const QString& option, std::function<void(const QString&)> done)
{
    _ffmpeg = std::make_unique<QProcess>();
    _ffmpeg->setProcessChannelMode(QProcess::SeparateChannels);
    // With a null stdin, ffmpeg cannot wait for input.
    _ffmpeg->setStandardInputFile(QProcess::nullDevice());
    QProcess* process = _ffmpeg.get();
    // A finish with any exit code counts as an answer; only the listing text decides AAC and FLV.
    connect(process, &QProcess::finished, this, [this, process, done = std::move(done)] {
        const QString listing = QString::fromLocal8Bit(process->readAllStandardOutput());
        // Deleted later: this runs inside the process's own signal.
        _ffmpeg.release()->deleteLater();
        done(listing);
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start ends the probe here; other errors are left to finished or to the
        // deadline.
        if (error == QProcess::FailedToStart)
            _endFfmpeg(false);
    });
    process->start(_probes.ffmpegPath, {QStringLiteral("-hide_banner"), option});
}

void DesktopSupportProber::_endFfmpeg(bool answered)
{
    // The deadline and the last listing can both arrive; only the first of them settles.
    if (_ffmpegDone)
        return;
    _ffmpegDone = true;
    _ffmpegDeadline.stop();
    _probes.ffmpegAnswered = answered;
    if (_ffmpeg) {
        _ffmpeg->disconnect(this);
        _ffmpeg->kill();
        QProcess* process = _ffmpeg.release();
        // Reaped once it is gone, never waited for here.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    }
    _settle();
}

void DesktopSupportProber::_probeRecordings()
{
    _probes.recordingsFolder = _sources.recordingsFolder;
    if (_probes.recordingsFolder.isEmpty()) {
        _settle();
        return;
    }
    QPointer<DesktopSupportProber> guard(this);
    const QString folder = _probes.recordingsFolder;
    // The folder test touches the disk on a pool thread, and its result is posted back to the
    // application object's thread.
    QThreadPool::globalInstance()->start([guard, folder]() mutable {
        const bool writable = isWritableFolder(folder);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard = std::move(guard), writable] {
                // The guard is null once the prober is destroyed, and the result is then dropped.
                if (!guard)
                    return;
                guard->_probes.recordingsWritable = writable;
                guard->_settle();
            },
            Qt::QueuedConnection);
    });
}

void DesktopSupportProber::_probeAudio()
{
    if (!_sources.audioStatus) {
        _settle();
        return;
    }
    QPointer<DesktopSupportProber> guard(this);
    // The reply may come later, so the same guard drops it if the prober is gone.
    _sources.audioStatus([guard](std::optional<QString> outputBackend, bool hasCaptureDevice) {
        if (!guard)
            return;
        guard->_probes.outputBackend = std::move(outputBackend);
        guard->_probes.hasCaptureDevice = hasCaptureDevice;
        guard->_settle();
    });
}

void DesktopSupportProber::_settle()
{
    // finished is emitted when the third settle brings the count to zero.
    if (--_pending == 0)
        emit finished();
}

}  // namespace vlm::app
