#include "audio_channel_host.h"

#include "channels/channel_names.h"

namespace vlm {

AudioChannelHost::AudioChannelHost(engine::BinaryMessenger& messenger, QObject*)
    : _channels(messenger, channels::kAudioMethods, channels::kAudioEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); })
{
}

void AudioChannelHost::drainEvents() {}

void AudioChannelHost::handleMethodCall(const engine::MethodCall&, engine::MethodResult& result)
{
    result.notImplemented();
}

}  // namespace vlm
