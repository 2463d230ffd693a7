#pragma once

#include "services/mjpeg/jpeg_frame_extractor.h"
#include "services/mjpeg/mjpeg_http_get.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <map>
#include <memory>

namespace vlm::app {

// The picture of one MJPEG-over-HTTP address, shared by every view that shows it: one GET at a
// time, whose head (at most 8 KiB) must arrive within 10 s of the request, whose body may not
// fall silent for 5 s and must complete a picture at least every 10 s; any failure (an error, a status other than 200, a
// redirect, the end of the body, a picture or a part's head past the extractor's caps, a picture
// whose header claims more than BoundedPictureDecode allows) is
// retried 2 s later for as long as the source lives. The newest complete JPEG is decoded on a
// worker at the widest size a holder asks for; the previous picture stays until the new one is
// ready. A failure drops the picture: a stream that stopped is never shown as if it were live.
// A server that keeps answering 403 for longer than one ping of the Main's (which lets a paired
// Main in) is reported to MjpegStreamRefusals once per run of refusals.
class MjpegFrameSource : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeadTimeoutMs = 10000;
    static constexpr int kBodySilenceMs = 5000;
    // A body that keeps sending without ever completing a picture (header lines without end,
    // sent slowly enough to stay under the part head's cap) fails after this.
    static constexpr int kPictureTimeoutMs = 10000;
    static constexpr int kRetryDelayMs = 2000;
    static constexpr int kRefusalProofMs = 4000;
    static constexpr int kDefaultDecodeWidth = 320;

    // A decoded frame, or none; a frame whose header claims more than a picture may hold is
    // refused undecoded.
    struct Decoded {
        QImage picture;
        bool isRefused = false;
    };

    explicit MjpegFrameSource(QString url, QObject* parent = nullptr);
    ~MjpegFrameSource() override;

    // The width a view decodes at: its logical width times the pixel ratio, kept within
    // 64..1280; none or a non-positive width counts as 320.
    static int decodeWidthFor(double logicalWidth, double devicePixelRatio);

    const QString& url() const { return _url; }
    const QImage& picture() const { return _picture; }
    // The newest attempt failed (or the address cannot be read): no picture is shown.
    bool isFailed() const { return _failed; }
    // The newest frame could not be decoded.
    bool isUndecodable() const { return _undecodable; }
    // The stream had pictures and lost its connection; it is failed until a new picture comes.
    bool isReconnecting() const { return _reconnecting; }
    // Each holder asks for its width; the source decodes at the widest, never wider than the
    // stream sends.
    void setDecodeWidth(const void* holder, int width);
    void removeHolder(const void* holder);

signals:
    void pictureChanged();
    void stateChanged();
    // One GET went out; tests and logs count attempts by it.
    void attemptStarted();

private:
    void _connect();
    void _scheduleRetry();
    void _teardown();
    void _onHead();
    void _onChunk();
    void _decode(QByteArray jpeg);
    void _onDecoded(Decoded decoded, int generation);
    int _decodeWidth() const;
    void _noteStatus(int status);

    QString _url;
    QPointer<MjpegHttpGet> _get;
    QTimer _retryTimer;
    QTimer _headTimer;
    QTimer _silenceTimer;
    QTimer _pictureTimer;
    JpegFrameExtractor _extractor;
    QImage _picture;
    bool _hasFrame = false;
    bool _failed = false;
    bool _undecodable = false;
    bool _reconnecting = false;
    bool _isDecoding = false;
    QByteArray _pendingJpeg;
    int _generation = 0;
    std::map<const void*, int> _decodeWidths;
    // Since the first 403 of the current run of refusals; invalid while none.
    QElapsedTimer _refusedSince;
    bool _hasReportedRefusal = false;
    // Last: destroyed first, so no decode outlives the source.
    QThreadPool _decoderPool;
};

// One source per stream address for the whole process (D17: a program switch never reconnects).
class MjpegFrameSources {
public:
    static std::shared_ptr<MjpegFrameSource> acquire(const QString& url);
};

}  // namespace vlm::app
