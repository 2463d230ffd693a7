#pragma once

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

    explicit LiveVideoScreen(Actions actions, QWidget* parent = nullptr);

    ProgramOutputStandIn* programOutput() const { return _programOutput; }
    QWidget* goLiveControl() const { return _goLive; }

signals:
    // Once, after the first frame: the tour starts from here.
    void firstFrameShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _sourcesPane();
    QWidget* _transportRail();
    QWidget* _toolbar();

    Actions _actions;
    ProgramOutputStandIn* _programOutput = nullptr;
    QWidget* _goLive = nullptr;
    bool _hasShownFrame = false;
};

}  // namespace vlm::app
