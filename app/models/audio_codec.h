#pragma once

#include <QString>

namespace vlm::app {

// The audio codec a channel asks the encoder for.
enum class AudioCodec { aac, flac };

// The diagnostic text form, e.g. "AudioCodec.flac".
inline QString toString(AudioCodec codec)
{
    return codec == AudioCodec::flac ? QStringLiteral("AudioCodec.flac") : QStringLiteral("AudioCodec.aac");
}

}  // namespace vlm::app
