#pragma once

#include <qcoro/qcorotask.h>

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace vlm::app {

// One picture of the program for the encoder. Its pixels stay in the image (shared, not copied)
// until they are written out once, as opaque RGBA, where they go.
struct CapturedProgramFrame {
    QImage picture;
    // The call that hands the frame to the host, when it was written ahead of the deadline (on
    // the render worker); empty otherwise, and then the sink writes it.
    std::vector<std::uint8_t> hostCall;

    int width() const { return picture.width(); }
    int height() const { return picture.height(); }
};

// Makes one frame, or none when there is nothing to capture. Runs on the UI thread.
using ProgramCapture = std::function<QCoro::Task<std::optional<CapturedProgramFrame>>()>;
// Draws one frame, or none, on the program's render worker.
using ProgramFrameDrawing = std::function<std::optional<CapturedProgramFrame>()>;
// Called, briefly, where the tap schedules a capture (its pacing thread, or the UI thread at its
// start); what it reads there is held by the drawing it returns, which runs on the render worker.
using ProgramWorkerCapture = std::function<ProgramFrameDrawing()>;
// Told once, on any thread, whether the receiver took a frame.
using ProgramFrameDone = std::function<void(bool taken)>;
// Hands one frame over with its presentation time in milliseconds. Called on the tap's pacing
// thread at the frame's deadline, so it must be thread-safe and must not wait; `done` may follow
// later on any thread. A throw counts as not taken.
using ProgramFrameSink = std::function<void(CapturedProgramFrame frame, std::int64_t ptsMs, ProgramFrameDone done)>;

// The image as a frame (none for a null image). Formats the writer below cannot read are
// converted here, once.
std::optional<CapturedProgramFrame> capturedFrameOf(const QImage& image);

// Writes the frame as opaque RGBA, rows top to bottom, no gaps, into exactly width x height x 4
// bytes: any transparency shows black.
void writeOpaqueRgba(const CapturedProgramFrame& frame, std::span<std::uint8_t> rgba);

}  // namespace vlm::app
