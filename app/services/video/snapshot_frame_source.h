#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QThreadPool>
#include <QTimer>

#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace vlm::app {

// A still picture at a network address, fetched once for as long as the source lives and shared
// by every view that shows it. The fetch keeps the MJPEG viewer's limits: at most kMaxBodyBytes,
// no redirect to another origin, kFetchLimitMs in all. The picture decodes on a worker at the
// size that covers the largest holder's box.
class SnapshotFrameSource : public QObject {
    Q_OBJECT
public:
    static constexpr int kFetchLimitMs = 10000;
    static constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;

    enum class Status { loading, ready, unavailable };

    explicit SnapshotFrameSource(QString url, QObject* parent = nullptr);
    ~SnapshotFrameSource() override;

    const QString& url() const { return _url; }
    Status status() const { return _status; }
    const QImage& picture() const { return _picture; }

    void setDecodeSize(const void* holder, QSize size);
    void removeHolder(const void* holder);

signals:
    void changed();

private:
    void _fetch();
    void _fail();
    void _onFinished();
    void _decode();
    QSize _decodeBox() const;

    QString _url;
    QNetworkAccessManager* _network;
    QPointer<QNetworkReply> _reply;
    QTimer _limitTimer;
    Status _status = Status::loading;
    QByteArray _body;
    QImage _picture;
    QSize _decodedBox;
    bool _isDecoding = false;
    std::map<const void*, QSize> _decodeSizes;
    // Last: destroyed first, so no decode outlives the source.
    QThreadPool _decoderPool;
};

// One source per address for the whole process.
class SnapshotFrameSources {
public:
    static std::shared_ptr<SnapshotFrameSource> acquire(const QString& url);
};

}  // namespace vlm::app
