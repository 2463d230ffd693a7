#pragma once

#include "views/screens/radio/live_platform_guide.h"

#include <QFrame>

namespace vlm::app {

// One service in the how-to sheet: its name, where to find the key, and the dashboard link.
class PlatformHowToCard : public QFrame {
    Q_OBJECT
public:
    explicit PlatformHowToCard(const LivePlatformGuide& guide, QWidget* parent = nullptr);

private:
    LivePlatformGuide _guide;
};

}  // namespace vlm::app
