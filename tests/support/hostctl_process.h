#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlm::test {

// velmorant-hostctl on an audio device, driven line by line while it runs.
class HostctlProcess {
public:
    using Json = nlohmann::json;

    explicit HostctlProcess(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                            const QString& audio = QStringLiteral("null"));
    // On the null device with its own HOME; the microphone plays the WAV file, or nothing when empty.
    HostctlProcess(const QString& home, const QString& microphoneWav);
    ~HostctlProcess();

    bool isStarted() const { return _isStarted; }
    bool isRunning() const { return _process.state() == QProcess::Running; }
    qint64 processId() const { return _process.processId(); }

    void send(const std::string& line);
    void call(const std::string& channel, const std::string& method, const Json& args = Json::object());

    // Reads output until a line matches; false when none did in time.
    bool waitFor(const std::function<bool(const Json&)>& matches, int timeoutMs);
    bool waitForState(const std::string& channelId, const std::string& state, int timeoutMs);
    // The reply to the latest call whose method is the given one; none when it did not come in time.
    std::optional<Json> waitForReply(const std::string& method, int timeoutMs);

    // Broadcast events of one type (all channels when channelId is empty), in order.
    std::vector<Json> broadcastEvents(const std::string& type, const std::string& channelId = {}) const;
    std::vector<std::string> statesOf(const std::string& channelId) const;
    const std::vector<Json>& lines() const { return _lines; }
    const std::vector<std::string>& rawLines() const { return _rawLines; }
    QString standardError() { return QString::fromUtf8(_process.readAllStandardError()); }

    // Ends the input; the driver takes the studio down and exits. The exit code, or -1.
    int finish(int timeoutMs);
    // SIGKILL: no teardown runs.
    void kill();

private:
    void _readAvailable();

    QProcess _process;
    bool _isStarted = false;
    QByteArray _pending;
    std::vector<Json> _lines;
    std::vector<std::string> _rawLines;
    int _calls = 0;
};

}  // namespace vlm::test
