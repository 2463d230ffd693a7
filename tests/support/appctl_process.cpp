/*
 * Starts velmorant-appctl in a child with a private temporary config folder and home, and talks to
 * it by JSON lines: send writes one, and waitFor scans the output from an index for a matching
 * parsed object. state and call note the output length before sending, so only replies after their
 * request count. stateWhen repeats state until its predicate holds or its deadline passes. restart
 * and killAndStart reuse the same command, so preferences and home carry over from one run to the
 * next.
 */
#include "support/appctl_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <algorithm>

namespace vlm::test {

AppctlProcess::AppctlProcess(const QStringList& prefix, const std::optional<QString>& monitorDisplay)
{
    QDir().mkpath(configDir());
    QDir().mkpath(_folder.path() + "/home");
    _command = prefix;
    // Everything after the prefix is one env invocation, so the variables reach appctl only and
    // the prefix wraps the whole command.
    _command << "env" << "VELMORANT_CONFIG_DIR=" + configDir() << "HOME=" + _folder.path() + "/home"
             << "XDG_CONFIG_HOME=" + _folder.path() + "/home/.config";
    if (monitorDisplay)
        _command << "QT_QPA_PLATFORM=xcb" << "DISPLAY=" + *monitorDisplay;
    else
        _command << "QT_QPA_PLATFORM=offscreen";
    _command << VELMORANT_BIN_DIR "/velmorant-appctl" << "--audio" << "null";
    if (monitorDisplay)
        _command << "--monitor" << QString::fromLatin1(kMonitorSize);
    _isStarted = _process.start(_command);
}

bool AppctlProcess::restart(int timeoutMs)
{
    const bool hasQuit = _process.finish(timeoutMs);
    _isStarted = _process.start(_command);
    return hasQuit && _isStarted;
}

bool AppctlProcess::killAndStart(int timeoutMs)
{
    const bool hasEnded = _process.kill(timeoutMs);
    _isStarted = _process.start(_command);
    return hasEnded && _isStarted;
}

void AppctlProcess::send(const Json& line)
{
    _process.writeLine(line.dump());
}

int AppctlProcess::waitFor(const std::function<bool(const Json&)>& predicate, int timeoutMs, int fromIndex)
{
    return _process.waitForLine(
        [&](const std::string& line) {
            // Parsing without exceptions turns a non-JSON output line into a discarded value,
            // which is not an object and so never matches.
            const Json json = Json::parse(line, nullptr, false);
            return json.is_object() && predicate(json);
        },
        timeoutMs, fromIndex);
}

AppctlProcess::Json AppctlProcess::state(const std::string& viewModel, int timeoutMs)
{
    const int from = static_cast<int>(_process.lines().size());
    send({{"state", viewModel}});
    const int index = waitFor(
        [&](const Json& line) { return line.value("vm", "") == viewModel && line.contains("state"); }, timeoutMs, from);
    // The matched line is parsed again to return its state member; -1 from waitFor gives null.
    return index < 0 ? Json() : Json::parse(_process.lines()[index])["state"];
}

AppctlProcess::Json AppctlProcess::stateWhen(const std::string& viewModel,
                                             const std::function<bool(const Json&)>& predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    Json last;
    do {
        // At least 1 ms, so the last pass never hands state a time-out of 0 or less once the
        // deadline is nearly spent.
        last = state(viewModel, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        if (last.is_object() && predicate(last))
            break;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return last;
}

AppctlProcess::Json AppctlProcess::call(const std::string& viewModel, const std::string& operation,
                                        const Json& arguments, int timeoutMs)
{
    const int from = static_cast<int>(_process.lines().size());
    send({{"vm", viewModel}, {"op", operation}, {"args", arguments}});
    const int index = waitFor(
        [&](const Json& line) {
            return line.value("vm", "") == viewModel && line.value("op", "") == operation
                && (line.contains("result") || line.contains("error"));
        },
        timeoutMs, from);
    return index < 0 ? Json() : Json::parse(_process.lines()[index]);
}

std::vector<AppctlProcess::Json> AppctlProcess::output()
{
    std::vector<Json> parsed;
    // Non-JSON lines are kept as discarded values, so indexes here match those of
    // process().lines().
    for (const std::string& line : _process.lines())
        parsed.push_back(Json::parse(line, nullptr, false));
    return parsed;
}

}  // namespace vlm::test
