#include "production_tap.h"

#include "platform/broadcast_bridge.h"
#include "program_frame_tap.h"
#include "program_renderer.h"

namespace vlm::app {

ProgramFrameSink programVideoSink(BroadcastBridge& bridge)
{
    // The host paces what it sends itself; the tap's presentation time stays here.
    return [&bridge](CapturedProgramFrame frame, std::int64_t, ProgramFrameDone done) {
        bridge.handOverProgramVideoFrame(
            frame.width(), frame.height(), [&frame](std::span<std::uint8_t> rgba) { writeOpaqueRgba(frame, rgba); },
            std::move(done));
    };
}

std::unique_ptr<ProgramFrameTap> startProductionTap(BroadcastBridge& bridge, ProgramSnapshotReader snapshot, QSize size,
                                                    ProgramFrameObserver observer)
{
    auto tap = std::make_unique<ProgramFrameTap>(
        resilientProgramCapture(std::move(snapshot), size.width(), size.height(), &ProgramRenderer::renderFrame,
                                std::move(observer)),
        programVideoSink(bridge));
    tap->start();
    return tap;
}

}  // namespace vlm::app
