/*
 * Drives the local camera LAN service from line-based JSON, for tests. begin subscribes to the
 * service's events and starts it. addLine parses each input line and runs the named operation.
 * endOfInput cancels the subscription, stops the service and emits finished(0). Each event, start
 * result and operation result is printed to stdout as one compact JSON line stamped with
 * milliseconds since construction. The settings supply this node's id, role and name, which are
 * sent as a snapshot with start, pair responses and node statuses.
 */
#include "lan_driver.h"

#include <QCoreApplication>

#include <cstdio>

namespace vlm::lan {

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString& value)
{
    return value.toStdString();
}

// A missing value prints as JSON null, so the key is present in the output either way.
Json optionalText(const std::optional<QString>& value)
{
    return value ? Json(text(*value)) : Json(nullptr);
}

Json nodeJson(const app::LocalCameraNode& node)
{
    // Adds address on top of toNetworkJson's fields, overwriting any address key those fields
    // held.
    Json json = node.toNetworkJson();
    json["address"] = node.address;
    return json;
}

// A visitor over the service's events. std::visit calls the overload for the held alternative, and
// each overload maps it to an object whose "event" key names the kind. A new event alternative
// needs an overload here, or the visit in begin will not compile.
struct EventPrinter {
    Json operator()(const app::LocalCameraTransportError& event) const
    {
        return {{"event", "transportError"}, {"message", text(event.message)}};
    }
    Json operator()(const app::LocalCameraJoinRequestReceived& event) const
    {
        return {{"event", "joinRequest"},       {"targetControllerId", text(event.targetControllerId)},
                {"joinToken", text(event.joinToken)}, {"pairingCode", text(event.pairingCode)},
                {"node", nodeJson(event.node)}};
    }
    Json operator()(const app::LocalCameraNodeStatusReceived& event) const
    {
        return {{"event", "nodeStatus"},
                {"targetControllerId", text(event.targetControllerId)},
                {"pairToken", text(event.pairToken)},
                {"node", nodeJson(event.node)}};
    }
    Json operator()(const app::LocalCameraCommandReceived& event) const
    {
        return {{"event", "command"},
                {"targetNodeId", text(event.targetNodeId)},
                {"controllerId", text(event.controllerId)},
                {"pairToken", text(event.pairToken)},
                {"command", std::string(app::valueName(event.command))},
                {"address", text(event.address)},
                {"port", event.port},
                {"cameraId", optionalText(event.cameraId)},
                {"enabled", event.enabled ? Json(*event.enabled) : Json(nullptr)}};
    }
    Json operator()(const app::LocalCameraPairResponseReceived& event) const
    {
        return {{"event", "pairResponse"},      {"targetControllerId", text(event.targetControllerId)},
                {"pairToken", text(event.pairToken)}, {"accepted", event.accepted},
                {"message", text(event.message)}, {"node", nodeJson(event.node)},
                {"nonce", text(event.nonce)}};
    }
    Json operator()(const app::LocalCameraPairRequestReceived& event) const
    {
        return {{"event", "pairRequest"},
                {"targetNodeId", text(event.targetNodeId)},
                {"controllerId", text(event.controllerId)},
                {"controllerName", text(event.controllerName)},
                {"pairingCode", text(event.pairingCode)},
                {"nonce", text(event.nonce)},
                {"address", text(event.address)},
                {"port", event.port}};
    }
    Json operator()(const app::LocalCameraSweepDiagnostic& event) const
    {
        return {{"event", "sweepDiagnostic"}, {"text", text(event.text)}};
    }
    Json operator()(const app::LocalCameraControllerSeen& event) const
    {
        return {{"event", "controllerSeen"},
                {"controllerId", text(event.controllerId)},
                {"pairToken", text(event.pairToken)},
                {"address", text(event.address)},
                {"port", event.port}};
    }
    Json operator()(const app::LocalCameraNodeSeen& event) const
    {
        return {{"event", "nodeSeen"}, {"node", nodeJson(event.node)}};
    }
};

// Returns an empty string for a missing or non-string key, so a numeric controllerId is sent as
// empty rather than rejected.
QString stringOf(const nlohmann::json& operation, const char* key)
{
    const auto found = operation.find(key);
    return found != operation.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                          : QString();
}

// nodeId and address default to empty, and the port defaults to 47500, the same default _run uses.
app::LocalCameraNode nodeFromOperation(const nlohmann::json& operation)
{
    app::LocalCameraNode node;
    node.id = operation.value("nodeId", "");
    node.address = operation.value("address", "");
    node.controlPort = operation.value("port", 47500);
    return node;
}

}  // namespace

LanDriver::LanDriver(Settings settings, QObject* parent) : QObject(parent), _settings(std::move(settings))
{
    // The clock starts here, so each printed t is milliseconds since construction.
    _clock.start();
}

