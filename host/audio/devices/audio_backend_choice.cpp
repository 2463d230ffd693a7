/*
 * Maps VELMORANT_AUDIO to a backend choice by exact, case-sensitive match. An unset or empty
 * variable means automatic; any other text is reported on stderr and also means automatic.
 */
#include "audio/devices/audio_backend_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vlm {

AudioBackendChoice audioBackendChoiceFromEnvironment()
{
    const char* value = std::getenv("VELMORANT_AUDIO");
    if (value == nullptr || *value == '\0') {
        return AudioBackendChoice::automatic;
    }
    const std::string_view text(value);
    if (text == "pulse") {
        return AudioBackendChoice::pulse;
    }
    if (text == "null") {
        return AudioBackendChoice::null;
    }
    std::fprintf(stderr, "velmorant: VELMORANT_AUDIO=%s is neither \"pulse\" nor \"null\"; choosing automatically\n",
                 value);
    return AudioBackendChoice::automatic;
}

}  // namespace vlm
