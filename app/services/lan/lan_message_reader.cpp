/*
 * Turns a decoded LAN message into a LanReading by dispatching on its kind string to one reader
 * per kind. Each reader takes its string keys through stringKey, which tells an absent key from
 * one of the wrong type; any wrong type yields an empty reading. Messages meant for a controller
 * are matched on their target id against receiver.ownNodeId through nodeForThisDevice. Pair
 * requests and commands carry their target id into the event without comparing it here. Only hello
 * and ping set the answer flags.
 */
#include "services/lan/lan_message_reader.h"

#include "models/camera/camera_text.h"
#include "protocol/lan_protocol.h"

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;
namespace lan = protocol::lan;

// A key read as a string: absent, a string, or of another type (which drops the datagram).
struct StringKey {
    bool isPresent = false;
    // When set, isPresent is also set and value stays empty.
    bool isWrongType = false;
    QString value;
};

// An absent key returns an empty value, so a caller that does not test isPresent treats absence
// like an empty string.
StringKey stringKey(const Json& message, const char* key)
{
    const auto found = message.find(key);
    if (found == message.end())
        return {};
    if (!found->is_string())
        return {true, true, {}};
    return {true, false, QString::fromStdString(found->get_ref<const std::string&>())};
}

// Returns null both for an absent key and for a non-object, so a node given as an array is dropped
// the same way as a missing one.
const Json* objectKey(const Json& message, const char* key)
{
    const auto found = message.find(key);
    return found != message.end() && found->is_object() ? &*found : nullptr;
}

std::optional<LocalCameraNode> readNode(const Json& object, const QString& sourceAddress, qint64 receivedMs)
{
    // The node reader cuts the names and refuses ids beyond their bound.
    return LocalCameraNode::fromNetworkJson(object, sourceAddress.toStdString(), receivedMs);
}

// The node of a message addressed to this device by its "targetControllerId".
std::optional<LocalCameraNode> nodeForThisDevice(const Json& message, const StringKey& target, const QString& source,
                                                 const LanMessageReader::Receiver& receiver, qint64 receivedMs)
{
    const Json* nodeObject = objectKey(message, lan::kNode);
    // Gives none when the target is missing, when it names another device, or when there is no
    // node object.
    if (!target.isPresent || target.value != receiver.ownNodeId || !nodeObject)
        return std::nullopt;
    return readNode(*nodeObject, source, receivedMs);
}

// Any role reads a hello. A hello carrying this device's own id is dropped, so the device ignores
// its own broadcast. Only a Main asks to ping the sender back.
LanReading readHello(const Json& message, const QString& source, const LanMessageReader::Receiver& receiver,
                     qint64 receivedMs)
{
    const Json* nodeObject = objectKey(message, lan::kNode);
    if (!nodeObject)
        return {};
    auto node = readNode(*nodeObject, source, receivedMs);
    if (!node || node->id == receiver.ownNodeId.toStdString())
        return {};
    return {LocalCameraNodeSeen{*node}, false, receiver.role == LocalCameraRole::main};
}

// Only a node answers. It answers with a hello even when the controller id is empty or its own,
// but raises the controller event only for a non-empty foreign id. The pair token may be absent
// and then passes as empty.
LanReading readPing(const Json& message, const QString& source, quint16 port, const LanMessageReader::Receiver& receiver)
{
    if (receiver.role != LocalCameraRole::node)
        return {};
    const StringKey controllerId = stringKey(message, lan::kControllerId);
    const StringKey pairToken = stringKey(message, lan::kPairToken);
    if (controllerId.isWrongType || pairToken.isWrongType)
        return {};
    LanReading reading;
    reading.shouldAnswerWithHello = true;
    if (!controllerId.value.isEmpty() && controllerId.value != receiver.ownNodeId)
        reading.event = LocalCameraControllerSeen{controllerId.value, pairToken.value, source, port};
    return reading;
}

LanReading readPairRequest(const Json& message, const QString& source, quint16 port,
                           const LanMessageReader::Receiver& receiver)
{
    const StringKey target = stringKey(message, lan::kTargetNodeId);
    const StringKey controllerId = stringKey(message, lan::kControllerId);
    const StringKey controllerName = stringKey(message, lan::kControllerName);
    const StringKey pairingCode = stringKey(message, lan::kPairingCode);
    const StringKey pairToken = stringKey(message, lan::kPairToken);
    const StringKey nonce = stringKey(message, lan::kPairNonce);
    // The nonce goes through isBoundedId whether or not it is present.
    if (target.isWrongType || controllerId.isWrongType || controllerName.isWrongType || pairingCode.isWrongType
        || pairToken.isWrongType || nonce.isWrongType || !isBoundedId(nonce.value.toStdString()))
        return {};
    // The target only has to be present; its value is carried into the event, not compared with
    // ownNodeId.
    if (!target.isPresent || !controllerId.isPresent || controllerId.value == receiver.ownNodeId
        || !isBoundedId(controllerId.value.toStdString()))
        return {};
    // Only a missing name falls back to "Studio main"; a present but empty name stays empty before
    // it is cut.
    const QString name = controllerName.isPresent ? controllerName.value : QStringLiteral("Studio main");
    const QString cutName = QString::fromStdString(LanMessageReader::cutNetworkName(name.toStdString()));
    return {LocalCameraPairRequestReceived{target.value, controllerId.value, cutName, pairingCode.value, source, port,
                                            pairToken.value, nonce.value}};
}

