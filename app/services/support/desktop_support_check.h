#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

enum class DesktopSupportStatus { ok, partial, blocked };

struct DesktopSupportItem {
    QString title;
    DesktopSupportStatus status = DesktopSupportStatus::ok;
    QString detail;

    bool operator==(const DesktopSupportItem&) const = default;
};

struct DesktopSupportReport {
    std::vector<DesktopSupportItem> items;

    int blockerCount() const;
    bool hasBlocker() const;
    // Items that work only in part; the summary names them when nothing is blocked.
    int partialCount() const;
};

// What the probes of this machine found.
struct DesktopSupportProbes {
    QString qtVersion;
    QString displayPlatform;
    // "pulse", "null" or "none" (the output device did not open); nothing when the host did
    // not answer.
    std::optional<QString> outputBackend;
    bool hasCaptureDevice = false;
    // Empty when no ffmpeg was found.
    QString ffmpegPath;
    bool ffmpegAnswered = false;
    bool ffmpegHasAac = false;
    bool ffmpegHasFlv = false;
    QString recordingsFolder;
    bool recordingsWritable = false;
    bool trayAvailable = false;
    bool closeToTray = false;
};

class DesktopSupportCheck {
public:
    // The six items, in order, from what the probes found.
    static DesktopSupportReport run(const DesktopSupportProbes& probes);
};

}  // namespace vlm::app
