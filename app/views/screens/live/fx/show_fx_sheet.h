#pragma once

#include "fx_toolbar.h"

class QWidget;

namespace vlm::app {

// Opens the Effects sheet at the bottom of context's window; it closes with Esc or a click
// beside it, and with context. The sheet it shows, for whoever wants to watch it.
FxToolbar* showFxSheet(QWidget* context, FxModels models);

}  // namespace vlm::app
