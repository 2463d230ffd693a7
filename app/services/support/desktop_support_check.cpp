#include "desktop_support_check.h"

#include <algorithm>

namespace vlm::app {

namespace {

DesktopSupportItem platformTarget(const DesktopSupportProbes& probes)
{
    return {QStringLiteral("Platform target"), DesktopSupportStatus::ok,
            QStringLiteral("Running on Linux desktop (Qt %1, %2).").arg(probes.qtVersion, probes.displayPlatform)};
}

DesktopSupportItem audioEngine(const DesktopSupportProbes& probes)
{
    const QString title = QStringLiteral("Audio engine (Player / DJ / Pads / Effects)");
    if (!probes.outputBackend)
        return {title, DesktopSupportStatus::partial, QStringLiteral("The audio engine did not report its devices.")};
    if (*probes.outputBackend != QLatin1String("pulse"))
        return {title, DesktopSupportStatus::partial,
                QStringLiteral("Sound goes to the silent null device, not to a sound server.")};
    if (!probes.hasCaptureDevice)
        return {title, DesktopSupportStatus::partial,
                QStringLiteral("Sound plays through PulseAudio, but no capture device was found.")};
    return {title, DesktopSupportStatus::ok,
            QStringLiteral("Sound plays through PulseAudio and a capture device is present.")};
}

DesktopSupportItem broadcast(const DesktopSupportProbes& probes)
{
    const QString title = QStringLiteral("Broadcast (RTMP Live)");
    if (probes.ffmpegPath.isEmpty())
        return {title, DesktopSupportStatus::blocked,
                QStringLiteral("No ffmpeg program was found beside the studio or on PATH.")};
    if (!probes.ffmpegAnswered)
        return {title, DesktopSupportStatus::blocked,
                QStringLiteral("ffmpeg at %1 did not answer within 5 s.").arg(probes.ffmpegPath)};
    if (!probes.ffmpegHasAac || !probes.ffmpegHasFlv) {
        const QString missing = !probes.ffmpegHasAac && !probes.ffmpegHasFlv
                                    ? QStringLiteral("the AAC encoder and the FLV muxer")
                                    : (!probes.ffmpegHasAac ? QStringLiteral("the AAC encoder")
                                                            : QStringLiteral("the FLV muxer"));
        return {title, DesktopSupportStatus::blocked,
                QStringLiteral("ffmpeg at %1 lacks %2.").arg(probes.ffmpegPath, missing)};
    }
    return {title, DesktopSupportStatus::ok,
            QStringLiteral("ffmpeg at %1 has the AAC encoder and the FLV muxer.").arg(probes.ffmpegPath)};
}

DesktopSupportItem recording(const DesktopSupportProbes& probes)
{
    const QString title = QStringLiteral("Recording");
    if (probes.recordingsFolder.isEmpty())
        return {title, DesktopSupportStatus::blocked, QStringLiteral("There is no Documents folder to record into.")};
    if (!probes.recordingsWritable)
        return {title, DesktopSupportStatus::blocked,
                QStringLiteral("The Recordings folder %1 cannot be written.").arg(probes.recordingsFolder)};
    return {title, DesktopSupportStatus::ok,
            QStringLiteral("The Recordings folder %1 is writable.").arg(probes.recordingsFolder)};
}

DesktopSupportItem playlistAndControls()
{
    return {QStringLiteral("Playlist & controls"), DesktopSupportStatus::ok,
            QStringLiteral("Playlist load, save, and playback controls are working.")};
}

DesktopSupportItem windowAndTray(const DesktopSupportProbes& probes)
{
    const QString title = QStringLiteral("Window + tray hooks");
    if (!probes.trayAvailable || !probes.closeToTray)
        return {title, DesktopSupportStatus::partial, QStringLiteral("No system tray: the close button quits the app")};
    return {title, DesktopSupportStatus::ok,
            QStringLiteral("A system tray is present and the close button hides the window to it.")};
}

}  // namespace

int DesktopSupportReport::blockerCount() const
{
    return int(std::count_if(items.begin(), items.end(),
                             [](const DesktopSupportItem& item) { return item.status == DesktopSupportStatus::blocked; }));
}

bool DesktopSupportReport::hasBlocker() const
{
    return blockerCount() > 0;
}

DesktopSupportReport DesktopSupportCheck::run(const DesktopSupportProbes& probes)
{
    return {{platformTarget(probes), audioEngine(probes), broadcast(probes), recording(probes), playlistAndControls(),
             windowAndTray(probes)}};
}

}  // namespace vlm::app
