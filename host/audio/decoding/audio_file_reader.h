#pragma once

#include "audio/decoding/decoded_audio.h"
#include "audio/decoding/decoded_sample_sink.h"

#include <atomic>
#include <string>

namespace vlm {

// Decodes the whole first audio stream of a local file (an absolute path to a regular file;
// no URL of any kind) to 16-bit samples at the stream's own rate and channel order.
// Returns false, with an empty result, when the file cannot be read or yields no sample,
// or when it is longer than maximumClipSeconds or holds more than maximumDecodedSamples.
bool readAudioFile(const std::string& path, DecodedAudio& decoded);

// The same decode, handing the samples to `sink` as they come instead of keeping them. It
// gives up, returning false, soon after `cancelled` (when given) becomes true.
bool decodeAudioFile(const std::string& path, DecodedSampleSink& sink, const std::atomic<bool>* cancelled);

// True for an absolute path without NUL bytes that names an existing regular file.
bool isLocalAudioFilePath(const std::string& path);

}  // namespace vlm
