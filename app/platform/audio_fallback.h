#pragma once

#include "models/audio_event.h"
#include "platform/event_stream.h"

#include <QString>

#include <map>
#include <set>

namespace vlm::app {

// What the audio bridge does when the host's audio stack is absent (under the test runner):
// a deterministic stand-in for the main player, the pads and the microphone monitor. Its
// players change state only when told to; no clock moves them, no clip ends and no device
// is opened, so pad volume and looping have nothing to act on.
class AudioFallback {
public:
    explicit AudioFallback(EventStream<AudioEvent>& events);

    bool loadTrack(const QString& filePath);
    void play();
    void pause();
    void stop();
    void seek(double positionSeconds);

    // False when there is no file at the path: the pad keeps what it held.
    bool padLoad(int index, const QString& filePath);
    void padTrigger(int index);
    void padStop(int index);

    // The microphone monitor has no device here: it always starts, and reports 0 when it stops.
    bool startMicMonitor();
    void stopMicMonitor();
    void emitMicLevel(double level);

private:
    enum class PlayerState { stopped, playing, paused };

    void setPlayerState(PlayerState state);
    void emitPosition();
    void emitPads();

    EventStream<AudioEvent>& _events;
    PlayerState _playerState = PlayerState::stopped;
    double _position = 0.0;
    double _duration = 0.0;
    bool _loaded = false;
    std::map<int, QString> _padPaths;
    std::set<int> _playingPads;
};

}  // namespace vlm::app
