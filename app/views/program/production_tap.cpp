#include "production_tap.h"

#include "platform/broadcast_bridge.h"
#include "program_frame_tap.h"
#include "program_renderer.h"

namespace vlm::app {

std::unique_ptr<ProgramFrameTap> startProductionTap(BroadcastBridge& bridge, ProgramSnapshotReader snapshot, QSize size,
                                                    ProgramFrameObserver observer)
{
    auto tap = std::make_unique<ProgramFrameTap>(
        resilientProgramCapture(std::move(snapshot), size.width(), size.height(), &ProgramRenderer::renderFrame,
                                std::move(observer)),
        [&bridge](CapturedProgramFrame frame, std::int64_t ptsMs) -> QCoro::Task<void> {
            const int width = frame.width;
            const int height = frame.height;
            co_await bridge.appendProgramVideoFrame(std::move(frame.rgba), width, height, ptsMs);
        });
    tap->start();
    return tap;
}

}  // namespace vlm::app
