#pragma once

#include "audio/decoding/pcm_clip.h"

#include <atomic>
#include <memory>
#include <string>

namespace vlm {

// Decodes a local file into a new 48 kHz stereo clip, or gives an empty pointer when the
// file cannot be decoded (missing, not a regular file, a URL, no audio, damaged, too long)
// or when `cancelled` (when given) became true meanwhile. The samples are converted as the
// decoder delivers them, so the load holds little more than the finished clip.
std::shared_ptr<const PcmClip> loadPcmClip(const std::string& path, const std::atomic<bool>* cancelled = nullptr);

}  // namespace vlm
