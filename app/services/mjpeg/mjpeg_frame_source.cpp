#include "services/mjpeg/mjpeg_frame_source.h"

#include "services/mjpeg/mjpeg_stream_refusals.h"
#include "services/video/bounded_picture_decode.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr qint64 kSocketBufferBytes = 1024 * 1024;

bool isReadableStreamUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

MjpegFrameSource::Decoded decodeJpeg(const QByteArray& jpeg, int width)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    // A header claiming a huge picture makes the decoder take gigabytes before the first pixel.
    if (size.isValid() && !BoundedPictureDecode::isAllowedSize(size))
        return {.picture = {}, .isRefused = true};
    // A tile wider than the stream draws it scaled up: decoding it larger only costs time.
    if (size.isValid() && width > 0 && width < size.width())
        reader.setScaledSize(QSize(width, std::max(1, int(std::lround(double(size.height()) * width / size.width())))));
    return {.picture = reader.read()};
}

}  // namespace

MjpegFrameSource::MjpegFrameSource(QString url, QObject* parent)
    : QObject(parent), _url(std::move(url))
{
    _decoderPool.setMaxThreadCount(1);
    _retryTimer.setSingleShot(true);
    _retryTimer.setInterval(kRetryDelayMs);
    connect(&_retryTimer, &QTimer::timeout, this, &MjpegFrameSource::_connect);
    _headTimer.setSingleShot(true);
    _headTimer.setInterval(kHeadTimeoutMs);
    connect(&_headTimer, &QTimer::timeout, this, &MjpegFrameSource::_scheduleRetry);
    _silenceTimer.setSingleShot(true);
    _silenceTimer.setInterval(kBodySilenceMs);
    connect(&_silenceTimer, &QTimer::timeout, this, &MjpegFrameSource::_scheduleRetry);
    _pictureTimer.setSingleShot(true);
    _pictureTimer.setInterval(kPictureTimeoutMs);
    connect(&_pictureTimer, &QTimer::timeout, this, &MjpegFrameSource::_scheduleRetry);
    QMetaObject::invokeMethod(this, &MjpegFrameSource::_connect, Qt::QueuedConnection);
}

MjpegFrameSource::~MjpegFrameSource()
{
    ++_generation;
    _retryTimer.stop();
    _teardown();
    _decoderPool.waitForDone();
}

int MjpegFrameSource::decodeWidthFor(double logicalWidth, double devicePixelRatio)
{
    const double width = std::isfinite(logicalWidth) && logicalWidth > 0 ? logicalWidth : kDefaultDecodeWidth;
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return int(std::lround(std::clamp(width * ratio, 64.0, 1280.0)));
}

void MjpegFrameSource::setDecodeWidth(const void* holder, int width)
{
    _decodeWidths[holder] = width;
}

void MjpegFrameSource::removeHolder(const void* holder)
{
    _decodeWidths.erase(holder);
}

int MjpegFrameSource::_decodeWidth() const
{
    int width = 0;
    for (const auto& [holder, holderWidth] : _decodeWidths)
        width = std::max(width, holderWidth);
    return width > 0 ? width : kDefaultDecodeWidth;
}

void MjpegFrameSource::_connect()
{
    _retryTimer.stop();
    const QUrl url(_url, QUrl::StrictMode);
    if (!isReadableStreamUrl(url)) {
        // An address that cannot be read stays failed: retrying could not change it.
        _failed = !_hasFrame;
        emit stateChanged();
        return;
    }
    _teardown();
    _extractor.reset();
    // Any status but 200 fails the attempt, so a redirect is never followed to another host.
    auto* get = new MjpegHttpGet(url, kSocketBufferBytes, this);
    _get = get;
    connect(get, &MjpegHttpGet::headReceived, this, &MjpegFrameSource::_onHead);
    connect(get, &MjpegHttpGet::bodyArrived, this, &MjpegFrameSource::_onChunk);
    connect(get, &MjpegHttpGet::ended, this, &MjpegFrameSource::_scheduleRetry);
    // Started with the request, so a head that never ends counts against it too.
    _headTimer.start();
    emit attemptStarted();
}

