/*
 * Imitates the main player, the pads and the microphone monitor for AudioBridge by publishing the
 * events the host would send. State changes only when a method is called. A loaded track has no
 * known duration, and pads stay playing until they are stopped. The player publishes its state and
 * fixed meter levels only when that state changes.
 */
#include "platform/audio_fallback.h"

#include <QFileInfo>

#include <cmath>

namespace vlm::app {

namespace {

bool isExistingFile(const QString& path)
{
    const QFileInfo info(path);
    // An empty path is refused up front, and a directory fails the isFile check.
    return !path.isEmpty() && info.exists() && info.isFile();
}

}  // namespace

AudioFallback::AudioFallback(EventStream<AudioEvent>& events) : _events(events) {}

bool AudioFallback::loadTrack(const QString& filePath)
{
    if (!isExistingFile(filePath))
        return false;
    // Loading first returns the player to stopped, which publishes state events only if it was not
    // already stopped.
    setPlayerState(PlayerState::stopped);
    _loaded = true;
    _position = 0.0;
    // No decoder runs here, so the duration stays unknown.
    _duration = 0.0;
    emitPosition();
    return true;
}

void AudioFallback::play()
{
    if (_loaded)
        setPlayerState(PlayerState::playing);
}

void AudioFallback::pause()
{
    if (_playerState == PlayerState::playing)
        setPlayerState(PlayerState::paused);
}

void AudioFallback::stop()
{
    setPlayerState(PlayerState::stopped);
    _position = 0.0;
    emitPosition();
}

void AudioFallback::seek(double positionSeconds)
{
    if (!std::isfinite(positionSeconds))
        return;
    // Rounded to milliseconds, so 12.34567 becomes 12.346; the position is not limited by the
    // duration.
    _position = std::round(positionSeconds * 1000.0) / 1000.0;
    emitPosition();
}

bool AudioFallback::padLoad(int index, const QString& filePath)
{
    if (!isExistingFile(filePath))
        return false;
    _padPaths[index] = filePath;
    // Reloading a playing pad stops it, which publishes the set of playing pads without it.
    if (_playingPads.count(index))
        padStop(index);
    return true;
}

void AudioFallback::padTrigger(int index)
{
    const auto path = _padPaths.find(index);
    // A pad that was never loaded, or whose file has since gone, is not triggered and publishes
    // nothing.
    if (path == _padPaths.end() || !isExistingFile(path->second))
        return;
    _playingPads.insert(index);
    emitPads();
}

void AudioFallback::padStop(int index)
{
    _playingPads.erase(index);
    emitPads();
}

bool AudioFallback::startMicMonitor()
{
    return true;
}

void AudioFallback::stopMicMonitor()
{
    emitMicLevel(0.0);
}

void AudioFallback::emitMicLevel(double level)
{
    _events.publish(AudioEvent(MicVuEvent{level}));
}

void AudioFallback::setPlayerState(PlayerState state)
{
    if (state == _playerState)
        return;
    _playerState = state;
    const bool playing = state == PlayerState::playing;
    _events.publish(AudioEvent(PlaybackStateEvent{"main", playing}));
    // A fixed level of 0.42 is published while playing and 0 on stop; pausing publishes no level.
    if (playing)
        _events.publish(AudioEvent(VuLevelEvent{0.42, 0.42}));
    else if (state == PlayerState::stopped)
        _events.publish(AudioEvent(VuLevelEvent{0.0, 0.0}));
}

void AudioFallback::emitPosition()
{
    _events.publish(AudioEvent(PositionEvent{"main", _position, _duration}));
}

void AudioFallback::emitPads()
{
    PadStateEvent event;
    event.playing.insert(_playingPads.begin(), _playingPads.end());
    _events.publish(AudioEvent(std::move(event)));
}

}  // namespace vlm::app
