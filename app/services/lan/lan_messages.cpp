/*
 * Writes each outgoing message kind as an ordered_json object. The envelope from LanDatagram comes
 * first, then the kind's keys in the order assigned here, which ordered_json keeps. QString values
 * become std::string through text(), and the caller encodes the result. Token keys are left out
 * when the token is empty. The command's cameraId and enabled are written as null when unset,
 * which readCommand accepts.
 */
#include "services/lan/lan_messages.h"

#include "protocol/lan_protocol.h"
#include "services/lan/lan_datagram.h"

namespace vlm::app {

namespace {

namespace lan = protocol::lan;

std::string text(const QString& value)
{
    // toStdString converts to UTF-8, which the JSON encoder expects.
    return value.toStdString();
}
}  // namespace

nlohmann::ordered_json LanMessages::ping(const QString& controllerId, const QString& pairToken)
{
    auto message = LanDatagram::envelope(lan::kPing);
    message[lan::kControllerId] = text(controllerId);
    // Only a ping to a node this Main holds a token for, sent to its proven address.
    if (!pairToken.isEmpty())
        message[lan::kPairToken] = text(pairToken);
    return message;
}

nlohmann::ordered_json LanMessages::hello(const LocalCameraNode& node)
{
    auto message = LanDatagram::envelope(lan::kHello);
    // The node's stored network form is sent unchanged.
    message[lan::kNode] = node.toNetworkJson();
    return message;
}

nlohmann::ordered_json LanMessages::pairRequest(const QString& targetNodeId, const QString& controllerId,
                                                const QString& controllerName, const QString& pairingCode,
                                                const QString& nonce, const QString& pairToken)
{
    auto message = LanDatagram::envelope(lan::kPairRequest);
    message[lan::kTargetNodeId] = text(targetNodeId);
    message[lan::kControllerId] = text(controllerId);
    message[lan::kControllerName] = text(controllerName);
    message[lan::kPairingCode] = text(pairingCode);
    message[lan::kPairNonce] = text(nonce);
    // Lets a paired Main re-pair without a code; absent when it holds no token.
    if (!pairToken.isEmpty())
        message[lan::kPairToken] = text(pairToken);
    return message;
}

// accepted, message and nonce are always written, even when resultMessage or nonce is empty.
nlohmann::ordered_json LanMessages::pairResponse(const QString& targetControllerId, const QString& pairToken,
                                                 bool accepted, const QString& resultMessage,
                                                 const LocalCameraNode& node, const QString& nonce)
{
    auto message = LanDatagram::envelope(lan::kPairResponse);
    message[lan::kTargetControllerId] = text(targetControllerId);
    message[lan::kPairToken] = text(pairToken);
    message[lan::kAccepted] = accepted;
    message[lan::kMessage] = text(resultMessage);
    message[lan::kNode] = node.toNetworkJson();
    message[lan::kPairNonce] = text(nonce);
    return message;
}

nlohmann::ordered_json LanMessages::command(const QString& targetNodeId, const QString& controllerId,
                                            const QString& pairToken, LocalCameraRemoteCommand command,
                                            const std::optional<QString>& cameraId, std::optional<bool> enabled)
{
    auto message = LanDatagram::envelope(lan::kCommand);
    message[lan::kTargetNodeId] = text(targetNodeId);
    message[lan::kControllerId] = text(controllerId);
    message[lan::kPairToken] = text(pairToken);
    // The name comes from valueName; the receiving reader maps it back with enumFromName.
    message[lan::kCommandName] = std::string(valueName(command));
    // Both branches are wrapped as ordered_json so the conditional has one type. The key is always
    // present, holding null when no camera is named.
    message[lan::kCameraId] = cameraId ? nlohmann::ordered_json(text(*cameraId)) : nlohmann::ordered_json(nullptr);
    message[lan::kEnabled] = enabled ? nlohmann::ordered_json(*enabled) : nlohmann::ordered_json(nullptr);
    return message;
}

nlohmann::ordered_json LanMessages::nodeStatus(const QString& targetControllerId, const QString& pairToken,
                                               const LocalCameraNode& node)
{
    auto message = LanDatagram::envelope(lan::kNodeStatus);
    message[lan::kTargetControllerId] = text(targetControllerId);
    // Always written, since readNodeStatus drops a status without a pair token.
    message[lan::kPairToken] = text(pairToken);
    message[lan::kNode] = node.toNetworkJson();
    return message;
}

}  // namespace vlm::app
