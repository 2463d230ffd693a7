#pragma once

#include "audio/engine/audio_engine.h"

#include <string>

namespace vlm::test {

// Every music source of the engine busy at once, as the render bench and the render output test
// play them: the main player through EQ, reverb and delay, both decks at speeds other than 1
// with pitch and filter, and all sixteen pads looping the same clip.
inline void playEverySource(AudioEngine& engine, const std::string& track, const std::string& deck,
                            const std::string& pad)
{
    engine.loadTrack(track);
    engine.setEqBass(0.4);
    engine.setEqMid(-0.3);
    engine.setEqTreble(0.2);
    engine.setReverbMix(0.4);
    engine.setDelayTime(250.0);
    engine.setDelayFeedback(0.5);
    engine.setDelayMix(0.3);
    engine.play();
    for (int index = 0; index < 2; ++index) {
        engine.deckLoad(index, deck);
        engine.deckSetSpeed(index, 1.1 + 0.2 * index);
        engine.deckSetPitch(index, 3.0 - 5.0 * index);
        engine.deckSetFilter(index, index == 0 ? 0.3 : 0.7);
        engine.deckPlay(index);
    }
    for (int index = 0; index < 16; ++index) {
        engine.padLoad(index, pad);
        engine.padSetLooping(index, true);
        engine.padSetVolume(index, 0.2);
        engine.padTrigger(index);
    }
}

}  // namespace vlm::test
