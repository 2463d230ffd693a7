#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::app {

// One line of the camera log: what happened, where it came from, when it last happened and how
// often within the minute since the first time. A line compares with a text by its text, as the
// log's readers look lines up.
struct CameraLogLine {
    static constexpr std::int64_t kFoldWindowMs = 60000;

    CameraLogLine() = default;
    CameraLogLine(std::string text) : text(std::move(text)) {}
    CameraLogLine(const char* text) : text(text) {}

    std::string text;
    // Who caused it (a source address), empty for this device; lines fold only with their source's.
    std::string source;
    int count = 1;
    // Wall-clock time of the latest occurrence, for showing.
    std::int64_t atWallMs = 0;
    // Monotonic time of the first occurrence that this line folds.
    std::int64_t firstAtMs = 0;

    bool operator==(const CameraLogLine&) const = default;
    friend bool operator==(const CameraLogLine& line, const std::string& other) { return line.text == other; }
    friend bool operator==(const CameraLogLine& line, const char* other) { return line.text == other; }
};

// A line in JSON and in test messages is its text.
template <class BasicJson>
void to_json(BasicJson& json, const CameraLogLine& line)
{
    json = line.text;
}

inline void PrintTo(const CameraLogLine& line, std::ostream* out)
{
    *out << line.text;
    if (line.count > 1)
        *out << " x" << line.count;
}

// Adds the line as the newest, keeping at most `limit` lines. A line of the same text and source
// as one first logged less than a minute before is folded into that one: its count grows, it
// takes the new time and becomes the newest, so a flood of one cause pushes nothing else out.
void appendCameraLogLine(std::vector<CameraLogLine>& lines, CameraLogLine line, std::size_t limit);

}  // namespace vlm::app
