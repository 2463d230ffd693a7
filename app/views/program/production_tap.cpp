/*
 * Builds the production tap that renders program frames and hands each to the host through the
 * bridge. startProductionTap wraps the resilient render capture so that each frame's host call is
 * written on the render worker, pairs that capture with programVideoSink, and starts the tap. The
 * sink normally only hands over a call that is already written. It writes the call itself only
 * when a frame reaches it with none.
 */
#include "production_tap.h"

#include "platform/broadcast_bridge.h"
#include "program_frame_tap.h"
#include "program_renderer.h"

namespace vlm::app {

namespace {

// Asks the bridge for a call sized to the frame, and the callback fills the given RGBA span with
// the frame's opaque pixels; the lambda holds the frame by reference, so it writes into this
// frame's storage only.
void writeHostCall(BroadcastBridge& bridge, CapturedProgramFrame& frame)
{
    frame.hostCall = bridge.programVideoFrameCall(
        frame.width(), frame.height(), [&frame](std::span<std::uint8_t> rgba) { writeOpaqueRgba(frame, rgba); });
}

// Each frame comes with its call written on the render worker, so that a deadline only sends it.
ProgramWorkerCapture withHostCallWritten(ProgramWorkerCapture capture, BroadcastBridge& bridge)
{
    // The bridge is held by reference here and in the sink, so it must outlive the tap.
    return [capture = std::move(capture), &bridge]() -> ProgramFrameDrawing {
        ProgramFrameDrawing drawing = capture();
        // An empty drawing means there is nothing to draw this round, and it passes on as empty
        // with no call written.
        if (!drawing)
            return {};
        return [drawing = std::move(drawing), &bridge]() {
            std::optional<CapturedProgramFrame> frame = drawing();
            if (frame)
                writeHostCall(bridge, *frame);
            return frame;
        };
    };
}

}  // namespace

ProgramFrameSink programVideoSink(BroadcastBridge& bridge)
{
    // The host paces what it sends itself; the tap's presentation time stays here.
    return [&bridge](CapturedProgramFrame frame, std::int64_t, ProgramFrameDone done) {
        // A frame that did not come through withHostCallWritten has no call yet, so it is written
        // here on the sink's thread before the handover.
        if (frame.hostCall.empty())
            writeHostCall(bridge, frame);
        bridge.handOverProgramVideoFrame(std::move(frame.hostCall), std::move(done));
    };
}

std::unique_ptr<ProgramFrameTap> startProductionTap(BroadcastBridge& bridge, ProgramSnapshotReader snapshot, QSize size,
                                                    ProgramFrameObserver observer)
{
    auto tap = std::make_unique<ProgramFrameTap>(
        withHostCallWritten(resilientProgramCapture(std::move(snapshot), size.width(), size.height(),
                                                    &ProgramRenderer::renderFrame, std::move(observer)),
                            bridge),
        programVideoSink(bridge));
    // The tap is returned already running; callers do not start it.
    tap->start();
    return tap;
}

}  // namespace vlm::app
