/*
 * Builds a recorded file from the host's payload map; all four fields are required.
 */
#include "models/recorded_file.h"

namespace vlm::app {

Decoded<RecordedFile> RecordedFile::fromMap(PayloadMap map)
{
    RecordedFile file;
    file.filePath = map.requiredText("filePath");
    file.fileName = map.requiredText("fileName");
    file.sizeBytes = map.requiredInteger("sizeBytes");
    file.createdAtMs = map.requiredInteger("createdAtMs");
    // Checked once, after all four reads, so a missing or bad field returns the map's error
    // instead of a partly filled file.
    if (map.failed())
        return Decoded<RecordedFile>::failure(*map.error());
    return Decoded<RecordedFile>::success(std::move(file));
}

}  // namespace vlm::app
