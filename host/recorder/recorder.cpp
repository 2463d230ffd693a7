#include "recorder.h"

#include "channels/channel_names.h"

namespace vlm {

Recorder::Recorder(engine::BinaryMessenger& messenger, QObject*)
    : _channels(messenger, channels::kRecordingMethods, channels::kRecordingEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); })
{
}

void Recorder::drainEvents() {}

void Recorder::handleMethodCall(const engine::MethodCall&, engine::MethodResult& result)
{
    result.notImplemented();
}

}  // namespace vlm
