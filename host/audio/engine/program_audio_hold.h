#pragma once

#include "audio/engine/program_audio.h"

namespace vlm {

// What one borrower holds of the program audio while it runs: a tap and, when the engine
// granted it, a microphone use. UI thread.
class ProgramAudioHold {
public:
    explicit ProgramAudioHold(ProgramAudio& audio) : _audio(audio) {}

    // Adds the tap and asks for the microphone; a refused microphone leaves nothing to give back.
    void take(PcmTap tap);
    // Gives back what is held, once; nothing when nothing is.
    void release();

private:
    ProgramAudio& _audio;
    int _tapId = 0;
    bool _holdsMicrophone = false;
};

}  // namespace vlm
