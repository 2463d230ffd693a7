/*
 * Builds the overlay buttons that switch the camera on or off and flip it, each forwarding its
 * click to a callback. A new switch starts in the camera-on look, matching showCameraSwitch with
 * false.
 */
#include "views/screens/camera/node/camera_switch.h"

#include "views/screens/camera/node/node_camera_texts.h"
#include "views/screens/camera/node/overlay_icon_button.h"

namespace vlm::app {

OverlayIconButton* makeCameraSwitch(QWidget* parent, std::function<void()> toggle)
{
    auto* button = new OverlayIconButton(GlyphIcon::Kind::videocam, NodeCameraTexts::turnCameraOff(), parent);
    button->setObjectName(QStringLiteral("cameraSwitch"));
    // The callback is moved into the lambda, and the button is the connection's context, so the
    // connection goes away with the button.
    QObject::connect(button, &QPushButton::clicked, button, [toggle = std::move(toggle)]() { toggle(); });
    return button;
}

void showCameraSwitch(OverlayIconButton* button, bool isCameraOff)
{
    // The glyph shows the current state while the text names what a click would do, so an off
    // camera pairs the crossed-out glyph with "Turn camera on".
    if (isCameraOff)
        button->setGlyph(GlyphIcon::Kind::videocamOff, NodeCameraTexts::turnCameraOn());
    else
        button->setGlyph(GlyphIcon::Kind::videocam, NodeCameraTexts::turnCameraOff());
}

OverlayIconButton* makeFlipButton(QWidget* parent, std::function<void()> flip)
{
    auto* button = new OverlayIconButton(GlyphIcon::Kind::sync, NodeCameraTexts::flipCamera(), parent);
    button->setObjectName(QStringLiteral("flipCamera"));
    QObject::connect(button, &QPushButton::clicked, button, [flip = std::move(flip)]() { flip(); });
    return button;
}

}  // namespace vlm::app
