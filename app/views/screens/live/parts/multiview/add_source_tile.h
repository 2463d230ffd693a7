#pragma once

#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// The first cell of the camera wall: "Connect camera", which opens the connect-camera sheet.
class AddSourceTile : public PressableSurface {
    Q_OBJECT
public:
    explicit AddSourceTile(std::function<void()> onConnect, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
