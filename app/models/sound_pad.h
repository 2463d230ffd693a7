#pragma once

#include "models/decoded.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vlm::app {

// One of the sixteen sound pads, a plain value. Pad n on screen has index n-1.
struct SoundPad {
    static constexpr int kCount = 16;

    int index = 0;
    QString label;
    std::optional<QString> filePath;
    double volume = 1.0;
    bool isLooping = false;
    // Saved and restored with the pad; the sounding pads are the state's playingIndices.
    bool isPlaying = false;

    // "PAD <n>" and nothing else.
    static SoundPad createDefault(int index);
    static std::vector<SoundPad> createDefault16();

    bool isLoaded() const { return filePath.has_value() && !filePath->isEmpty(); }

    // Keys "index", "label", "filePath", "volume", "isLooping", "isPlaying" in that order.
    nlohmann::ordered_json toJson() const;
    // "index" an integer and "label" a text are required; the other keys may be null or
    // absent; a value of another type fails the pad.
    static Decoded<SoundPad> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const SoundPad&) const = default;
};

}  // namespace vlm::app
