#pragma once

class QWidget;

namespace vlm::app {

// Stands in for the Effects sheet until it is built: a dark sheet saying so.
void showFxSheetStandIn(QWidget* context);

}  // namespace vlm::app
