#pragma once

#include <QRgb>

namespace vlm::app::testing {

// The state colours the console must tell apart, written out here rather than read from the
// console's own palette.
constexpr QRgb kConsoleRed = 0xFFFF4757;
constexpr QRgb kConsoleOrange = 0xFFFFA500;
constexpr QRgb kConsoleGreen = 0xFF2ED573;

}  // namespace vlm::app::testing
