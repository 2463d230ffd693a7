#pragma once

#include "models/config_hint.h"
#include "models/stream_config.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace vlm::app {

// One RTMP destination with its stream settings.
struct BroadcastChannel {
    // A version-4 UUID made when the channel is created; it never changes.
    QString id;
    QString name;
    StreamConfig config;
    bool isEnabled = true;

    // A new channel with a fresh id.
    static BroadcastChannel create(QString name, StreamConfig config = {}, bool isEnabled = true);

    // What keeps the channel from starting: a missing server URL or stream key, or a server URL
    // that is not rtmp:// or rtmps://; none when it is set up.
    ConfigHintPointer setupHint() const;
    bool isSetUp() const { return !setupHint(); }

    nlohmann::ordered_json toJson() const;
    static Decoded<BroadcastChannel> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const BroadcastChannel&) const = default;
};

}  // namespace vlm::app
