#pragma once

#include "views/widgets/wheel_needs_focus.h"

#include <QSlider>

namespace vlm::app {

// A horizontal slider that moves at once to where its track is pressed (and goes on with a
// drag from there) instead of a page step, and takes the wheel only with the focus.
class JumpSlider : public WheelNeedsFocus<QSlider> {
public:
    explicit JumpSlider(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vlm::app
