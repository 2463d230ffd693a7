#pragma once

#include <string>
#include <string_view>

namespace vlm::app {

// Removes surrounding ASCII white space (space, tab, line breaks, vertical tab, form feed).
std::string trimmed(std::string_view text);

// True when the text holds nothing but white space.
bool isBlank(std::string_view text);

// ASCII lower case; other bytes, UTF-8 sequences included, stay as they are.
std::string asciiLower(std::string_view text);

}  // namespace vlm::app
