#pragma once

namespace vlm::app {

// The audio codec a channel asks the encoder for.
enum class AudioCodec { aac, flac };

}  // namespace vlm::app
