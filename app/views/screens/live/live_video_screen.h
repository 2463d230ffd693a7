#pragma once

#include "util/provider_container.h"

#include <QWidget>

#include <functional>

namespace vlm::app {

class ProgramOutputStandIn;

// Stands in for the live console until it is built: the places the tour points at (the
// cameras pane, the go-live control, the toolbar), the program-output stand-in in the
// middle, and the console's five ways to other screens. Going live itself happens on the
// Radio screen for now, so the go-live control opens it.
class LiveVideoScreen : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openCameraManager;
        std::function<void()> openRadio;
        std::function<void()> openPlaylist;
        std::function<void()> openRecordings;
        std::function<void()> openSoundPads;
    };

    LiveVideoScreen(ProviderContainer& providers, Actions actions, QWidget* parent = nullptr);

    ProgramOutputStandIn* programOutput() const { return _programOutput; }
    QWidget* goLiveControl() const { return _goLive; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _sourcesPane();
    QWidget* _transportRail();
    QWidget* _toolbar();

    ProviderContainer& _providers;
    Actions _actions;
    ProgramOutputStandIn* _programOutput = nullptr;
    QWidget* _goLive = nullptr;
    bool _hasShownFrame = false;
};

}  // namespace vlm::app
