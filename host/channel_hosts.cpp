#include "channel_hosts.h"

#include "audio/audio_channel_host.h"
#include "broadcast/audio_engine_link.h"
#include "broadcast/broadcast_channel_host.h"
#include "serving/drain_request.h"
#include "recorder/recorder.h"

namespace vlm {

ChannelHosts::ChannelHosts(engine::BinaryMessenger& messenger, QObject* parent) : QObject(parent)
{
    _audio = std::make_unique<AudioChannelHost>(messenger, this);
    _recorder = std::make_unique<Recorder>(messenger, this, _audio->engine());
    _broadcast = std::make_unique<BroadcastChannelHost>(messenger, this, broadcastEngineLink(_audio->engine()));
}

ChannelHosts::~ChannelHosts()
{
    _broadcast.reset();
    _recorder.reset();
    _audio.reset();
}

bool ChannelHosts::event(QEvent* event)
{
    // A request that arrives after its host is gone is dropped.
    switch (static_cast<DrainRequest>(event->type())) {
    case DrainRequest::Audio:
        if (_audio)
            _audio->drainEvents();
        return true;
    case DrainRequest::Recorder:
        if (_recorder)
            _recorder->drainEvents();
        return true;
    case DrainRequest::Broadcast:
        if (_broadcast)
            _broadcast->drainEvents();
        return true;
    }
    return QObject::event(event);
}

}  // namespace vlm
