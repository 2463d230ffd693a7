#pragma once

namespace vlm {

// automatic: PulseAudio, or the null device when no server answers.
enum class AudioBackendChoice { automatic, pulse, null };

enum class AudioBackend { pulse, null };

// Reads VELMORANT_AUDIO ("pulse" or "null"); unset means automatic, and any other value is
// reported on stderr and treated as automatic.
AudioBackendChoice audioBackendChoiceFromEnvironment();

}  // namespace vlm
