#pragma once

#include <QWidget>

namespace vlm::app {

class BottomSheet;

// The console's sheets over its window: the dark tool sheets (effects, layout, menu) hold their
// content in a scroll view; the light ones hold a whole screen. Tall sheets take 92 % of the
// window's height.
enum class ConsoleSheetLook { dark, light };

BottomSheet* openConsoleSheet(QWidget* context, QWidget* content, ConsoleSheetLook look, bool isTall,
                              const QString& objectName);

}  // namespace vlm::app
