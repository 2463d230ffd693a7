/*
 * Fetches one still picture over HTTP or HTTPS, keeps the body bytes and decodes them on a
 * one-thread pool at the largest holder's box. The body grows in readyRead within kMaxBodyBytes.
 * The fetch ends on finished or when the limit timer fires. Any failure clears the body and leaves
 * the source unavailable, with no new fetch. Once ready, a larger box decodes the kept bytes
 * again. One decode runs at a time, and a finished one starts another if the box grew meanwhile.
 */
#include "services/video/snapshot_frame_source.h"

#include "services/video/bounded_picture_decode.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace vlm::app {

SnapshotFrameSource::SnapshotFrameSource(QString url, QObject* parent)
    : QObject(parent), _url(std::move(url)), _network(new QNetworkAccessManager(this))
{
    _decoderPool.setMaxThreadCount(1);
    _limitTimer.setSingleShot(true);
    _limitTimer.setInterval(kFetchLimitMs);
    connect(&_limitTimer, &QTimer::timeout, this, &SnapshotFrameSource::_fail);
    // Deferred to the event loop, so even an immediate failure emits changed only after the
    // constructor has returned.
    QMetaObject::invokeMethod(this, &SnapshotFrameSource::_fetch, Qt::QueuedConnection);
}

SnapshotFrameSource::~SnapshotFrameSource()
{
    if (QNetworkReply* reply = _reply.data()) {
        // Disconnecting first keeps the finished signal that abort emits from reaching a source
        // being destroyed.
        reply->disconnect(this);
        reply->abort();
    }
    _decoderPool.waitForDone();
}

void SnapshotFrameSource::setDecodeSize(const void* holder, QSize size)
{
    _decodeSizes[holder] = size;
    // A picture decoded for a smaller box is decoded again from the kept bytes.
    if (_status == Status::ready && _decodedBox.expandedTo(_decodeBox()) != _decodedBox)
        _decode();
}

void SnapshotFrameSource::removeHolder(const void* holder)
{
    _decodeSizes.erase(holder);
}

QSize SnapshotFrameSource::_decodeBox() const
{
    QSize box;
    for (const auto& [holder, size] : _decodeSizes)
        box = box.expandedTo(size);
    return box;
}

void SnapshotFrameSource::_fetch()
{
    const QUrl url(_url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        _fail();
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = _network->get(request);
    // An unlimited read buffer; the size limit is kept by the checks in the readyRead handler
    // instead.
    reply->setReadBufferSize(0);
    _reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() {
        // A missing length header reads as 0 and passes; the running total is still checked.
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > kMaxBodyBytes || _body.size() + reply->bytesAvailable() > kMaxBodyBytes) {
            _fail();
            return;
        }
        _body.append(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, &SnapshotFrameSource::_onFinished);
    _limitTimer.start();
}

void SnapshotFrameSource::_onFinished()
{
    QNetworkReply* reply = _reply.data();
    if (!reply)
        return;
    _limitTimer.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    if (ok && _body.size() + reply->bytesAvailable() <= kMaxBodyBytes)
        _body.append(reply->readAll());
    // Cleared before deleteLater so a later _fail finds no reply to abort.
    _reply = nullptr;
    reply->deleteLater();
    // A network error, a status other than 200 or an empty body all count as failure.
    if (!ok || _body.isEmpty()) {
        _fail();
        return;
    }
    _decode();
}

void SnapshotFrameSource::_fail()
{
    _limitTimer.stop();
    // Reached from the timer or an oversized body while the reply is live; disconnecting keeps the
    // abort from calling _onFinished.
    if (QNetworkReply* reply = _reply.data()) {
        _reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    _body.clear();
    _status = Status::unavailable;
    emit changed();
}

void SnapshotFrameSource::_decode()
{
    // A request during a decode is picked up by the box check when it lands.
    if (_isDecoding)
        return;
    _isDecoding = true;
    const QSize box = _decodeBox();
    _decoderPool.start([this, bytes = _body, box]() {
        QImage picture = BoundedPictureDecode::fromBytes(bytes, box);
        QMetaObject::invokeMethod(
            this,
            [this, picture = std::move(picture), box]() mutable {
                _isDecoding = false;
                // Bytes that do not decode leave the source unavailable.
                if (picture.isNull()) {
                    _fail();
                    return;
                }
                _picture = std::move(picture);
                _decodedBox = box;
                _status = Status::ready;
                emit changed();
                if (_decodedBox.expandedTo(_decodeBox()) != _decodedBox)
                    _decode();
            },
            Qt::QueuedConnection);
    });
}

std::shared_ptr<SnapshotFrameSource> SnapshotFrameSources::acquire(const QString& url)
{
    // Weak pointers: a source lives while some holder keeps it, and acquiring the address after
    // every holder let go creates and fetches a new one.
    static QHash<QString, std::weak_ptr<SnapshotFrameSource>> sources;
    if (std::shared_ptr<SnapshotFrameSource> existing = sources.value(url).lock())
        return existing;
    auto source = std::make_shared<SnapshotFrameSource>(url);
    sources.insert(url, source);
    return source;
}

}  // namespace vlm::app
