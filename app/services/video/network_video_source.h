#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <map>
#include <memory>

namespace vlm::app {

struct NetworkVideoChannel;

// The picture of one network video address (files over HTTP, HLS, RTMP…), shared by every view
// that shows it: decoded on a worker thread, muted and looping. Opening it has kStartLimitMs
// to give a first picture; a source that fails is not retried on a timer, but retryIfFailed()
// (a view that newly shows it) starts a new attempt. A stream that ends or breaks after it has
// played starts again, and its last picture stays meanwhile.
class NetworkVideoSource : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartLimitMs = 12000;

    enum class Status { loading, playing, unavailable, invalid };

    explicit NetworkVideoSource(QString url, QObject* parent = nullptr);
    ~NetworkVideoSource() override;

    const QString& url() const { return _url; }
    Status status() const { return _status; }
    const QImage& picture() const { return _picture; }

    // Each holder asks for the box it draws into; pictures are scaled to cover the largest.
    void setDecodeSize(const void* holder, QSize size);
    void removeHolder(const void* holder);
    void retryIfFailed();

signals:
    void pictureChanged();
    void statusChanged();
    // A worker began opening the address.
    void attemptStarted();

private:
    void _start();
    void _stopWorker();
    void _setStatus(Status status);
    QSize _decodeBox() const;

    QString _url;
    QString _protocolWhitelist;
    Status _status = Status::loading;
    QImage _picture;
    std::map<const void*, QSize> _decodeSizes;
    std::shared_ptr<NetworkVideoChannel> _channel;
    int _generation = 0;
};

// One source per address for the whole process (a program switch never reopens a stream).
class NetworkVideoSources {
public:
    static std::shared_ptr<NetworkVideoSource> acquire(const QString& url);
};

}  // namespace vlm::app
