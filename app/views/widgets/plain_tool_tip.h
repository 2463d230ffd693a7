#pragma once

#include <QString>

namespace vlm::app {

// A tooltip text that shows text literally even when it looks like markup: tooltips render
// anything that might be rich text.
QString plainToolTip(const QString& text);

}  // namespace vlm::app