LanReading readPairResponse(const Json& message, const QString& source, const LanMessageReader::Receiver& receiver,
                            qint64 receivedMs)
{
    const StringKey target = stringKey(message, lan::kTargetControllerId);
    const StringKey pairToken = stringKey(message, lan::kPairToken);
    const StringKey resultMessage = stringKey(message, lan::kMessage);
    const StringKey nonce = stringKey(message, lan::kPairNonce);
    const auto accepted = message.find(lan::kAccepted);
    // accepted may be absent but not of another type. The pair token and nonce go through
    // isBoundedId even when absent.
    if (target.isWrongType || pairToken.isWrongType || resultMessage.isWrongType || nonce.isWrongType
        || (accepted != message.end() && !accepted->is_boolean()) || !isBoundedId(pairToken.value.toStdString())
        || !isBoundedId(nonce.value.toStdString()))
        return {};
    const auto node = nodeForThisDevice(message, target, source, receiver, receivedMs);
    if (!node)
        return {};
    // An absent accepted key counts as a refusal.
    const bool isAccepted = accepted != message.end() && accepted->get<bool>();
    return {LocalCameraPairResponseReceived{target.value, pairToken.value, isAccepted, resultMessage.value, *node,
                                             nonce.value}};
}

// Needs no receiver state, so every role reads a command the same way. cameraId and enabled may be
// absent or null; any other type drops the message.
LanReading readCommand(const Json& message, const QString& source, quint16 port)
{
    const StringKey target = stringKey(message, lan::kTargetNodeId);
    const StringKey controllerId = stringKey(message, lan::kControllerId);
    const StringKey pairToken = stringKey(message, lan::kPairToken);
    const StringKey commandName = stringKey(message, lan::kCommandName);
    const auto cameraId = message.find(lan::kCameraId);
    const auto enabled = message.find(lan::kEnabled);
    if (target.isWrongType || controllerId.isWrongType || pairToken.isWrongType || commandName.isWrongType)
        return {};
    if ((cameraId != message.end() && !cameraId->is_string() && !cameraId->is_null())
        || (enabled != message.end() && !enabled->is_boolean() && !enabled->is_null()))
        return {};
    if (!target.isPresent || !controllerId.isPresent || !pairToken.isPresent || !commandName.isPresent)
        return {};
    const auto command = enumFromName<LocalCameraRemoteCommand>(commandName.value.toStdString());
    // A command name that enumFromName does not recognise drops the message.
    if (!command)
        return {};
    // The two empty slots stay unset unless a string cameraId or a boolean enabled follows, so
    // null and absent both read as none.
    LocalCameraCommandReceived event{target.value, controllerId.value, pairToken.value, *command, source, port, {}, {}};
    if (cameraId != message.end() && cameraId->is_string())
        event.cameraId = QString::fromStdString(cameraId->get<std::string>());
    if (enabled != message.end() && enabled->is_boolean())
        event.enabled = enabled->get<bool>();
    return {event};
}

LanReading readNodeStatus(const Json& message, const QString& source, const LanMessageReader::Receiver& receiver,
                          qint64 receivedMs)
{
    const StringKey target = stringKey(message, lan::kTargetControllerId);
    const StringKey pairToken = stringKey(message, lan::kPairToken);
    // Unlike the pair response, a status must carry its pair token.
    if (target.isWrongType || pairToken.isWrongType || !pairToken.isPresent)
        return {};
    const auto node = nodeForThisDevice(message, target, source, receiver, receivedMs);
    if (!node)
        return {};
    return {LocalCameraNodeStatusReceived{target.value, pairToken.value, *node}};
}

LanReading readJoinRequest(const Json& message, const QString& source, const LanMessageReader::Receiver& receiver,
                           qint64 receivedMs)
{
    // The join token and pairing code are optional and pass as empty when absent.
    const StringKey target = stringKey(message, lan::kTargetControllerId);
    const StringKey joinToken = stringKey(message, lan::kJoinToken);
    const StringKey pairingCode = stringKey(message, lan::kPairingCode);
    if (target.isWrongType || joinToken.isWrongType || pairingCode.isWrongType)
        return {};
    const auto node = nodeForThisDevice(message, target, source, receiver, receivedMs);
    if (!node)
        return {};
    return {LocalCameraJoinRequestReceived{target.value, joinToken.value, pairingCode.value, *node}};
}

}  // namespace

LanReading LanMessageReader::read(const Json& message, const QString& sourceAddress, quint16 sourcePort,
                                  const Receiver& receiver, qint64 receivedMs)
{
    const auto kind = message.find(lan::kKindKey);
    if (kind == message.end() || !kind->is_string())
        return {};
    const std::string& name = kind->get_ref<const std::string&>();
    if (name == lan::kHello)
        return readHello(message, sourceAddress, receiver, receivedMs);
    if (name == lan::kPing)
        return readPing(message, sourceAddress, sourcePort, receiver);
    if (name == lan::kPairRequest)
        return readPairRequest(message, sourceAddress, sourcePort, receiver);
    if (name == lan::kPairResponse)
        return readPairResponse(message, sourceAddress, receiver, receivedMs);
    if (name == lan::kCommand)
        return readCommand(message, sourceAddress, sourcePort);
    if (name == lan::kNodeStatus)
        return readNodeStatus(message, sourceAddress, receiver, receivedMs);
    if (name == lan::kJoinRequest)
        return readJoinRequest(message, sourceAddress, receiver, receivedMs);
    // Any other kind yields an empty reading: no event and no answer.
    return {};
}

// Exposes boundedName so builders can cut names the way received ones are cut.
std::string LanMessageReader::cutNetworkName(const std::string& name)
{
    return boundedName(name);
}

}  // namespace vlm::app
