#pragma once

#include <QWheelEvent>

#include <utility>

namespace vlm::app {

// A value control that the wheel changes only while it has the focus; otherwise the wheel
// event goes on to the page around it, which scrolls. The wheel does not give it the focus.
template <class Control>
class WheelNeedsFocus : public Control {
public:
    template <class... Arguments>
    explicit WheelNeedsFocus(Arguments&&... arguments) : Control(std::forward<Arguments>(arguments)...)
    {
        this->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (!this->hasFocus()) {
            event->ignore();
            return;
        }
        Control::wheelEvent(event);
    }
};

}  // namespace vlm::app
