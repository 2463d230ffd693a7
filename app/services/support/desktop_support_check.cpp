/*
 * Turns what the probes of a machine found into six support items. Each item has a title, a status
 * of ok, partial or blocked, and a detail text from SupportCheckTexts. Each item's builder tests
 * its probe fields in order and returns at the first one that falls short. run calls the builders
 * in a fixed order, and the report's counters tally the items by status.
 */
#include "desktop_support_check.h"

#include "support_check_texts.h"

#include <algorithm>

namespace vlm::app {

namespace {

DesktopSupportItem platformTarget(const DesktopSupportProbes& probes)
{
    // This item is always ok; it only reports the Qt version and the display platform.
    return {SupportCheckTexts::platformTitle(), DesktopSupportStatus::ok,
            SupportCheckTexts::platformDetail(probes.qtVersion, probes.displayPlatform)};
}

// Names both the output device and the capture device, whichever of them falls short.
DesktopSupportItem audioEngine(const DesktopSupportProbes& probes)
{
    const QString title = SupportCheckTexts::audioTitle();
    // A host that did not answer makes the item partial, not blocked.
    if (!probes.outputBackend)
        return {title, DesktopSupportStatus::partial, SupportCheckTexts::audioNotReported()};
    QString output;
    if (*probes.outputBackend == QLatin1String("pulse"))
        output = SupportCheckTexts::outputThroughPulse();
    else if (*probes.outputBackend == QLatin1String("null"))
        output = SupportCheckTexts::outputToNullDevice();
    else
        output = SupportCheckTexts::outputNotOpen();
    // The item is ok only with pulse output and a capture device; e.g. "null" output with a
    // capture device is partial. The detail names both devices in every case.
    const bool ready = *probes.outputBackend == QLatin1String("pulse") && probes.hasCaptureDevice;
    return {title, ready ? DesktopSupportStatus::ok : DesktopSupportStatus::partial,
            output + QLatin1Char(' ') + SupportCheckTexts::captureDevice(probes.hasCaptureDevice)};
}

DesktopSupportItem broadcast(const DesktopSupportProbes& probes)
{
    const QString title = SupportCheckTexts::broadcastTitle();
    // The checks run in order and stop at the first that fails: ffmpeg not found, ffmpeg silent,
    // then a missing AAC encoder or FLV muxer. Each of these blocks broadcasting, and the last
    // text is told which of the two is absent.
    if (probes.ffmpegPath.isEmpty())
        return {title, DesktopSupportStatus::blocked, SupportCheckTexts::noFfmpeg()};
    if (!probes.ffmpegAnswered)
        return {title, DesktopSupportStatus::blocked, SupportCheckTexts::ffmpegSilent(probes.ffmpegPath)};
    if (!probes.ffmpegHasAac || !probes.ffmpegHasFlv)
        return {title, DesktopSupportStatus::blocked,
                SupportCheckTexts::ffmpegLacks(probes.ffmpegPath, !probes.ffmpegHasAac, !probes.ffmpegHasFlv)};
    return {title, DesktopSupportStatus::ok, SupportCheckTexts::ffmpegReady(probes.ffmpegPath)};
}

DesktopSupportItem recording(const DesktopSupportProbes& probes)
{
    const QString title = SupportCheckTexts::recordingTitle();
    // An empty folder means no documents location was found.
    if (probes.recordingsFolder.isEmpty())
        return {title, DesktopSupportStatus::blocked, SupportCheckTexts::noDocumentsFolder()};
    if (!probes.recordingsWritable)
        return {title, DesktopSupportStatus::blocked, SupportCheckTexts::recordingsReadOnly(probes.recordingsFolder)};
    return {title, DesktopSupportStatus::ok, SupportCheckTexts::recordingsWritable(probes.recordingsFolder)};
}

DesktopSupportItem playlistAndControls()
{
    return {SupportCheckTexts::playlistTitle(), DesktopSupportStatus::ok, SupportCheckTexts::playlistDetail()};
}

DesktopSupportItem windowAndTray(const DesktopSupportProbes& probes)
{
    const QString title = SupportCheckTexts::windowTitle();
    // Both a ready tray and the close-to-tray setting are needed; lacking either one makes the
    // item partial.
    if (!probes.trayAvailable || !probes.closeToTray)
        return {title, DesktopSupportStatus::partial, SupportCheckTexts::noTray()};
    return {title, DesktopSupportStatus::ok, SupportCheckTexts::trayReady()};
}

int countOf(const std::vector<DesktopSupportItem>& items, DesktopSupportStatus status)
{
    return int(std::count_if(items.begin(), items.end(),
                             [status](const DesktopSupportItem& item) { return item.status == status; }));
}

}  // namespace

int DesktopSupportReport::blockerCount() const
{
    return countOf(items, DesktopSupportStatus::blocked);
}

int DesktopSupportReport::partialCount() const
{
    return countOf(items, DesktopSupportStatus::partial);
}

bool DesktopSupportReport::hasBlocker() const
{
    // Only blocked items count; partial ones never make a blocker.
    return blockerCount() > 0;
}

DesktopSupportReport DesktopSupportCheck::run(const DesktopSupportProbes& probes)
{
    return {{platformTarget(probes), audioEngine(probes), broadcast(probes), recording(probes), playlistAndControls(),
             windowAndTray(probes)}};
}

}  // namespace vlm::app
