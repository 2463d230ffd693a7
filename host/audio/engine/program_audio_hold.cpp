/*
 * Pairs each borrow from ProgramAudio with its return, remembering the tap id and whether
 * micEnable granted the microphone.
 */
#include "program_audio_hold.h"

namespace vlm {

void ProgramAudioHold::take(PcmTap tap)
{
    _tapId = _audio.addPcmTap(std::move(tap));
    _holdsMicrophone = _audio.micEnable(true);
}

void ProgramAudioHold::release()
{
    if (_tapId != 0) {
        _audio.removePcmTap(_tapId);
        _tapId = 0;
    }
    if (_holdsMicrophone) {
        _audio.micEnable(false);
        _holdsMicrophone = false;
    }
}

}  // namespace vlm
