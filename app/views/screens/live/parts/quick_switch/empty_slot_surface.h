#pragma once

#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// An empty quick slot's picture: "Tap to assign a camera" under an add icon; a tap assigns.
class EmptySlotSurface : public PressableSurface {
    Q_OBJECT
public:
    explicit EmptySlotSurface(std::function<void()> onAssign, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
