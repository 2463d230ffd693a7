/*
 * Drives a hostctl child process for tests: it starts the tool with an audio argument, sends each
 * call as one JSON line on its standard input, and collects its standard output as JSON lines.
 * readAvailable splits buffered output at newlines into raw strings and parsed values, which are
 * kept for the object's whole life, so waitFor and the event queries see every line read so far.
 * waitForReply looks for a reply numbered with the count of calls made, so it belongs right after
 * the call it waits on, with no other call in between. finish closes input and waits for exit; the
 * destructor does the same with a kill fallback.
 */
#include "hostctl_process.h"

#include <QDeadlineTimer>

namespace vlm::test {

HostctlProcess::HostctlProcess(const QProcessEnvironment& environment, const QString& audio)
{
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant-hostctl"), {QStringLiteral("--audio"), audio});
    // The result is not checked; if the tool never starts, its state stays NotRunning and waitFor
    // gives up as soon as no read line matches.
    _process.waitForStarted(10000);
}

HostctlProcess::~HostctlProcess()
{
    if (_process.state() != QProcess::NotRunning) {
        // Input is closed first so the tool sees end of input before the 10 s wait; only if it is
        // still running after that is it killed.
        _process.closeWriteChannel();
        if (!_process.waitForFinished(10000)) {
            _process.kill();
            _process.waitForFinished(2000);
        }
    }
}

void HostctlProcess::call(const std::string& channel, const std::string& method, const Json& args)
{
    // Calls are numbered from 1, and waitForReply matches a reply against this count.
    ++_calls;
    // The trailing newline ends the call, one call per line.
    const std::string line = Json{{"channel", channel}, {"method", method}, {"args", args}}.dump() + "\n";
    _process.write(line.c_str());
    _process.waitForBytesWritten(1000);
}

void HostctlProcess::readAvailable()
{
    // Output can arrive split mid-line, so the unfinished tail stays in _pending until its newline
    // arrives: "ab\ncd" stores "ab" and keeps "cd".
    _pending += _process.readAllStandardOutput();
    qsizetype end = _pending.indexOf('\n');
    while (end >= 0) {
        const std::string line = _pending.left(end).toStdString();
        _pending.remove(0, end + 1);
        if (!line.empty()) {
            _rawLines.push_back(line);
            // Parsing with exceptions off keeps a malformed line in the list as a non-object value
            // instead of throwing; broadcastEvents skips such values by testing is_object.
            _lines.push_back(Json::parse(line, nullptr, false));
        }
        end = _pending.indexOf('\n');
    }
}

bool HostctlProcess::waitFor(const std::function<bool(const Json&)>& matches, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // looked starts at 0, so lines read before this call are tested too and an event that already
    // arrived matches at once; each line is tested only once per call.
    std::size_t looked = 0;
    while (true) {
        readAvailable();
        for (; looked < _lines.size(); ++looked) {
            if (matches(_lines[looked]))
                return true;
        }
        // The deadline and exit are checked after matching, so the last output read before the
        // tool exits is still examined.
        if (deadline.hasExpired() || _process.state() == QProcess::NotRunning)
            return false;
        // Waits at most 50 ms for more output before looping, so a result can come up to about 50
        // ms after timeoutMs.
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

bool HostctlProcess::waitForReply(const std::string& method, int timeoutMs)
{
    // Captured on entry: the reply must carry the number of the most recent call.
    const int sequence = _calls;
    return waitFor(
        [&](const Json& line) { return line.value("reply", 0) == sequence && line.value("method", "") == method; },
        timeoutMs);
}

std::vector<HostctlProcess::Json> HostctlProcess::broadcastEvents(const std::string& type,
                                                                  const std::string& channelId) const
{
    std::vector<Json> events;
    for (const Json& line : _lines) {
        // An empty channelId matches events from every channel.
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
    // Gives -1 on timeout without killing the tool; the destructor stops it later.
    if (!_process.waitForFinished(timeoutMs))
        return -1;
    // Reads the last output after exit so statesOf and broadcastEvents see the final lines.
    readAvailable();
    // A crash also gives -1, the same as a timeout.
    return _process.exitStatus() == QProcess::NormalExit ? _process.exitCode() : -1;
}

}  // namespace vlm::test
