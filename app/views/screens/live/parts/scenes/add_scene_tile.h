#pragma once

#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// The last cell of the scene grid: "New scene", which saves the current setup.
class AddSceneTile : public PressableSurface {
    Q_OBJECT
public:
    explicit AddSceneTile(std::function<void()> onSave, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
