#pragma once

#include "audio/engine/mixer_controls.h"
#include "audio/engine/pcm_tap_list.h"

namespace vlm {

// What the recorder and broadcasting borrow of the studio's audio engine: the program bus,
// counted uses of the microphone, and the mixer. Called on the UI thread; the lender
// outlives every borrower.
class ProgramAudio : public MixerControls {
public:
    // Returns the tap's id (from 1), 0 when none was added. The tap runs on the render thread
    // with samples valid only during the call.
    virtual int addPcmTap(PcmTap tap) = 0;
    // Returns only once the render thread can no longer call the tap.
    virtual void removePcmTap(int tapId) = 0;
    // Raises (true) or lowers (false) this owner's counted microphone use.
    virtual bool micEnable(bool enabled) = 0;
};

}  // namespace vlm
