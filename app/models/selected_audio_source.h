#pragma once

namespace vlm::app {

// What the program bus carries: the microphone, the playlist, or both.
enum class SelectedAudioSource { mic, playlist, mixed };

}  // namespace vlm::app
