#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlm::app {

// Removes surrounding ASCII white space (space, tab, line breaks, vertical tab, form feed).
std::string trimmed(std::string_view text);

// True when the text holds nothing but white space.
bool isBlank(std::string_view text);

// ASCII lower case; other bytes, UTF-8 sequences included, stay as they are.
std::string asciiLower(std::string_view text);

// True when the text is exactly six ASCII digits, as pairing codes are.
bool isSixDigits(std::string_view text);

// Names and ids from outside this device (datagrams, the preferences file) are bounded: a name
// is cut at kMaxNameCharacters, an id or a pair token longer than kMaxIdCharacters is refused.
inline constexpr int kMaxNameCharacters = 64;
inline constexpr int kMaxIdCharacters = 64;
// What else one node's record from outside may carry: its cameras, and each camera's stream
// address (a longer one is dropped) and short texts (cut).
inline constexpr std::size_t kMaxNodeCameras = 16;
inline constexpr int kMaxStreamUrlCharacters = 2048;
inline constexpr int kMaxShortTextCharacters = 64;
inline constexpr int kMaxDeviceIdCharacters = 256;

// The UTF-8 text cut after `count` characters, never inside one.
std::string cutToCharacters(std::string_view text, int count);
// The text without control characters (line breaks and tabs become spaces) and without the
// characters that steer text direction, which would reorder what is shown around the text.
std::string withoutControlCharacters(std::string_view text);
// The name without control characters, cut at kMaxNameCharacters.
std::string boundedName(std::string_view name);
// True when the id or token has at most kMaxIdCharacters characters.
bool isBoundedId(std::string_view id);

}  // namespace vlm::app
