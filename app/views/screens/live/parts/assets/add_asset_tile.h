#pragma once

#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// The first cell of the assets grid: "Add", which opens "Add to program".
class AddAssetTile : public PressableSurface {
    Q_OBJECT
public:
    explicit AddAssetTile(std::function<void()> onAdd, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