// Subscribes before starting so events raised during start are printed too. The _start task is not
// awaited here; it prints its own line when done.
void LanDriver::begin()
{
    _subscription = _service.events().subscribe([this](const app::LocalCameraLanEvent& event) {
        _print(std::visit(EventPrinter{}, event));
    });
    _start();
}

QCoro::Task<> LanDriver::_start()
{
    const auto error = co_await _service.start(_settings.nodeId, _settings.role, _snapshot());
    const auto address = co_await _service.primaryLanIpv4();
    // started is true when start returned no error. error and primaryLanIpv4 print as text or
    // null.
    _print({{"started", !error}, {"error", optionalText(error)}, {"primaryLanIpv4", optionalText(address)}});
}

void LanDriver::addLine(const std::string& line)
{
    // Parsing with exceptions off turns bad JSON into a discarded value, which is not an object,
    // so it gets the same error line as an object without op.
    nlohmann::json operation = nlohmann::json::parse(line, nullptr, false);
    if (!operation.is_object() || !operation.contains("op")) {
        _print({{"error", "not an operation: " + line}});
        return;
    }
    // The returned task is not awaited, so operations from several lines can be in flight at once
    // and their done lines can come out of input order.
    _run(std::move(operation));
}

QCoro::Task<> LanDriver::_run(nlohmann::json operation)
{
    const std::string op = operation.value("op", "");
    const QString address = stringOf(operation, "address");
    // Read once for every op but used only by sendPairResponse and sendNodeStatus. quint16 keeps
    // the low 16 bits, so 70000 becomes 4464.
    const auto port = quint16(operation.value("port", 47500));
    std::optional<QString> error;
    if (op == "stop") {
        // stop and discover report no error, so their done line carries error null.
        co_await _service.stop();
    } else if (op == "discover") {
        co_await _service.requestDiscovery();
    } else if (op == "sendPairRequest") {
        error = co_await _service.sendPairRequest(stringOf(operation, "controllerId"),
                                                  stringOf(operation, "controllerName"), nodeFromOperation(operation),
                                                  stringOf(operation, "pairingCode"), stringOf(operation, "pairToken"),
                                                  stringOf(operation, "nonce"));
    } else if (op == "sendPairResponse") {
        error = co_await _service.sendPairResponse(address, port, stringOf(operation, "targetControllerId"),
                                                   operation.value("accepted", false), stringOf(operation, "message"),
                                                   stringOf(operation, "pairToken"), _snapshot(),
                                                   stringOf(operation, "nonce"));
    } else if (op == "sendCommand") {
        // A missing or unknown command name falls back to unpair.
        const auto command = app::enumFromName<app::LocalCameraRemoteCommand>(operation.value("command", ""));
        std::optional<QString> cameraId;
        std::optional<bool> enabled;
        // cameraId and enabled stay unset unless given with the right JSON type, so the service
        // can tell "not sent" from an empty string or false.
        if (operation.contains("cameraId") && operation["cameraId"].is_string())
            cameraId = stringOf(operation, "cameraId");
        if (operation.contains("enabled") && operation["enabled"].is_boolean())
            enabled = operation["enabled"].get<bool>();
        error = co_await _service.sendCommand(nodeFromOperation(operation), stringOf(operation, "controllerId"),
                                              stringOf(operation, "pairToken"),
                                              command.value_or(app::LocalCameraRemoteCommand::unpair), cameraId,
                                              enabled);
    } else if (op == "sendNodeStatus") {
        error = co_await _service.sendNodeStatus(address, port, stringOf(operation, "targetControllerId"),
                                                 stringOf(operation, "pairToken"), _snapshot());
    } else {
        // An unknown op prints only this error line and no done line.
        _print({{"error", "unknown operation " + op}});
        co_return;
    }
    _print({{"done", op}, {"error", optionalText(error)}});
}

void LanDriver::endOfInput()
{
    // The subscription is cancelled before stopping, so events raised while stopping are not
    // printed. The stop task is not awaited, so finished(0) is emitted right away.
    _subscription.cancel();
    _service.stop();
    emit finished(0);
}

void LanDriver::_print(nlohmann::ordered_json line)
{
    // t is inserted first, and update appends the line's keys after it, so in the ordered output t
    // leads, e.g. {"t":1520,"done":"discover","error":null}. A line carrying its own t would
    // replace the stamp.
    Json stamped = {{"t", _clock.elapsed()}};
    stamped.update(line);
    // Invalid UTF-8 is replaced rather than throwing, and the flush keeps a reading process in
    // step line by line.
    const std::string out = stamped.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fprintf(stdout, "%s\n", out.c_str());
    std::fflush(stdout);
}

app::LocalCameraNode LanDriver::_snapshot() const
{
    // Only id and name are filled; every other node field keeps its default.
    app::LocalCameraNode node;
    node.id = text(_settings.nodeId);
    node.name = text(_settings.nodeName);
    return node;
}

}  // namespace vlm::lan
