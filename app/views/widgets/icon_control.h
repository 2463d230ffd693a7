#pragma once

#include <QString>

class QWidget;

namespace vlm::app {

// A control that shows only an icon or a number says what it is through its tooltip and its
// accessible name, and takes clicks over at least a 32 px square.
class IconControl {
public:
    static constexpr int kMinimumSide = 32;

    // The tooltip and the accessible name, both `name`.
    static void setName(QWidget* control, const QString& name);
    // Grows the control to the smallest square it may take clicks over, where it is smaller.
    static void fitHitArea(QWidget* control);
};

}  // namespace vlm::app
