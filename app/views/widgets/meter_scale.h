#pragma once

#include <QColor>

namespace vlm::app {

// The meters of the Radio and recordings screens: a level (linear amplitude 0..1) shown on
// a bar that spans -45 dBFS to -6 dBFS; anything at or below 0.02 shows an empty bar.
double meterVisualLevel(double level);

// The bar colour at a position: red near the top, orange below, green for any signal,
// and the row's own colour (faded) for an empty bar.
QColor meterColor(const QColor& rowColor, double position);

}  // namespace vlm::app
