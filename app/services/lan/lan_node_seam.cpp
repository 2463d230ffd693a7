/*
 * Maps remote commands to and from their wire names through one array whose positions follow the
 * enum's order. It also reads a node from its network JSON, keeping the received object as the
 * node's network form.
 */
#include "services/lan/lan_node_seam.h"

#include <array>

namespace vlm::app {

namespace {
// Positions must match LocalCameraRemoteCommand: index 0 is selectCamera and index 5 is unpair.
// Reordering one without the other swaps commands.
constexpr std::array kCommandNames = {"selectCamera", "setPreview", "setLive", "setMic", "setCameraOff", "unpair"};
}

// An exact, case-sensitive linear search, so "setlive" gives none.
std::optional<LocalCameraRemoteCommand> remoteCommandFromName(const std::string& name)
{
    for (std::size_t index = 0; index < kCommandNames.size(); ++index) {
        if (name == kCommandNames[index])
            return LocalCameraRemoteCommand(index);
    }
    return std::nullopt;
}

const char* remoteCommandName(LocalCameraRemoteCommand command)
{
    // Indexes the array directly by the enum's value.
    return kCommandNames[std::size_t(command)];
}

// id and name are optional but must be strings when present. controlPort keeps 47500 when it is
// absent or not an integer. The whole object is stored, so toNetworkJson returns the received
// form, keys the reader ignores included.
std::optional<LocalCameraNode> LocalCameraNode::fromNetworkJson(const nlohmann::ordered_json& object,
                                                                const QString& address, qint64 receivedMs)
{
    if (!object.is_object())
        return std::nullopt;
    const auto id = object.find("id");
    const auto name = object.find("name");
    if ((id != object.end() && !id->is_string()) || (name != object.end() && !name->is_string()))
        return std::nullopt;
    LocalCameraNode node;
    node.id = id == object.end() ? QString() : QString::fromStdString(id->get<std::string>());
    node.name = name == object.end() ? QString() : QString::fromStdString(name->get<std::string>());
    const auto controlPort = object.find("controlPort");
    if (controlPort != object.end() && controlPort->is_number_integer())
        node.controlPort = controlPort->get<int>();
    node.address = address;
    node.lastSeenMs = receivedMs;
    node.networkForm = object;
    return node;
}

}  // namespace vlm::app
