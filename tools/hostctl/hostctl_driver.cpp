/*
 * Runs JSON command lines one at a time against method channels on the app side of a messenger
 * pair whose host side serves the channel hosts. It prints every reply and event as a time-stamped
 * JSON line. A call or a wait sets _busy, and the reply or timer clears it and re-enters runNext,
 * which drains queued lines until the next busy step. When input has ended and nothing is queued
 * or running, the hosts are torn down and finished is emitted.
 */
#include "hostctl_driver.h"

#include "channel_hosts.h"
#include "json_values.h"
#include "protocol/channel_names.h"

#include <QTimer>

#include <cstdio>

namespace vlm::hostctl {

namespace {

struct ChannelNames {
    const char* key;
    const char* methods;
    const char* events;
};

// The key is what a command's "channel" names and what event lines carry under "event".
constexpr ChannelNames kChannels[] = {
    {"audio", protocol::kAudioMethods, protocol::kAudioEvents},
    {"recording", protocol::kRecordingMethods, protocol::kRecordingEvents},
    {"broadcast", protocol::kBroadcastMethods, protocol::kBroadcastEvents},
};

// A day is far longer than any run needs; a wait the timer cannot take is refused.
constexpr double kLongestWait = 24.0 * 60 * 60 * 1000;

int waitMilliseconds(const Json& value)
{
    if (!value.is_number())
        throw BadArgument("wait takes a number of milliseconds");
    const double milliseconds = value.get<double>();
    // The negated range test refuses anything outside 0 to one day. Fractions are truncated, so
    // 2.9 waits 2 ms.
    if (!(milliseconds >= 0 && milliseconds <= kLongestWait))
        throw BadArgument("wait takes 0 to 86400000 milliseconds");
    return static_cast<int>(milliseconds);
}

}  // namespace

HostctlDriver::HostctlDriver()
{
    _clock.start();
    _hosts = std::make_unique<ChannelHosts>(_messengers.host());
    for (const auto& names : kChannels) {
        const std::string key = names.key;
        _methods[key] = std::make_unique<engine::MethodChannel>(_messengers.app(), names.methods);
        auto events = std::make_unique<engine::EventChannel>(_messengers.app(), names.events);
        // Each event or stream error on a channel becomes one printed line tagged with the channel
        // key; the third handler is left empty.
        events->listen({
            [this, key](const engine::EncodableValue& event) { print({{"event", key}, {"data", toJson(event)}}); },
            [this, key](const engine::MethodError& error) {
                print({{"event", key}, {"error", {{"code", error.code}, {"message", error.message}}}});
            },
            {},
        });
        _events[key] = std::move(events);
    }
}

HostctlDriver::~HostctlDriver() = default;

void HostctlDriver::addLine(const std::string& line)
{
    _lines.push_back(line);
    runNext();
}

void HostctlDriver::endOfInput()
{
    _inputEnded = true;
    runNext();
}

void HostctlDriver::runNext()
{
    while (!_busy && !_lines.empty()) {
        auto line = std::move(_lines.front());
        _lines.pop_front();
        runLine(line);
    }
    if (!_busy && _lines.empty() && _inputEnded)
        finish();
}

void HostctlDriver::runLine(const std::string& line)
{
    // Empty and whitespace-only lines, including a lone carriage return, are skipped without
    // output.
    if (line.find_first_not_of(" \t\r") == std::string::npos)
        return;
    try {
        const auto json = Json::parse(line);
        if (!json.is_object())
            throw BadArgument("a line is one JSON object");
        // A wait takes precedence over any channel or method keys on the same line. Events keep
        // printing during it because the event loop keeps running.
        if (json.contains("wait")) {
            const int milliseconds = waitMilliseconds(json.at("wait"));
            _busy = true;
            QTimer::singleShot(milliseconds, this, [this] {
                _busy = false;
                runNext();
            });
            return;
        }
        // A missing channel or method key throws from the JSON library and is printed as an error
        // line, so one bad line does not stop the run.
        const auto channel = json.at("channel").get<std::string>();
        if (!_methods.count(channel))
            throw BadArgument("unknown channel " + channel);
        // Without args the method receives a null value.
        const auto args = json.contains("args") ? toEncodable(json.at("args")) : engine::EncodableValue{};
        call(channel, json.at("method").get<std::string>(), args);
    } catch (const std::exception& error) {
        print({{"error", error.what()}});
    }
}

void HostctlDriver::call(const std::string& channel, const std::string& method, const engine::EncodableValue& args)
{
    // Sequence numbers start at 1 and tie each reply line to its call.
    const int sequence = ++_calls;
    _busy = true;
    _methods[channel]->invokeMethod(method, args, [this, sequence, channel, method](engine::MethodReply reply) {
        Json line{{"reply", sequence}, {"channel", channel}, {"method", method}};
        if (auto* success = std::get_if<engine::MethodSuccess>(&reply)) {
            line["result"] = toJson(success->value);
        } else if (auto* error = std::get_if<engine::MethodError>(&reply)) {
            line["error"] = {{"code", error->code}, {"message", error->message}};
        } else {
            line["notImplemented"] = true;
        }
        print(line);
        _busy = false;
        runNext();
    });
}

void HostctlDriver::print(const Json& line)
{
    // The JSON is ordered, so t always comes first; it counts milliseconds since the driver was
    // constructed.
    Json stamped{{"t", _clock.elapsed()}};
    stamped.update(line);
    // Invalid UTF-8 is replaced instead of making dump throw. The flush lets a reader on a pipe
    // see each line at once.
    const auto text = stamped.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
}

void HostctlDriver::finish()
{
    // Both a termination signal and the end of input can lead here, and the reset _hosts makes
    // only the first call emit finished.
    if (!_hosts)
        return;
    // The same teardown as the studio; events it queues have no one left to reach.
    _hosts.reset();
    emit finished();
}

}  // namespace vlm::hostctl
