#pragma once

#include "models/audio_state.h"
#include "models/broadcast_vm_state.h"
#include "models/recording_vm_state.h"
#include "util/state_notifier.h"
#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/live/parts/quick_switch/quick_preset_card.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QStackedLayout;

namespace vlm::app {

class LocalCameraViewModel;
class RadioSecondaryCard;
class RecordCard;
class LanRoleCard;
class SegmentedTabs;
class LiveSessionCard;

// The menu sheet's content: "Sources" (role and quick switch), "Audio" (music, pads, radio)
// and "Record" (recorder and session). It follows the four states while open. Actions that
// leave the sheet (another screen, a role change that replaces the shell) go through
// leaveWith, so the sheet can close first.
class SecondaryStack : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openCameraManager;
        std::function<void()> openRadio;
        std::function<void()> openPlaylist;
        std::function<void()> openRecordings;
        std::function<void()> openSoundPads;
        std::function<void()> toggleRecording;
        std::function<void()> openPermissionSettings;
        std::function<void(LocalCameraRole)> setRole;
        std::function<void()> refreshDiscovery;
        std::function<void()> toggleBroadcast;
        QuickPresetCard::Actions quickSlots;
    };
    struct States {
        LocalCameraViewModel& camera;
        const StateNotifier<BroadcastVmState>& broadcast;
        const StateNotifier<AudioState>& audio;
        const StateNotifier<RecordingVmState>& recording;
    };

    // Makes a card of another owner, given the action that leaves the sheet for that card's screen.
    using CardMaker = std::function<QWidget*(std::function<void()> onOpen)>;

    // The music card (with the playlist action) and the sound pad deck (with the sound pads
    // action) are made by their owners; either maker may be left out.
    SecondaryStack(States states, Actions actions, const CardMaker& makeMusicCard, const CardMaker& makeSoundPadDeck,
                   QWidget* parent = nullptr);

    int tab() const;
    void setTab(int index);
    SegmentedTabs* tabs() const { return _tabs; }
    LanRoleCard* roleCard() const { return _role; }
    RecordCard* recordCard() const { return _record; }
    RadioSecondaryCard* radioCard() const { return _radio; }
    LiveSessionCard* sessionCard() const { return _session; }

signals:
    // An action that leaves the sheet: run it once the sheet has closed.
    void leaveWith(const std::function<void()>& action);

private:
    std::function<void()> _leaving(std::function<void()> action);

    SegmentedTabs* _tabs = nullptr;
    QStackedLayout* _pages = nullptr;
    LanRoleCard* _role = nullptr;
    RecordCard* _record = nullptr;
    RadioSecondaryCard* _radio = nullptr;
    LiveSessionCard* _session = nullptr;
};

// The menu sheet, the console's dark tall sheet named "liveMenuSheet": opens on "Sources" each
// time, and closes before any action that leaves it.
QCoro::Task<> showMenuSheet(QWidget* context, SecondaryStack::States states, SecondaryStack::Actions actions,
                            SecondaryStack::CardMaker makeMusicCard, SecondaryStack::CardMaker makeSoundPadDeck);

}  // namespace vlm::app
