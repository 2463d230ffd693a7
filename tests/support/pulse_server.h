#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace vlm::test {

// A private PulseAudio daemon with two null sinks at 48 kHz: "out" (the default sink) and
// "mic", whose monitor is the default source, so the microphone never hears the studio's own
// output. While it exists, PULSE_SERVER and PULSE_RUNTIME_PATH point this process and the
// tools it starts at the daemon. A daemon that cannot start leaves isRunning() false and
// says why in error().
//
// An idle null sink sleeps for its whole 2 s latency and notices a new stream only when it
// wakes, which a sound card does not do; so each sink gets a silent low-latency stream (in a
// format the tests never use) that keeps it running like a card.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool isRunning() const { return _running; }
    const QString& error() const { return _error; }

    // SIGKILL, as a crash would; the socket file stays behind.
    void kill();
    // Starts the daemon again on the same socket; false (with error()) when it does not come up.
    bool restart();

    // Runs pactl against the daemon; its standard output, or nullopt when it failed.
    std::optional<QByteArray> pactl(const QStringList& arguments) const;

private:
    bool launch();
    bool configure();
    bool keepSinksAwake();
    void endKeepers();
    QString logTail() const;

    QTemporaryDir _directory;
    std::unique_ptr<QProcess> _process;
    std::vector<std::unique_ptr<QProcess>> _keepers;
    QByteArray _previousServer;
    QByteArray _previousRuntimePath;
    bool _hadServer = false;
    bool _hadRuntimePath = false;
    bool _running = false;
    QString _error;
};

}  // namespace vlm::test
