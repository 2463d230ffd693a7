#pragma once

#include "models/broadcast_vm_state.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "viewmodels/camera/remote_node_map.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace vlm::app {

class AudioTransportBridge;
class BottomSheet;
class BroadcastBridge;
class CameraFoundNotice;
class DirectorConsole;
class GoLiveFlow;
class ProviderContainer;

// The Main's live production screen: the sources pane and the director console side by side
// from 900 px of its own width, one above the other below that. It follows the camera,
// broadcast, recording and audio states, updating its panes in place once per turn of the
// event loop (levels arrive ten times a second and only move the meter); it cuts cameras to
// program with the digits 1 to 9 while the focus is in it, opens the sheets, goes live, says
// what the broadcast did, announces cameras it finds and starts the tour once.
class LiveVideoScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;

    struct Actions {
        std::function<void()> onOpenCameraManager;
        std::function<void()> onOpenRadio;
        std::function<void()> onOpenPlaylist;
        std::function<void()> onOpenRecordings;
        std::function<void()> onOpenSoundPads;
    };
    struct Bridges {
        AudioTransportBridge& audio;
        BroadcastBridge& broadcast;
    };

    LiveVideoScreen(ProviderContainer& providers, Bridges bridges, Actions actions, QWidget* parent = nullptr);
    ~LiveVideoScreen() override;

    // The actions the panes call.
    void toggleBroadcast();
    void cutFast(int index);
    void openMenu();
    void showFxSheet();
    void showLayoutSheet();
    void showRecordingsSheet();
    void showSoundPadsSheet();
    void showPlaylistSheet();
    // atSetup: the sheet opens at the stream settings of the first enabled channel not set up.
    void showRadioSheet(bool atSetup = false);

    bool isWide() const { return _isWide; }
    DirectorConsole* directorConsole() const { return _console; }
    SourcesPane* sourcesPane() const { return _sources; }
    QWidget* goLiveControl() const;
    GoLiveFlow* goLiveFlow() const { return _goLive; }
    bool coachMarksScheduled() const { return _coachMarksScheduled; }
    const std::set<std::string>& announcedNodeIds() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _scheduleApply();
    void _apply();
    void _arrange(bool wide);
    void _onBroadcastPublished();
    void _maybeScheduleCoachMarks();
    void _toggleChannel(const QString& channelId);
    SourcesPane::Actions _sourcesActions();
    BottomSheet* _openSheet(QWidget* content, bool isDark, bool isTall, const QString& objectName);
    void _refocusAfter(QObject* sheet);

    ProviderContainer& _providers;
    Bridges _bridges;
    Actions _actions;
    GoLiveFlow* _goLive = nullptr;
    CameraFoundNotice* _cameraFound = nullptr;
    DirectorConsole* _console = nullptr;
    SourcesPane* _sources = nullptr;
    QStackedLayout* _pages = nullptr;
    QScrollArea* _sourcesScroll = nullptr;
    QScrollArea* _consoleScroll = nullptr;
    QWidget* _widePage = nullptr;
    QScrollArea* _narrowPage = nullptr;
    QVBoxLayout* _narrowColumn = nullptr;
    bool _isWide = true;
    bool _isArranged = false;
    bool _isApplyPending = false;
    bool _hasShownFrame = false;
    bool _coachMarksScheduled = false;
    BroadcastVmState _lastBroadcast;
    RemoteNodeMap _lastRemoteNodes;
};

}  // namespace vlm::app
