#pragma once

#include "channels/channel_pair_host.h"

#include <QObject>

namespace vlm {

// Serves the audio channel pair.
class AudioChannelHost {
public:
    AudioChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget);

    void drainEvents();

private:
    void handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result);

    ChannelPairHost _channels;
};

}  // namespace vlm
