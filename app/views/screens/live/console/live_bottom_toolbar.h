/*
 * Declares the console's bottom shortcut row: one callback per button in Actions, and the buttons
 * the constructor made, kept for callers that need to reach them.
 */
#pragma once

#include <QFrame>

#include <functional>
#include <vector>

class QToolButton;

namespace vlm::app {

// Seven equally wide shortcuts under the rail, each named by its tooltip.
class LiveBottomToolbar : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onCameras;
        std::function<void()> onDestinations;
        std::function<void()> onLayout;
        std::function<void()> onEffects;
        std::function<void()> onPlaylist;
        std::function<void()> onSoundPads;
        std::function<void()> onRecordings;
    };

    explicit LiveBottomToolbar(Actions actions, QWidget* parent = nullptr);

    // Left to right, in the order the constructor creates them.
    const std::vector<QToolButton*>& buttons() const { return _buttons; }

private:
    std::vector<QToolButton*> _buttons;
};

}  // namespace vlm::app
