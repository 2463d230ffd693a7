/*
 * Runs the studio's view models headless, driven by JSON lines. The constructor starts the clock
 * and builds `ChannelHosts` over the `HandOverClock` host side. It then points the app at the app
 * side, provides and creates the view models, and wraps each in an adapter whose change
 * notifications print reports. Input lines queue in `_lines`, and `_runNext` runs them in order
 * until a wait or a non-async operation sets `_busy`; the end of that wait or operation clears it
 * and resumes the queue. Every output line passes through `_print` with an elapsed-time stamp.
 * `_finish` runs once, either when input has ended and the queue drains or from the destructor.
 */
#include "appctl_driver.h"

#include "channel_hosts.h"
#include "platform/host_messenger.h"
#include "viewmodels/studio_view_models.h"
#include "views/program/program_frame_tap.h"

#include <QTimer>

#include <cstdio>

namespace vlm::appctl {

namespace {

// A day is far longer than any run needs; a wait the timer cannot take is refused.
constexpr double kLongestWait = 24.0 * 60 * 60 * 1000;

// Takes a JSON number of milliseconds between 0 and a day. The negated range test also rejects
// NaN, and fractions truncate, so 2.9 waits 2 ms. The largest value, 86400000, fits in an int.
int waitMilliseconds(const Json& value)
{
    if (!value.is_number())
        throw OperationError("wait takes a number of milliseconds");
    const double milliseconds = value.get<double>();
    if (!(milliseconds >= 0 && milliseconds <= kLongestWait))
        throw OperationError("wait takes 0 to 86400000 milliseconds");
    return static_cast<int>(milliseconds);
}

// A missing key and a non-string value both give the same error.
std::string textMember(const Json& line, const char* key)
{
    const auto found = line.find(key);
    if (found == line.end() || !found->is_string())
        throw OperationError(std::string("\"") + key + "\" must be a string");
    return found->get<std::string>();
}

}  // namespace

AppctlDriver::AppctlDriver(std::optional<QSize> monitorSize)
    : _handOvers(_messengers.host(), std::chrono::milliseconds(app::ProgramFrameTap::kPeriodMs))
{
    _clock.start();
    // The hosts are built on the clock rather than on the raw host side, so every call to the host
    // passes through it and program pictures get timed.
    _hosts = std::make_unique<ChannelHosts>(_handOvers);
    // The app messenger is set before the view models are provided and created.
    app::setHostMessenger(&_messengers.app());
    app::provideStudioViewModels(_providers);
    app::createStartupViewModels(_providers);
    _adapters = makeViewModelAdapters(monitorSize, _handOvers);
    for (const auto& adapter : _adapters) {
        adapter->attach(_providers);
        // The changes gathered while attaching are taken and dropped, so the first report holds
        // only later changes.
        adapter->takeChanges();
        // The adapter pointer stays valid because `_adapters` lives as long as the driver, and
        // `this` as the connection context drops the connection with the driver.
        ViewModelAdapter* reported = adapter.get();
        connect(&adapter->notifier(), &app::StateNotifierBase::changed, this,
                [this, reported]() { _reportChanges(*reported); });
    }
}

AppctlDriver::~AppctlDriver()
{
    _finish();
}

void AppctlDriver::addLine(const std::string& line)
{
    _lines.push_back(line);
    _runNext();
}

void AppctlDriver::endOfInput()
{
    _inputEnded = true;
    _runNext();
}

void AppctlDriver::_runNext()
{
    while (!_busy && !_lines.empty()) {
        const std::string line = std::move(_lines.front());
        _lines.pop_front();
        _runLine(line);
    }
    // Async operations never hold `_busy`, so finishing can happen while one is still pending; its
    // result is then dropped in `_runOperation`.
    if (!_busy && _lines.empty() && _inputEnded)
        _finish();
}

ViewModelAdapter* AppctlDriver::_adapterNamed(const std::string& name) const
{
    for (const auto& adapter : _adapters) {
        if (adapter->name() == name)
            return adapter.get();
    }
    return nullptr;
}

void AppctlDriver::_runLine(const std::string& line)
{
    // Lines of only spaces, tabs or carriage returns are skipped without output.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return;
    try {
        const Json json = Json::parse(line);
        if (!json.is_object())
            throw OperationError("a line is one JSON object");
        // Keys are checked in order: `wait`, then `state`, then `vm` with `op`. A line holding
        // several is taken as the first that matches.
        if (json.contains("wait")) {
            const int milliseconds = waitMilliseconds(json.at("wait"));
            _busy = true;
            // The timer's context is the driver, so the callback does not run once the driver is
            // gone.
            QTimer::singleShot(milliseconds, this, [this]() {
                _busy = false;
                _runNext();
            });
            return;
        }
        if (json.contains("state")) {
            const std::string name = textMember(json, "state");
            ViewModelAdapter* adapter = _adapterNamed(name);
            if (!adapter)
                throw OperationError("no view model named " + name);
            _print({{"vm", name}, {"state", adapter->state()}});
            return;
        }
        const std::string name = textMember(json, "vm");
        const std::string operation = textMember(json, "op");
        const bool isAsync = json.value("async", false);
        ViewModelAdapter* adapter = _adapterNamed(name);
        // An unknown view model prints an error naming the vm and op, and leaves `_busy` clear so
        // the next line runs.
        if (!adapter) {
            _print({{"vm", name}, {"op", operation}, {"error", "no view model named " + name}});
            return;
        }
        // `_busy` is set before the coroutine starts. If the operation completes at once,
        // `_runOperation` clears it and calls `_runNext` from inside this call, which may drain
        // the rest of the queue.
        if (!isAsync)
            _busy = true;
        _runOperation(adapter, operation, json.contains("args") ? json.at("args") : Json::object(), isAsync);
    } catch (const std::exception& error) {
        // Parse and argument errors print a line with only `error`, since the vm and op may not be
        // known.
        _print({{"error", error.what()}});
    }
}

QCoro::Task<> AppctlDriver::_runOperation(ViewModelAdapter* adapter, std::string operation, Json arguments,
                                          bool isAsync)
{
    // The vm and op are filled in before the call, so a failure line still names them.
    Json line{{"vm", adapter->name()}, {"op", operation}};
    try {
        const OperationArguments named(std::move(arguments));
        line["result"] = co_await adapter->call(operation, named);
    } catch (const std::exception& error) {
        line["error"] = error.what();
    }
    // After `_finish`, results are neither printed nor allowed to restart the queue.
    if (_finished)
        co_return;
    _print(std::move(line));
    if (!isAsync) {
        _busy = false;
        _runNext();
    }
}

void AppctlDriver::_reportChanges(ViewModelAdapter& adapter)
{
    if (_finished)
        return;
    // The report holds the new log lines and changed fields since the previous take.
    const StateReport report = adapter.takeChanges();
    for (const std::string& text : report.newLogLines)
        _print({{"vm", adapter.name()}, {"log", text}});
    if (!report.changedFields.empty())
        _print({{"vm", adapter.name()}, {"changed", report.changedFields}});
}

void AppctlDriver::_print(Json line)
{
    // `t` is set first and `update` merges the line in; a `t` key in `line` would replace the
    // stamp.
    Json stamped{{"t", _clock.elapsed()}};
    stamped.update(line);
    // This writes the JSON on one line without ASCII escaping, and replaces invalid UTF-8 instead
    // of throwing.
    const auto text = stamped.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fprintf(stdout, "%s\n", text.c_str());
    // Each line is flushed so a reader on the pipe sees it at once.
    std::fflush(stdout);
}

void AppctlDriver::_finish()
{
    if (_finished)
        return;
    _finished = true;
    // As the studio quits: the view models flush their saves (newest first), then the host goes.
    _providers.dispose();
    // The hosts go only after the view models have flushed, and the app messenger is cleared only
    // after the hosts are gone.
    _hosts.reset();
    app::setHostMessenger(nullptr);
    emit finished();
}

}  // namespace vlm::appctl
