/*
 * Keeps the camera log bounded. A repeat of a recent line of the same source merges into that line
 * and moves to the end, and the oldest lines beyond the limit are dropped.
 */
#include "viewmodels/camera/camera_log_line.h"

#include <algorithm>

namespace vlm::app {

void appendCameraLogLine(std::vector<CameraLogLine>& lines, CameraLogLine line, std::size_t limit)
{
    // The window is measured from the matched line's first time: if the first came at 0 ms, a
    // repeat at 59000 folds into it, but one at 60000 starts a new line.
    const auto folded = std::find_if(lines.begin(), lines.end(), [&line](const CameraLogLine& earlier) {
        return earlier.text == line.text && earlier.source == line.source
            && line.firstAtMs - earlier.firstAtMs < CameraLogLine::kFoldWindowMs;
    });
    if (folded != lines.end()) {
        line.count = folded->count + 1;
        line.firstAtMs = folded->firstAtMs;
        lines.erase(folded);
    }
    lines.push_back(std::move(line));
    if (lines.size() > limit)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace vlm::app
