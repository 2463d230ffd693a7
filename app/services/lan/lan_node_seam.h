#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vlm::app {

// Where the LAN service meets the camera records: the device role, the remote command names
// and a node in its network form. Stands in until the camera records land.
enum class LocalCameraRole { off, main, node };
enum class LocalCameraRemoteCommand { selectCamera, setPreview, setLive, setMic, setCameraOff, unpair };

std::optional<LocalCameraRemoteCommand> remoteCommandFromName(const std::string& name);
const char* remoteCommandName(LocalCameraRemoteCommand command);

struct LocalCameraNode {
    QString id;
    QString name;
    QString address;
    int controlPort = 47500;
    qint64 lastSeenMs = 0;
    nlohmann::ordered_json networkForm;

    nlohmann::ordered_json toNetworkJson() const { return networkForm; }
    static std::optional<LocalCameraNode> fromNetworkJson(const nlohmann::ordered_json& object, const QString& address,
                                                          qint64 receivedMs);
    bool operator==(const LocalCameraNode&) const = default;
};

}  // namespace vlm::app
