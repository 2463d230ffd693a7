#pragma once

#include "models/selected_audio_source.h"

#include <QString>

namespace vlm::app {

// 05:07 below an hour, 1:02:03 from an hour on; a negative count reads 00:00.
QString formatClock(int seconds);
// "Microphone", "Playlist" or "Mixed".
QString audioSourceLabel(SelectedAudioSource source);
// "1 recording", "3 recordings".
QString recordingCountText(int count);

}  // namespace vlm::app
