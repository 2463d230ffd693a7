#pragma once

#include "broadcast/session/broadcaster.h"
#include "capture/screen_capturer.h"
#include "program_video_intake.h"
#include "video_frame.h"

#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>

namespace vlm {

// The program picture of the broadcasts: its format for sessions started from now on, the
// pictures the application sends, and the screen captured at the picture rate. UI thread, but
// for offer() and receive().
class ProgramVideo {
public:
    // The broadcaster is borrowed and must outlive this.
    explicit ProgramVideo(Broadcaster& broadcaster);
    ~ProgramVideo();

    ProgramVideo(const ProgramVideo&) = delete;
    ProgramVideo& operator=(const ProgramVideo&) = delete;

    // False, changing nothing, for a size the encoder cannot take or that would not fit in
    // memory, or a rate or bitrate it cannot use.
    bool start(const ProgramVideoFormat& format);
    void stop() { _isEnabled = false; }
    // The format new sessions encode; none while program video is off.
    std::optional<ProgramVideoFormat> format() const;

    // Any thread. A picture goes to every session of its size; none does nothing.
    void offer(SharedVideoFrame picture);
    // Any thread, at once: an appendProgramVideoFrame call, served on the intake's own thread.
    void receive(engine::Bytes call, engine::BinaryReply reply) { _intake.receive(std::move(call), std::move(reply)); }

    void startScreenCapture();
    void stopScreenCapture();
    // How many screen captures were tried so far; none while capture, program video or every
    // session is missing.
    std::uint64_t screenCapturesTried() const { return _screenCapturesTried; }

private:
    // At each capture timer expiry.
    void _captureScreen();

    Broadcaster& _broadcaster;
    bool _isEnabled = false;
    ProgramVideoFormat _format;
    bool _isScreenCaptureActive = false;
    ScreenCapturer _screenCapturer;
    // Reused by every capture; the sessions get one shared copy of each picture.
    std::vector<std::uint8_t> _captureBuffer;
    std::uint64_t _screenCapturesTried = 0;
    QTimer _captureTimer;
    // Last, so that its thread ends before the rest goes.
    ProgramVideoIntake _intake{*this};
};

}  // namespace vlm
