/*
 * Finds the default input's display name with two PulseAudio introspection requests on a
 * short-lived connection. Server info gives the default source's name, and source info by that
 * name gives its description. Each request goes through ask, which runs the connection until the
 * callback marks it done or one second passes. A request that did not finish is cancelled.
 */
#include "audio/devices/default_input_device_name.h"

#include "audio/devices/pulse_connection.h"

#include <pulse/introspect.h>

#include <optional>

namespace vlm {

namespace {

constexpr std::chrono::milliseconds kQueryLimit{1000};

struct NameQuery {
    bool isDone = false;
    std::string value;
};

void receiveServerInfo(pa_context*, const pa_server_info* info, void* userData)
{
    auto* query = static_cast<NameQuery*>(userData);
    if (info != nullptr && info->default_source_name != nullptr) {
        query->value = info->default_source_name;
    }
    // Server info comes as a single reply, so it ends the query whether or not it carried a name.
    query->isDone = true;
}

void receiveSourceInfo(pa_context*, const pa_source_info* info, int isLast, void* userData)
{
    auto* query = static_cast<NameQuery*>(userData);
    // The list ends with a call whose isLast is nonzero and that carries no source; only earlier
    // calls give the description.
    if (isLast == 0 && info != nullptr && info->description != nullptr) {
        query->value = info->description;
    }
    if (isLast != 0) {
        query->isDone = true;
    }
}

// Runs one introspection request to its end; nullopt when the server did not answer in time.
template <typename Request>
std::optional<std::string> ask(PulseConnection& connection, const std::atomic<bool>& keepGoing, Request request)
{
    NameQuery query;
    pa_operation* operation = request(&query);
    if (operation == nullptr) {
        return std::nullopt;
    }
    const bool isDone = connection.runUntil([&query] { return query.isDone; }, kQueryLimit, keepGoing);
    if (!isDone) {
        pa_operation_cancel(operation);
    }
    // Released either way; a cancelled operation no longer calls back into the query on this
    // stack.
    pa_operation_unref(operation);
    if (!isDone) {
        return std::nullopt;
    }
    return query.value;
}

}  // namespace

std::string defaultInputDeviceName(AudioBackendChoice choice)
{
    if (choice == AudioBackendChoice::null) {
        return kNullMicrophoneName;
    }
    // Never cleared, so only the time limits end the waits.
    const std::atomic<bool> keepGoing{true};
    PulseConnection connection("Velmorant");
    if (!connection.connect(kPulseConnectLimit, keepGoing)) {
        // Only the automatic choice falls back to the null microphone; an explicit pulse choice
        // with no server gives an empty name.
        return choice == AudioBackendChoice::automatic ? kNullMicrophoneName : std::string();
    }
    const std::optional<std::string> sourceName = ask(connection, keepGoing, [&connection](NameQuery* query) {
        return pa_context_get_server_info(connection.context(), receiveServerInfo, query);
    });
    if (!sourceName || sourceName->empty()) {
        return {};
    }
    const std::optional<std::string> description = ask(connection, keepGoing, [&](NameQuery* query) {
        return pa_context_get_source_info_by_name(connection.context(), sourceName->c_str(), receiveSourceInfo, query);
    });
    return description.value_or(std::string());
}

}  // namespace vlm
