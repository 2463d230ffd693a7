#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vlm::app {

class FocusRingFrame;

// The one keyboard focus ring of the studio: a primary ring with a white inner line, drawn
// over the focused control whenever the focus came from the keyboard (Tab, or a dialog opened
// or closed by a key). The primary stands out at least 3:1 against the light pages and the dark
// console alike; the white line parts it from a control of the same colour. Text fields keep
// their own focused border.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // A control with corners rounder than the ring's own sets this property to its radius.
    static constexpr const char* kRadiusProperty = "focusRingRadius";

    // Once per process; later calls do nothing.
    static void install();

    // The control the ring shows on, or null.
    static QWidget* ringedWidget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();
    void _follow(QWidget* widget);
    void _drop();

    bool _isKeyboardInput = false;
    QPointer<QWidget> _target;
    QPointer<FocusRingFrame> _frame;
};

}  // namespace vlm::app
