#include "program_video_intake.h"

#include "platform/real_time_priority.h"
#include "program_video.h"
#include "protocol/argument_readers.h"
#include "protocol/broadcast_protocol.h"

namespace vlm {

namespace broadcast = protocol::broadcast;

namespace {

// The sender hands over its next picture only once this one is answered. On a loaded machine an
// ordinary thread answered up to 470 ms late, and every period it missed cost the broadcast a
// frame; the work here is short, so it runs real-time where the system grants it, below the
// audio devices and the sender's pacing.
constexpr int kIntakePriority = 4;

}  // namespace

ProgramVideoIntake::ProgramVideoIntake(ProgramVideo& video) : _video(video), _worker([this] { _run(); }) {}

ProgramVideoIntake::~ProgramVideoIntake()
{
    {
        const std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _wake.notify_one();
    _worker.join();
}

void ProgramVideoIntake::receive(engine::Bytes call, engine::BinaryReply reply)
{
    {
        const std::lock_guard lock(_mutex);
        _queue.push_back(Pending{std::move(call), engine::MethodResult(std::move(reply))});
    }
    _wake.notify_one();
}

void ProgramVideoIntake::_run()
{
    raiseToRealTime(kIntakePriority);
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _isStopping || !_queue.empty(); });
        if (_isStopping)
            return;
        Pending next = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        _serve(std::move(next.call), next.result);
        lock.lock();
    }
}

void ProgramVideoIntake::_serve(engine::Bytes call, engine::MethodResult& result)
{
    const std::optional<engine::MethodCallLeavingBytes> decoded =
        engine::decodeMethodCallLeavingBytes(call, broadcast::kRgba);
    if (!decoded) {
        result.error({"MALFORMED_CALL", "the method call could not be decoded", {}});
        return;
    }
    if (decoded->call.method != broadcast::kAppendProgramVideoFrame) {
        result.notImplemented();
        return;
    }
    const engine::EncodableMap& args = argumentMap(decoded->call.arguments);
    if (const std::optional<engine::ByteListPlace> rgba = decoded->bytes)
        _video.offer(VideoFrame::adoptFirst(std::move(call), rgba->offset, rgba->size, argInt(args, broadcast::kWidth, 0),
                                            argInt(args, broadcast::kHeight, 0)));
    result.success();
}

}  // namespace vlm
