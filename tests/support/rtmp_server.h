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
    enum class Publishing {
        accepted,
        // The application denies every publish.
        refused,
        // The publish notification is answered with 403, as a service answers a key it does not know.
        refusedAtNotification,
    };

    explicit RtmpServer(Publishing publishing = Publishing::accepted);
    // Accepts every publish, then drops any whose key is not acceptedKey about two seconds in, as
    // streaming services do with a wrong key. The key may hold letters, digits, '-', '_' and '.'.
    explicit RtmpServer(const QString& acceptedKey);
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
    void prepare(Publishing publishing);
    bool writeConfiguration(Publishing publishing);
    QString keyCheckConfiguration(Publishing publishing) const;
    QString logTail() const;

    QTemporaryDir _directory;
    std::unique_ptr<QProcess> _process;
    int _port = 0;
    // The HTTP port that answers the RTMP module's notifications; 0 without a key check.
    int _keyCheckPort = 0;
    QString _acceptedKey;
    bool _listening = false;
    QString _error;
};

}  // namespace vlm::test
