#pragma once

#include "channels/binary_messenger.h"
#include "serving/drain_signal.h"

#include <QObject>

#include <memory>

namespace vlm {

class AudioEngine;
class AudioChannelHost;
class RecordingChannelHost;
class BroadcastChannelHost;

// The studio's media side, assembled: it owns the audio engine, lends it to the three
// channel hosts, and receives their drain requests on the UI thread. Torn down broadcast
// first, so that encoders end and a recording is finalised while the engine still runs.
class ChannelHosts : public QObject {
    Q_OBJECT
public:
    explicit ChannelHosts(engine::BinaryMessenger& messenger, QObject* parent = nullptr);
    ~ChannelHosts() override;

    bool event(QEvent* event) override;

private:
    void _drainRenderReports();

    // One wake-up of the UI thread takes everything the render thread reported since the last
    // one: the engine's levels, positions and states, and a running recording's meter.
    DrainSignal _renderReports{[this] { _drainRenderReports(); }};
    std::unique_ptr<AudioEngine> _engine;
    std::unique_ptr<AudioChannelHost> _audio;
    std::unique_ptr<RecordingChannelHost> _recording;
    std::unique_ptr<BroadcastChannelHost> _broadcast;
};

}  // namespace vlm
