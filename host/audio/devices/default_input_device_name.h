#pragma once

#include "audio/devices/audio_backend_choice.h"

#include <string>

namespace vlm {

// The name of the null device's microphone.
inline constexpr const char* kNullMicrophoneName = "Null microphone";

// The display name (UTF-8) of the server's default input; empty when no name is found. The
// null backend, and the automatic choice when no server answers, give kNullMicrophoneName.
std::string defaultInputDeviceName(AudioBackendChoice choice = audioBackendChoiceFromEnvironment());

}  // namespace vlm
