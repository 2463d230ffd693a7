#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// Stands in for the menu sheet's cards until they are built: the studio's other screens and
// going live or ending live.
class SecondaryStackStandIn : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onOpenCameraManager;
        std::function<void()> onOpenRadio;
        std::function<void()> onOpenPlaylist;
        std::function<void()> onOpenRecordings;
        std::function<void()> onOpenSoundPads;
        std::function<void()> onToggleBroadcast;
    };

    explicit SecondaryStackStandIn(Actions actions, QWidget* parent = nullptr);
};

}  // namespace vlm::app
