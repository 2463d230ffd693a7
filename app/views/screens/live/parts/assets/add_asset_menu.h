#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

// "Add to program": sources (Camera, Layout) and graphics (Image, Text / Lower third,
// Scoreboard, Slate, Ticker). The chosen option's key ("camera", "layout", "image", "lt",
// "score", "slate", "ticker"), or nothing when closed.
QCoro::Task<std::optional<QString>> showAddAssetMenu(QWidget* context);

}  // namespace vlm::app
