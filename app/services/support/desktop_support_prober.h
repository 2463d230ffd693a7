#pragma once

#include "desktop_support_check.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

namespace vlm::app {

// Probes this machine for the support check without blocking the UI thread: the ffmpeg
// program's listings (5 s at most), the Recordings folder on a worker, the host's audio
// devices through the audio channel, and the tray flags.
class DesktopSupportProber : public QObject {
    Q_OBJECT
public:
    using AudioStatusReply = std::function<void(std::optional<QString> outputBackend, bool hasCaptureDevice)>;

    struct Sources {
        QString executableDirectory;
        QString searchPath;
        QString recordingsFolder;
        std::function<bool()> trayAvailable;
        std::function<bool()> closeToTray;
        // Calls the reply once, on the UI thread.
        std::function<void(AudioStatusReply)> audioStatus;
        // Long enough for two listings on a loaded machine; the probe never blocks the window.
        int ffmpegTimeoutMs = 15000;
    };

    // This process's: the executable's folder, PATH, <Documents>/Recordings, the live tray
    // and window manager, and the audio bridge.
    static Sources systemSources();

    explicit DesktopSupportProber(Sources sources, QObject* parent = nullptr);
    ~DesktopSupportProber() override;

    void start();
    bool isFinished() const { return _pending == 0 && _started; }
    const DesktopSupportProbes& probes() const { return _probes; }

signals:
    void finished();

private:
    void _probeFfmpeg();
    void _runFfmpegListing(const QString& option, std::function<void(const QString&)> done);
    void _endFfmpeg(bool answered);
    void _probeRecordings();
    void _probeAudio();
    void _settle();

    Sources _sources;
    DesktopSupportProbes _probes;
    bool _started = false;
    int _pending = 0;
    bool _ffmpegDone = false;
    std::unique_ptr<QProcess> _ffmpeg;
    QTimer _ffmpegDeadline;
};

}  // namespace vlm::app