void MjpegFrameSource::_onHead()
{
    _headTimer.stop();
    _noteStatus(_get->status());
    if (_get->status() != 200) {
        _scheduleRetry();
        return;
    }
    _silenceTimer.start();
    _pictureTimer.start();
}

void MjpegFrameSource::_noteStatus(int status)
{
    if (status != 403) {
        _refusedSince.invalidate();
        _hasReportedRefusal = false;
        return;
    }
    if (!_refusedSince.isValid()) {
        _refusedSince.start();
        return;
    }
    // A node that keeps its pairing over a restart lets its Main in at the Main's next ping.
    if (!_hasReportedRefusal && _refusedSince.elapsed() >= kRefusalProofMs) {
        _hasReportedRefusal = true;
        // Told from the event loop: a listener may let go of this very source.
        QMetaObject::invokeMethod(
            &MjpegStreamRefusals::instance(), [url = _url]() { MjpegStreamRefusals::instance().report(url); },
            Qt::QueuedConnection);
    }
}

void MjpegFrameSource::_onChunk()
{
    _silenceTimer.start();
    const QList<QByteArray> frames = _extractor.addChunk(_get->takeBody());
    if (_extractor.overflowed()) {
        _scheduleRetry();
        return;
    }
    if (frames.isEmpty())
        return;
    _pictureTimer.start();
    _decode(frames.back());
}

void MjpegFrameSource::_decode(QByteArray jpeg)
{
    if (_isDecoding) {
        _pendingJpeg = std::move(jpeg);
        return;
    }
    _isDecoding = true;
    const int generation = _generation;
    const int width = _decodeWidth();
    _decoderPool.start([this, jpeg = std::move(jpeg), width, generation]() {
        Decoded decoded = decodeJpeg(jpeg, width);
        QMetaObject::invokeMethod(
            this, [this, decoded = std::move(decoded), generation]() mutable { _onDecoded(std::move(decoded), generation); },
            Qt::QueuedConnection);
    });
}

void MjpegFrameSource::_onDecoded(Decoded decoded, int generation)
{
    _isDecoding = false;
    if (generation == _generation) {
        if (decoded.isRefused) {
            // A stream that sends such a picture fails as a broken connection does.
            _scheduleRetry();
            return;
        }
        if (decoded.picture.isNull()) {
            _undecodable = true;
        } else {
            _picture = std::move(decoded.picture);
            _hasFrame = true;
            _undecodable = false;
        }
        _failed = false;
        _reconnecting = false;
        emit pictureChanged();
        emit stateChanged();
    }
    // A frame of the new connection may wait behind a decode of the stopped one.
    if (!_pendingJpeg.isEmpty())
        _decode(std::exchange(_pendingJpeg, {}));
}

void MjpegFrameSource::_scheduleRetry()
{
    _teardown();
    // A decode still running belongs to the stream that stopped: its picture is stale too.
    ++_generation;
    _pendingJpeg.clear();
    _failed = true;
    _reconnecting = _hasFrame;
    _undecodable = false;
    _picture = QImage();
    emit stateChanged();
    _retryTimer.start();
}

void MjpegFrameSource::_teardown()
{
    _headTimer.stop();
    _silenceTimer.stop();
    _pictureTimer.stop();
    if (MjpegHttpGet* get = _get.data()) {
        _get = nullptr;
        get->disconnect(this);
        // Closes the connection now; the object may be inside one of its own signals.
        get->abort();
        get->deleteLater();
    }
}

std::shared_ptr<MjpegFrameSource> MjpegFrameSources::acquire(const QString& url)
{
    static QHash<QString, std::weak_ptr<MjpegFrameSource>> sources;
    if (std::shared_ptr<MjpegFrameSource> existing = sources.value(url).lock())
        return existing;
    auto source = std::make_shared<MjpegFrameSource>(url);
    sources.insert(url, source);
    return source;
}

}  // namespace vlm::app
