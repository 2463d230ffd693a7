#include "channel_hosts.h"

#include "audio/audio_channel_host.h"
#include "audio/engine/audio_engine.h"
#include "broadcast/broadcast_channel_host.h"
#include "recorder/recording_channel_host.h"
#include "serving/drain_request.h"

namespace vlm {

ChannelHosts::ChannelHosts(engine::BinaryMessenger& messenger, QObject* parent)
    : QObject(parent), _engine(std::make_unique<AudioEngine>())
{
    _audio = std::make_unique<AudioChannelHost>(messenger, *_engine, _renderReports);
    _recording = std::make_unique<RecordingChannelHost>(messenger, this, *_engine, _renderReports);
    _broadcast = std::make_unique<BroadcastChannelHost>(messenger, this, *_engine);
    // Without an output device the studio goes on: calls work, the UI-thread events still come.
    _engine->startRenderDevice();
}

ChannelHosts::~ChannelHosts()
{
    _broadcast.reset();
    _recording.reset();
    // Joins the render and capture threads, so no callback reaches the audio host afterwards.
    _engine.reset();
    _audio.reset();
}

void ChannelHosts::_drainRenderReports()
{
    if (_audio)
        _audio->drainEvents();
    if (_recording)
        _recording->drainEvents();
}

bool ChannelHosts::event(QEvent* event)
{
    // A request that arrives after its host is gone is dropped.
    switch (static_cast<DrainRequest>(event->type())) {
    case DrainRequest::Recorder:
        if (_recording)
            _recording->drainEvents();
        return true;
    case DrainRequest::Broadcast:
        if (_broadcast)
            _broadcast->drainEvents();
        return true;
    }
    return QObject::event(event);
}

}  // namespace vlm
