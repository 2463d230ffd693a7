#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

enum class AudioEventKind : std::uint8_t {
    vu = 0,
    micVu = 1,
    position = 2,
    playbackState = 3,
    padState = 4,
    trackComplete = 5,
    inputDevice = 6,
};

// One audio event waiting for the UI thread; fields a kind does not use stay empty. It owns
// its list and text, so nothing in it points into the engine.
struct AudioEventRecord {
    AudioEventKind kind = AudioEventKind::vu;
    // Left level, microphone level or position in seconds.
    double first = 0.0;
    // Right level or duration in seconds.
    double second = 0.0;
    // isPlaying or external.
    bool flag = false;
    std::vector<std::int32_t> pads;
    std::string text;
};

// The record a real-time thread writes: fixed size, owning nothing. Pads are a bit set.
struct RealtimeAudioEvent {
    AudioEventKind kind = AudioEventKind::vu;
    bool flag = false;
    std::uint32_t pads = 0;
    double first = 0.0;
    double second = 0.0;
};

}  // namespace vlm
