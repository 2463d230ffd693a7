#include "services/lan/lan_messages.h"

#include "services/lan/lan_datagram.h"

namespace vlm::app {

namespace {
std::string text(const QString& value)
{
    return value.toStdString();
}
}  // namespace

nlohmann::ordered_json LanMessages::ping(const QString& controllerId, const QString& pairToken)
{
    auto message = LanDatagram::envelope("ping");
    message["controllerId"] = text(controllerId);
    // Only a ping to a node this Main holds a token for, sent to its proven address.
    if (!pairToken.isEmpty())
        message["pairToken"] = text(pairToken);
    return message;
}

nlohmann::ordered_json LanMessages::hello(const LocalCameraNode& node)
{
    auto message = LanDatagram::envelope("hello");
    message["node"] = node.toNetworkJson();
    return message;
}

nlohmann::ordered_json LanMessages::pairRequest(const QString& targetNodeId, const QString& controllerId,
                                                const QString& controllerName, const QString& pairingCode,
                                                const QString& pairToken)
{
    auto message = LanDatagram::envelope("pairRequest");
    message["targetNodeId"] = text(targetNodeId);
    message["controllerId"] = text(controllerId);
    message["controllerName"] = text(controllerName);
    message["pairingCode"] = text(pairingCode);
    // Lets a paired Main re-pair without a code; absent when it holds no token.
    if (!pairToken.isEmpty())
        message["pairToken"] = text(pairToken);
    return message;
}

nlohmann::ordered_json LanMessages::pairResponse(const QString& targetControllerId, const QString& pairToken,
                                                 bool accepted, const QString& resultMessage,
                                                 const LocalCameraNode& node)
{
    auto message = LanDatagram::envelope("pairResponse");
    message["targetControllerId"] = text(targetControllerId);
    message["pairToken"] = text(pairToken);
    message["accepted"] = accepted;
    message["message"] = text(resultMessage);
    message["node"] = node.toNetworkJson();
    return message;
}

nlohmann::ordered_json LanMessages::command(const QString& targetNodeId, const QString& controllerId,
                                            const QString& pairToken, LocalCameraRemoteCommand command,
                                            const std::optional<QString>& cameraId, std::optional<bool> enabled)
{
    auto message = LanDatagram::envelope("command");
    message["targetNodeId"] = text(targetNodeId);
    message["controllerId"] = text(controllerId);
    message["pairToken"] = text(pairToken);
    message["command"] = std::string(valueName(command));
    message["cameraId"] = cameraId ? nlohmann::ordered_json(text(*cameraId)) : nlohmann::ordered_json(nullptr);
    message["enabled"] = enabled ? nlohmann::ordered_json(*enabled) : nlohmann::ordered_json(nullptr);
    return message;
}

nlohmann::ordered_json LanMessages::nodeStatus(const QString& targetControllerId, const QString& pairToken,
                                               const LocalCameraNode& node)
{
    auto message = LanDatagram::envelope("nodeStatus");
    message["targetControllerId"] = text(targetControllerId);
    message["pairToken"] = text(pairToken);
    message["node"] = node.toNetworkJson();
    return message;
}

}  // namespace vlm::app
