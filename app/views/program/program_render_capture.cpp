/*
 * Builds the worker capture the frame tap runs. One shared RenderCapture holds the snapshot
 * reader, output size, renderer, observer and last good picture. The outer callable, run where the
 * capture is scheduled, only reads the snapshot. The drawing it returns renders on the worker,
 * keeps a good picture as the repeat frame, and queues it to the observer.
 */
#include "program_render_capture.h"

#include "program_frame_tap.h"

#include <QCoreApplication>
#include <QDateTime>

#include <exception>

namespace vlm::app {

namespace {

struct RenderCapture {
    ProgramSnapshotReader snapshot;
    QSize size;
    ProgramFrameRender render;
    ProgramFrameObserver observer;
    // Implicitly shared, so remembering it copies no pixels. Only the one drawing under way uses it.
    QImage last;
};

QImage renderedPicture(const RenderCapture& state, const ProgramSnapshot& program, std::int64_t timeMs)
{
    try {
        QImage picture = state.render(program, state.size, timeMs);
        // Any other size, a null picture included, is refused, so the caller repeats the last
        // frame.
        if (picture.size() == state.size)
            return picture;
    } catch (const std::exception&) {
        // Repeats the last frame below.
    }
    return {};
}

void tellObserver(const RenderCapture& state, const QImage& picture)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no event loop to queue to, so the observer is
    // skipped.
    if (!state.observer || !application)
        return;
    QMetaObject::invokeMethod(
        application, [observer = state.observer, picture]() { observer(picture); }, Qt::QueuedConnection);
}

}  // namespace

ProgramWorkerCapture resilientProgramCapture(ProgramSnapshotReader snapshot, int width, int height,
                                             ProgramFrameRender render, ProgramFrameObserver observer)
{
    auto capture = std::make_shared<RenderCapture>(
        RenderCapture{std::move(snapshot), QSize(width, height), std::move(render), std::move(observer), {}});
    return [capture]() -> ProgramFrameDrawing {
        std::shared_ptr<const ProgramSnapshot> program = capture->snapshot();
        return [capture, program = std::move(program)]() -> std::optional<CapturedProgramFrame> {
            RenderCapture& state = *capture;
            if (program) {
                // Drawn for the moment of hand-over, one period (41 ms) ahead, so moving parts
                // match the time the frame is shown.
                const std::int64_t timeMs = QDateTime::currentMSecsSinceEpoch() + ProgramFrameTap::kPeriodMs;
                const QImage picture = renderedPicture(state, *program, timeMs);
                if (std::optional<CapturedProgramFrame> fresh = capturedFrameOf(picture)) {
                    state.last = picture;
                    tellObserver(state, picture);
                    return fresh;
                }
            }
            return capturedFrameOf(state.last);
        };
    };
}

}  // namespace vlm::app
