#include "program_render_capture.h"

#include "program_frame_tap.h"
#include "program_render_worker.h"

#include <QDateTime>

namespace vlm::app {

namespace {

struct RenderCapture {
    ProgramSnapshotReader snapshot;
    QSize size;
    ProgramFrameRender render;
    ProgramFrameObserver observer;
    // Implicitly shared, so remembering it copies no pixels.
    QImage last;
};

}  // namespace

ProgramCapture resilientProgramCapture(ProgramSnapshotReader snapshot, int width, int height, ProgramFrameRender render,
                                       ProgramFrameObserver observer)
{
    auto capture = std::make_shared<RenderCapture>(
        RenderCapture{std::move(snapshot), QSize(width, height), std::move(render), std::move(observer), {}});
    return [capture]() -> QCoro::Task<std::optional<CapturedProgramFrame>> {
        // A local, so the awaited work never reads the lambda's own copy.
        std::shared_ptr<RenderCapture> state = capture;
        std::shared_ptr<const ProgramSnapshot> program = state->snapshot();
        const std::int64_t timeMs = QDateTime::currentMSecsSinceEpoch() + ProgramFrameTap::kPeriodMs;
        struct Drawn {
            QImage picture;
            std::optional<CapturedProgramFrame> frame;
        };
        Drawn drawn;
        if (program) {
            std::function<Drawn()> draw = [state, program, timeMs]() {
                const QImage picture = state->render(*program, state->size, timeMs);
                if (picture.size() != state->size)
                    return Drawn{};
                // The bytes are made here, not on the UI thread.
                return Drawn{picture, capturedFrameOf(picture)};
            };
            QCoro::Task<Drawn> drawing = runOnProgramWorker<Drawn>(std::move(draw));
            drawn = co_await std::move(drawing);
        }
        if (drawn.frame) {
            state->last = drawn.picture;
            if (state->observer)
                state->observer(drawn.picture);
            std::optional<CapturedProgramFrame> fresh = std::move(drawn.frame);
            co_return fresh;
        }
        const QImage last = state->last;
        if (last.isNull())
            co_return std::nullopt;
        std::function<std::optional<CapturedProgramFrame>()> repeat = [last]() { return capturedFrameOf(last); };
        QCoro::Task<std::optional<CapturedProgramFrame>> repeating =
            runOnProgramWorker<std::optional<CapturedProgramFrame>>(std::move(repeat));
        std::optional<CapturedProgramFrame> repeated = co_await std::move(repeating);
        co_return repeated;
    };
}

}  // namespace vlm::app
