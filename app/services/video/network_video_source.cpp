/*
 * Plays one network video address through a worker started by startNetworkVideo and a shared
 * channel that carries the decode box one way and events back. Each start bumps a generation
 * number, so events queued by a replaced worker are dropped on the UI thread. Status moves through
 * loading, playing and unavailable, with invalid for an address that is malformed or has no
 * allowed protocol. NetworkVideoSources hands out one shared source per address while any holder
 * keeps it.
 */
#include "services/video/network_video_source.h"

#include "services/video/network_video_worker.h"
#include "services/video/protocol_whitelist.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QHash>
#include <QUrl>

#include <mutex>

namespace vlm::app {

NetworkVideoSource::NetworkVideoSource(QString url, QObject* parent)
    : QObject(parent), _url(std::move(url)), _protocolWhitelist(protocolWhitelistFor(_url))
{
    // The library's log level is process-wide, so it is lowered once, by the first source.
    static std::once_flag quietLibav;
    std::call_once(quietLibav, []() { av_log_set_level(AV_LOG_FATAL); });
    // An invalid source starts no worker, and retryIfFailed leaves it alone because it only
    // restarts unavailable ones.
    if (!QUrl(_url, QUrl::TolerantMode).isValid() || _protocolWhitelist.isEmpty()) {
        _status = Status::invalid;
        return;
    }
    _start();
}

NetworkVideoSource::~NetworkVideoSource()
{
    _stopWorker();
}

void NetworkVideoSource::setDecodeSize(const void* holder, QSize size)
{
    _decodeSizes[holder] = size;
    // Pushed to a running worker under the channel's mutex; removeHolder does not push, so the
    // worker keeps its box until the next push or start.
    if (_channel) {
        std::lock_guard lock(_channel->mutex);
        _channel->decodeBox = _decodeBox();
    }
}

void NetworkVideoSource::removeHolder(const void* holder)
{
    _decodeSizes.erase(holder);
}

void NetworkVideoSource::retryIfFailed()
{
    if (_status == Status::unavailable)
        _start();
}

QSize NetworkVideoSource::_decodeBox() const
{
    // Starts as an invalid size, so no holders give an invalid box; otherwise the box is the
    // widest and tallest request, e.g. 320x180 and 200x400 give 320x400.
    QSize box;
    for (const auto& [holder, size] : _decodeSizes)
        box = box.expandedTo(size);
    return box;
}

void NetworkVideoSource::_start()
{
    _stopWorker();
    _setStatus(Status::loading);
    auto channel = std::make_shared<NetworkVideoChannel>();
    channel->decodeBox = _decodeBox();
    // Events hop to the UI thread; a source destroyed meanwhile drops its queued calls.
    const int generation = ++_generation;
    channel->deliver = [this, generation](NetworkVideoEvent event) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, event = std::move(event)]() mutable {
                // Events of a worker already replaced may still be queued.
                if (generation != _generation)
                    return;
                switch (event.kind) {
                case NetworkVideoEvent::Kind::attemptStarted:
                    emit attemptStarted();
                    break;
                case NetworkVideoEvent::Kind::picture:
                    _picture = std::move(event.picture);
                    _setStatus(Status::playing);
                    emit pictureChanged();
                    break;
                case NetworkVideoEvent::Kind::failed:
                    _setStatus(Status::unavailable);
                    break;
                }
            },
            Qt::QueuedConnection);
    };
    _channel = channel;
    startNetworkVideo(std::move(channel), _url, _protocolWhitelist, kStartLimitMs);
}

void NetworkVideoSource::_stopWorker()
{
    if (_channel)
        std::exchange(_channel, nullptr)->stop();
}

void NetworkVideoSource::_setStatus(Status status)
{
    if (_status == status)
        return;
    _status = status;
    emit statusChanged();
}

std::shared_ptr<NetworkVideoSource> NetworkVideoSources::acquire(const QString& url)
{
    static QHash<QString, std::weak_ptr<NetworkVideoSource>> sources;
    if (std::shared_ptr<NetworkVideoSource> existing = sources.value(url).lock())
        return existing;
    auto source = std::make_shared<NetworkVideoSource>(url);
    sources.insert(url, source);
    return source;
}

}  // namespace vlm::app
