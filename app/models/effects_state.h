#pragma once

#include "models/decoded.h"

#include <QString>

#include <optional>

namespace vlm::app {

// The seven settings of the main player's effects; all zero is both the start and the reset.
struct EffectsState {
    double bass = 0.0;
    double mid = 0.0;
    double treble = 0.0;
    double reverb = 0.0;
    double delayTimeMs = 0.0;
    double delayFeedback = 0.0;
    double delayMix = 0.0;

    // One JSON object with the seven keys in field order.
    QString toJson() const;
    // A missing or null key reads as 0; a value that is not a number fails the whole read.
    // Values are taken as they are, not clamped.
    static Decoded<EffectsState> fromJson(const QString& text);

    // How many of EQ bass, mid, treble, the reverb and the delay are audible.
    int activeEffectCount() const;

    bool operator==(const EffectsState&) const = default;
};

}  // namespace vlm::app
