/*
 * Runs the host control program as a child process and talks to it in JSON lines. call() writes
 * one request per line on standard input and counts it. The waits drain standard output, split it
 * into lines and parse each one into _lines. waitForState and waitForReply scan those lines for a
 * broadcast state event, or for the reply carrying the latest call's sequence number. Output is
 * read only during a wait, finish() or kill(), so lines() and broadcastEvents() show only what has
 * been read so far.
 */
#include "hostctl_process.h"

#include <QDeadlineTimer>

namespace vlm::test {

HostctlProcess::HostctlProcess(const QProcessEnvironment& environment, const QString& audio)
{
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant-hostctl"), {QStringLiteral("--audio"), audio});
    // The result is kept for isStarted(). If the start fails, the process is not running and every
    // wait returns false after one scan.
    _isStarted = _process.waitForStarted(10000);
}

namespace {

QProcessEnvironment homeEnvironment(const QString& home, const QString& microphoneWav)
{
    // Starts from the runner's own environment so PATH and the like carry over; only the home and
    // audio variables below are changed.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.remove(QStringLiteral("VELMORANT_NULL_OUT"));
    // An empty path removes the variable rather than setting it to empty text.
    if (microphoneWav.isEmpty())
        environment.remove(QStringLiteral("VELMORANT_NULL_MIC"));
    else
        environment.insert(QStringLiteral("VELMORANT_NULL_MIC"), microphoneWav);
    return environment;
}

}  // namespace

HostctlProcess::HostctlProcess(const QString& home, const QString& microphoneWav)
    : HostctlProcess(homeEnvironment(home, microphoneWav))
{
}

HostctlProcess::~HostctlProcess()
{
    if (_process.state() != QProcess::NotRunning) {
        // Closing standard input first lets the child end by itself; it is killed only after ten
        // seconds without exiting.
        _process.closeWriteChannel();
        if (!_process.waitForFinished(10000)) {
            _process.kill();
            _process.waitForFinished(2000);
        }
    }
}

void HostctlProcess::send(const std::string& line)
{
    // Each request is one newline-terminated line; the call blocks up to five seconds so the line
    // is written before the next wait.
    _process.write((line + "\n").c_str());
    _process.waitForBytesWritten(5000);
}

void HostctlProcess::call(const std::string& channel, const std::string& method, const Json& args)
{
    // Incremented before sending so waitForReply() looks for this count: after three calls it
    // waits for a line whose "reply" is 3.
    ++_calls;
    send(Json{{"channel", channel}, {"method", method}, {"args", args}}.dump());
}

void HostctlProcess::_readAvailable()
{
    // Appends to _pending because a read may end in the middle of a line; the text after the last
    // newline waits for the next read.
    _pending += _process.readAllStandardOutput();
    qsizetype end = _pending.indexOf('\n');
    while (end >= 0) {
        const std::string line = _pending.left(end).toStdString();
        _pending.remove(0, end + 1);
        // Blank lines are skipped in both lists, so _lines and _rawLines stay index-aligned.
        if (!line.empty()) {
            _rawLines.push_back(line);
            // Parsing with exceptions off turns a line that is not JSON into a discarded value
            // instead of throwing; its text stays in _rawLines.
            _lines.push_back(Json::parse(line, nullptr, false));
        }
        end = _pending.indexOf('\n');
    }
}

bool HostctlProcess::waitFor(const std::function<bool(const Json&)>& matches, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // looked keeps its place across loop turns, so each line is tested once per wait. It starts at
    // 0, so lines read by earlier waits are tested again.
    std::size_t looked = 0;
    while (true) {
        _readAvailable();
        for (; looked < _lines.size(); ++looked) {
            if (matches(_lines[looked]))
                return true;
        }
        // Checked after the scan, so lines a process printed before it exited can still match.
        if (deadline.hasExpired() || _process.state() == QProcess::NotRunning)
            return false;
        // Blocks at most 50 ms for more output, which limits how far past the deadline a wait can
        // run.
        _process.waitForReadyRead(50);
    }
}

bool HostctlProcess::waitForState(const std::string& channelId, const std::string& state, int timeoutMs)
{
    return waitFor(
        [&](const Json& line) {
            return line.value("event", "") == "broadcast" && line["data"].value("type", "") == "state"
                && line["data"].value("channelId", "") == channelId && line["data"].value("state", "") == state;
        },
        timeoutMs);
}

std::optional<HostctlProcess::Json> HostctlProcess::waitForReply(const std::string& method, int timeoutMs)
{
    // Captured at the start, so an older reply to the same method with a lower sequence number is
    // passed over.
    const int sequence = _calls;
    std::optional<Json> reply;
    waitFor(
        [&](const Json& line) {
            if (line.value("reply", 0) != sequence || line.value("method", "") != method)
                return false;
            reply = line;
            return true;
        },
        timeoutMs);
    return reply;
}

std::vector<HostctlProcess::Json> HostctlProcess::broadcastEvents(const std::string& type,
                                                                  const std::string& channelId) const
{
    std::vector<Json> events;
    for (const Json& line : _lines) {
        // is_object() keeps lines that did not parse as objects out of the match.
        if (line.is_object() && line.value("event", "") == "broadcast" && line["data"].value("type", "") == type
            && (channelId.empty() || line["data"].value("channelId", "") == channelId))
            events.push_back(line);
    }
    return events;
}

std::vector<std::string> HostctlProcess::statesOf(const std::string& channelId) const
{
    std::vector<std::string> states;
    for (const Json& line : broadcastEvents("state", channelId))
        states.push_back(line["data"].value("state", ""));
    return states;
}

int HostctlProcess::finish(int timeoutMs)
{
    _process.closeWriteChannel();
    const bool hasEnded = _process.waitForFinished(timeoutMs);
    // Reads once more after the wait, so output printed just before exit is in lines().
    _readAvailable();
    if (!hasEnded)
        return -1;
    // A crash or a signal gives -1, the same as a timeout, rather than an exit code.
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}

void HostctlProcess::kill()
{
    _process.kill();
    _process.waitForFinished(10000);
    // Reads only after the process has been reaped, so its last output is collected.
    _readAvailable();
}

}  // namespace vlm::test
