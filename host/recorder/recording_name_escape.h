#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm {

// Recording paths travel as UTF-8 text. A file name that is not valid UTF-8 keeps its bytes in
// that text: each byte that is not part of a valid sequence, and each "%", becomes "%XX"
// (upper-case hex). A valid name is given unchanged, so the two forms never meet.
std::string escapedRecordingName(std::string_view rawName);

// The raw bytes of a name that escapedRecordingName wrote for a name that is not UTF-8; empty for
// any other text (no escape, a broken escape, or bytes that decode to valid UTF-8).
std::optional<std::string> unescapedRecordingName(std::string_view listedName);

}  // namespace vlm
