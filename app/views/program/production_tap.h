#pragma once

#include "program_render_capture.h"

#include <QSize>

#include <memory>

namespace vlm::app {

class BroadcastBridge;
class ProgramFrameTap;

// Sends each frame to the host's program video through the bridge, from the tap's pacing thread.
ProgramFrameSink programVideoSink(BroadcastBridge& bridge);

// The production tap of program video: the renderer's frames of `size` for the newest
// snapshot, sent to the host through the bridge. Started; `observer` sees each new frame.
std::unique_ptr<ProgramFrameTap> startProductionTap(BroadcastBridge& bridge, ProgramSnapshotReader snapshot, QSize size,
                                                    ProgramFrameObserver observer = {});

}  // namespace vlm::app
