#pragma once

#include "captured_program_frame.h"
#include "program_snapshot.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

namespace vlm::app {

// The newest program snapshot; null when there is none. Read where the capture is scheduled (the
// tap's pacing thread, or the UI thread), so it must be thread-safe.
using ProgramSnapshotReader = std::function<std::shared_ptr<const ProgramSnapshot>()>;
// Draws a snapshot as the opaque frame of `size` pixels at `timeMs`; called on a worker thread.
using ProgramFrameRender = std::function<QImage(const ProgramSnapshot& snapshot, QSize size, std::int64_t timeMs)>;
// Told each new frame, later, on the UI thread (the studio monitor shows it while the tap runs).
using ProgramFrameObserver = std::function<void(const QImage& frame)>;

// The production capture: the newest snapshot drawn by `render` at width x height on the render
// worker, for the moment the frame goes out (one tap period from now). A render that fails, yields
// no picture or the wrong size repeats the last frame (none before the first). One drawing at a
// time: the tap never runs two.
ProgramWorkerCapture resilientProgramCapture(ProgramSnapshotReader snapshot, int width, int height, ProgramFrameRender render,
                                       ProgramFrameObserver observer = {});

}  // namespace vlm::app
