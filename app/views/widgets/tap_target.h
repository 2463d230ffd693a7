#pragma once

#include <QTimer>
#include <QWidget>

namespace vlm::app {

// A widget that tells a tap from a press held for about half a second. A held press fires
// longPressed() while the button is still down, and its release is then no tap. A press that
// wanders further than a finger's slop is neither: the pointer was dragging, not pressing.
// Tab reaches it, and Return or Space is a tap.
class TapTarget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    static constexpr int kMoveSlop = 18;

    explicit TapTarget(QWidget* parent = nullptr);

signals:
    void tapped();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Return, Enter and Space press it, as they press a button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer _holdTimer;
    bool _pressed = false;
    QPointF _pressPosition;
};

}  // namespace vlm::app
