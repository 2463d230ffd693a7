#pragma once

#include <QLabel>

namespace vlm::app {

// The note a stand-in shows in place of a part that is not built yet.
QLabel* standInNote(const QString& english, const QString& thai, QWidget* parent);

}  // namespace vlm::app
