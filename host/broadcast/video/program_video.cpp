/*
 * Holds the program video's format and hands pictures to the broadcaster while it has sessions.
 * start() validates and stores the format and turns program video on. The capture timer fires
 * every 1000 / fps ms, grabs the screen into one reused buffer and offers a copy. Pictures come
 * either through offer() or from capture, and both are dropped when no session exists.
 */
#include "program_video.h"

#include "program_video_limits.h"
#include "video_frame.h"

namespace vlm {

ProgramVideo::ProgramVideo(Broadcaster& broadcaster) : _broadcaster(broadcaster)
{
    QObject::connect(&_captureTimer, &QTimer::timeout, [this] { _captureScreen(); });
}

ProgramVideo::~ProgramVideo()
{
    _captureTimer.stop();
    _screenCapturer.release();
}

bool ProgramVideo::start(const ProgramVideoFormat& format)
{
    if (!isProgramVideoSizeAllowed(format.width, format.height) || !isProgramVideoFpsAllowed(format.fps)
        || format.bitrateKbps <= 0)
        return false;
    _format = format;
    _isEnabled = true;
    return true;
}

std::optional<ProgramVideoFormat> ProgramVideo::format() const
{
    if (!_isEnabled)
        return std::nullopt;
    return _format;
}

void ProgramVideo::offer(SharedVideoFrame picture)
{
    if (!picture || !_broadcaster.hasSessions())
        return;
    _broadcaster.offerPicture(std::move(picture));
}

void ProgramVideo::startScreenCapture()
{
    // Example: 30 fps gives a 33 ms timer period.
    _captureTimer.start(1000 / _format.fps);
    _isScreenCaptureActive = true;
}

void ProgramVideo::stopScreenCapture()
{
    _captureTimer.stop();
    _isScreenCaptureActive = false;
}

void ProgramVideo::_captureScreen()
{
    if (!_isScreenCaptureActive || !_isEnabled || !_broadcaster.hasSessions())
        return;
    // Counted before the capture, so failed captures are counted too.
    ++_screenCapturesTried;
    if (!_screenCapturer.capture(_format.width, _format.height, _captureBuffer))
        return;
    _broadcaster.offerPicture(VideoFrame::copyOf(_captureBuffer, _format.width, _format.height));
}

}  // namespace vlm
