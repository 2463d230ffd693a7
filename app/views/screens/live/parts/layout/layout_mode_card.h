#pragma once

#include "models/camera/camera_enums.h"
#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// A layout mode to choose: its diagram over its label, highlighted when it is the current one.
class LayoutModeCard : public PressableSurface {
    Q_OBJECT
public:
    LayoutModeCard(CameraPresetLayoutMode mode, std::function<void()> onTap, QWidget* parent = nullptr);

    CameraPresetLayoutMode mode() const { return _mode; }
    void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    void setCardWidth(int width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraPresetLayoutMode _mode;
    bool _isSelected = false;
    int _cardWidth = 96;
};

// The schematic of a mode's cells inside area (16:9), in colour.
void paintLayoutDiagram(QPainter& painter, const QRectF& area, CameraPresetLayoutMode mode, const QColor& colour);

}  // namespace vlm::app
