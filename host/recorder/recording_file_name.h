#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace vlm {

class WavWriter;

// "velmorant_YYYYMMDD_HHMMSS.wav" from the local start time; from the second recording of
// the same second on, "_2", "_3"… before the extension.
QString recordingFileName(const QDateTime& localStart, int sequence);

// Opens writer on a new file in folder named after localStart, taking the next free
// sequence when the name exists. Returns the file's path, or an empty text when no file
// could be created (the writer's error tells why).
QString openNewRecording(WavWriter& writer, const QString& folder, const QDateTime& localStart,
                         std::uint32_t sampleRate, std::uint16_t channels);

}  // namespace vlm
