#pragma once

#include "models/audio_state.h"
#include "models/broadcast_vm_state.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

class ElidedLabel;
class LevelLine;

// "Radio secondary": on air or standby, the microphone and playlist levels, the track and the
// broadcast's source, "Start all"/"Stop all", and the ways to Radio and the playlist.
class RadioSecondaryCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openRadio;
        std::function<void()> openPlaylist;
        std::function<void()> toggleBroadcast;
    };

    explicit RadioSecondaryCard(Actions actions, QWidget* parent = nullptr);

    void setBroadcast(const BroadcastVmState& broadcast);
    void setAudio(const AudioState& audio);
    QString pillText() const;
    QPushButton* toggleButton() const { return _toggle; }

private:
    Actions _actions;
    QLabel* _icon = nullptr;
    QLabel* _pill = nullptr;
    LevelLine* _mic = nullptr;
    LevelLine* _playlist = nullptr;
    ElidedLabel* _track = nullptr;
    QLabel* _source = nullptr;
    QPushButton* _toggle = nullptr;
};

}  // namespace vlm::app
