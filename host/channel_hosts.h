#pragma once

#include "channels/binary_messenger.h"

#include <QObject>

#include <memory>

namespace vlm {

class AudioChannelHost;
class Recorder;
class BroadcastChannelHost;

// Owns the three channel hosts and receives their drain requests on the UI thread.
// Created audio first; destroyed broadcast first, so that encoders end and a recording is
// finalised while the audio engine still runs.
class ChannelHosts : public QObject {
    Q_OBJECT
public:
    explicit ChannelHosts(engine::BinaryMessenger& messenger, QObject* parent = nullptr);
    ~ChannelHosts() override;

    bool event(QEvent* event) override;

private:
    std::unique_ptr<AudioChannelHost> _audio;
    std::unique_ptr<Recorder> _recorder;
    std::unique_ptr<BroadcastChannelHost> _broadcast;
};

}  // namespace vlm
