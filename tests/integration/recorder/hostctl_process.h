#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace vlm::testing {

using Json = nlohmann::json;

// velmorant-hostctl on the null audio device with its own HOME, fed line by line. Output
// lines are collected as they arrive.
class HostctlProcess {
public:
    HostctlProcess(const QString& home, const QString& microphoneWav)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        environment.remove(QStringLiteral("VELMORANT_NULL_OUT"));
        if (microphoneWav.isEmpty()) {
            environment.remove(QStringLiteral("VELMORANT_NULL_MIC"));
        } else {
            environment.insert(QStringLiteral("VELMORANT_NULL_MIC"), microphoneWav);
        }
        _process.setProcessEnvironment(environment);
        _process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant-hostctl"),
                       {QStringLiteral("--audio"), QStringLiteral("null")});
        _isStarted = _process.waitForStarted(10000);
    }

    ~HostctlProcess()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(10000);
        }
    }

    bool isStarted() const { return _isStarted; }

    void send(const std::string& line)
    {
        _process.write((line + "\n").c_str());
        _process.waitForBytesWritten(5000);
    }

    // Waits for an output line that satisfies the condition; true when one came in time.
    bool waitForLine(const std::function<bool(const Json&)>& condition, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        std::size_t checked = 0;
        while (true) {
            collect();
            for (; checked < _lines.size(); ++checked) {
                if (condition(_lines[checked])) {
                    return true;
                }
            }
            if (deadline.hasExpired() || _process.state() == QProcess::NotRunning) {
                return false;
            }
            _process.waitForReadyRead(50);
        }
    }

    // Closes the input and waits for the driver to tear the host down and exit; true on exit 0.
    bool finish(int timeoutMs)
    {
        _process.closeWriteChannel();
        const bool hasEnded = _process.waitForFinished(timeoutMs);
        collect();
        return hasEnded && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    }

    // SIGKILL: no teardown runs.
    void kill()
    {
        _process.kill();
        _process.waitForFinished(10000);
        collect();
    }

    const std::vector<Json>& lines()
    {
        collect();
        return _lines;
    }

    QString standardError() { return QString::fromUtf8(_process.readAllStandardError()); }

private:
    void collect()
    {
        _pending += _process.readAllStandardOutput();
        qsizetype end = _pending.indexOf('\n');
        while (end >= 0) {
            const QByteArray line = _pending.left(end);
            _pending.remove(0, end + 1);
            if (!line.trimmed().isEmpty()) {
                _lines.push_back(Json::parse(line.toStdString(), nullptr, false));
            }
            end = _pending.indexOf('\n');
        }
    }

    QProcess _process;
    bool _isStarted = false;
    QByteArray _pending;
    std::vector<Json> _lines;
};

// The recording channel's events among the lines, in order of arrival.
inline std::vector<Json> recordingEvents(const std::vector<Json>& lines)
{
    std::vector<Json> events;
    for (const Json& line : lines) {
        if (line.is_object() && line.value("event", "") == "recording" && line.contains("data")) {
            events.push_back(line["data"]);
        }
    }
    return events;
}

// The reply line of the call with this method, counting from 1 among calls of that method.
inline const Json* replyOf(const std::vector<Json>& lines, const std::string& method, int occurrence = 1)
{
    for (const Json& line : lines) {
        if (line.is_object() && line.contains("reply") && line.value("method", "") == method &&
            --occurrence == 0) {
            return &line;
        }
    }
    return nullptr;
}

inline std::string call(const std::string& method, const Json& args = Json::object())
{
    return Json{{"channel", "recording"}, {"method", method}, {"args", args}}.dump();
}

inline std::string wait(int milliseconds)
{
    return Json{{"wait", milliseconds}}.dump();
}

}  // namespace vlm::testing
