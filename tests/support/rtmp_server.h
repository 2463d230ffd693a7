#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vlm::test {

// nginx with its RTMP module on a free 127.0.0.1 port, run from a private prefix, recording each
// published stream to recordingPath(key). A server that cannot start leaves isRunning() false
// and says why in error().
class RtmpServer {
public:
    enum class Publishing { accepted, refused };

    explicit RtmpServer(Publishing publishing = Publishing::accepted);
    ~RtmpServer();
    RtmpServer(const RtmpServer&) = delete;
    RtmpServer& operator=(const RtmpServer&) = delete;

    bool isRunning() const { return _process && _process->state() == QProcess::Running && _listening; }
    const QString& error() const { return _error; }
    int port() const { return _port; }
    // "rtmp://127.0.0.1:<port>/live", the server URL a channel publishes to.
    std::string serverUrl() const;
    QString recordingPath(const QString& streamKey) const;

    // Ends the server (its connections drop) and starts it again on the same port.
    void stop();
    bool start();

private:
    bool writeConfiguration(Publishing publishing);
    QString logTail() const;

    QTemporaryDir _directory;
    std::unique_ptr<QProcess> _process;
    int _port = 0;
    bool _listening = false;
    QString _error;
};

}  // namespace vlm::test
