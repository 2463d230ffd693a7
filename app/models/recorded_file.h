#pragma once

#include <cstdint>
#include <string>

namespace vlm::app {

// One recording in the host's file list.
struct RecordedFile {
    std::string filePath;
    std::string fileName;
    std::int64_t sizeBytes = 0;
    std::int64_t createdAtMs = 0;


    bool operator==(const RecordedFile&) const = default;
};

}  // namespace vlm::app
