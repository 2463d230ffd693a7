#pragma once

#include "models/dj/deck_state.h"

#include <QString>

#include <optional>

namespace vlm::app {

// The two decks, the crossfader and which deck sync changes.
struct DjVmState {
    DeckState deckA;
    DeckState deckB;
    // 0 is deck A alone, 1 deck B alone.
    double crossfade = 0.5;
    // 0 = deck A, 1 = deck B.
    int activeDeck = 0;
    // Raised on every tap, so that every tap publishes a new state.
    int tapPulse = 0;
    // The file name of a load the host could not decode, until the screen has shown it.
    std::optional<QString> unplayableFile;

    const DeckState& deck(const QString& name) const;
    DeckState& deck(const QString& name);

    bool operator==(const DjVmState&) const = default;
};

}  // namespace vlm::app
