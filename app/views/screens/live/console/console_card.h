#pragma once

#include <QString>

class QFrame;

namespace vlm::app {

// The console's cards: a slightly lighter panel with 12 px corners and a faint border.
void styleConsoleCard(QFrame* card, const QString& objectName);

}  // namespace vlm::app
