#pragma once

#include <string>
#include <string_view>

namespace vlm {

// Whether the encoder at encoderPath lists the named codec encoder. The list is read once per
// encoder path ("-hide_banner -encoders") and kept for the rest of the run; an encoder that
// cannot be asked counts as listing nothing.
bool encoderOffers(const std::string& encoderPath, std::string_view encoderName);

}  // namespace vlm
