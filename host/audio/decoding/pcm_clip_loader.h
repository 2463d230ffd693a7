#pragma once

#include "audio/decoding/pcm_clip.h"

#include <memory>
#include <string>

namespace vlm {

// Decodes a local file into a new 48 kHz stereo clip, or gives an empty pointer when the
// file cannot be decoded (missing, not a regular file, a URL, no audio, damaged, too long).
std::shared_ptr<const PcmClip> loadPcmClip(const std::string& path);

}  // namespace vlm
