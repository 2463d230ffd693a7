#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// A painted surface that reacts to a click anywhere on it, or to Return or Space while it has the
// keyboard focus (Tab reaches it): it keeps whether it is pressed or
// hovered for its paint, and a left-button release inside it is a tap.
class PressableSurface : public QWidget {
    Q_OBJECT
public:
    explicit PressableSurface(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    bool isPressed() const { return _isPressed; }
    bool isHovered() const { return _isHovered; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Return, Enter and Space press it, as they press a button.
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> _onTap;
    bool _isPressed = false;
    bool _isHovered = false;
};

}  // namespace vlm::app
