#pragma once

#include "channels/channel_pair_host.h"

#include <QObject>

namespace vlm {

// Serves the recording channel pair.
class Recorder {
public:
    Recorder(engine::BinaryMessenger& messenger, QObject* drainTarget);

    void drainEvents();

private:
    void handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result);

    ChannelPairHost _channels;
};

}  // namespace vlm
