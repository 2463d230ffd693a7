#include "program_video_intake.h"

#include "program_video.h"
#include "protocol/argument_readers.h"
#include "protocol/broadcast_protocol.h"

namespace vlm {

namespace broadcast = protocol::broadcast;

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
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _isStopping || !_queue.empty(); });
        if (_isStopping)
            return;
        Pending next = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        _serve(next.call, next.result);
        lock.lock();
    }
}

void ProgramVideoIntake::_serve(const engine::Bytes& call, engine::MethodResult& result)
{
    const std::optional<engine::MethodCall> decoded = engine::decodeMethodCall(call);
    if (!decoded) {
        result.error({"MALFORMED_CALL", "the method call could not be decoded", {}});
        return;
    }
    if (decoded->method != broadcast::kAppendProgramVideoFrame) {
        result.notImplemented();
        return;
    }
    const engine::EncodableMap& args = argumentMap(decoded->arguments);
    const engine::EncodableValue* rgba = findArg(args, broadcast::kRgba);
    const auto* bytes = rgba ? rgba->get<std::vector<std::uint8_t>>() : nullptr;
    if (bytes != nullptr)
        _video.offer(*bytes, argInt(args, broadcast::kWidth, 0), argInt(args, broadcast::kHeight, 0));
    result.success();
}

}  // namespace vlm
