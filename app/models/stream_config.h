#pragma once

#include "models/audio_codec.h"
#include "models/decoded.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace vlm::app {

// The stream settings of one channel, a plain value: every copy stands on its own, so a
// published state never changes after the fact.
struct StreamConfig {
    static constexpr int kDefaultPort = 1935;
    static constexpr int kDefaultBitrate = 128;
    static constexpr int kSampleRate = 48000;

    QString serverUrl;
    int port = kDefaultPort;
    QString streamKey;
    QString password;
    AudioCodec audioCodec = AudioCodec::aac;
    int bitrate = kDefaultBitrate;
    // Always 48000: written to JSON, never read back.
    int sampleRate = kSampleRate;
    bool isStereo = true;
    QString streamName;
    QString streamDescription;
    QString streamGenre;

    nlohmann::ordered_json toJson() const;
    // Lenient on absent and null values, strict on values of the wrong JSON type.
    static Decoded<StreamConfig> fromJson(const nlohmann::ordered_json& json);

    // Display values only: the host builds its own address from the raw fields.
    QString connectUrl() const;
    QString rtmpUrl() const;

    bool operator==(const StreamConfig&) const = default;
};

}  // namespace vlm::app
