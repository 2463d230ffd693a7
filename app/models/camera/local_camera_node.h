#pragma once

#include "models/camera/local_camera_source.h"
#include "protocol/lan_protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vlm::app {

// The fields a node's copy may replace. An absent member keeps the old value; for the
// nullable texts, a member holding an empty inner optional clears the field.
struct LocalCameraNodeChanges {
    std::optional<std::optional<std::string>> activeCameraId{};
    std::optional<bool> cameraOff{};
    std::optional<bool> isPaired{};
    std::optional<std::int64_t> lastSeenMs{};
    std::optional<bool> liveEnabled{};
    std::optional<bool> micEnabled{};
    std::optional<std::optional<std::string>> pairToken{};
    std::optional<std::optional<std::string>> pairedControllerId{};
    std::optional<std::optional<std::string>> pairedControllerName{};
    std::optional<bool> previewEnabled{};
};

// One camera device: a remote node as a Main knows it, or this device as it describes
// itself. Identity, name, address, port and cameras change only by replacing the record.
struct LocalCameraNode {
    std::string id;
    std::string name = "Studio node";
    // The IPv4 address it was heard from; empty for this device.
    std::string address;
    int controlPort = protocol::lan::kControlPort;
    std::vector<LocalCameraSource> cameras;
    std::optional<std::string> activeCameraId;
    bool isPaired = false;
    std::optional<std::string> pairedControllerId;
    std::optional<std::string> pairedControllerName;
    // Authorises commands; only a Main holds it, and it never travels in the network form.
    std::optional<std::string> pairToken;
    bool previewEnabled = false;
    bool liveEnabled = false;
    bool micEnabled = false;
    bool cameraOff = false;
    // Wall-clock milliseconds when it was last heard from.
    std::int64_t lastSeenMs = 0;

    LocalCameraNode copyWith(const LocalCameraNodeChanges& changes) const;
    // The camera with activeCameraId, else the first camera, else none.
    const LocalCameraSource* activeCamera() const;
    // The record once this Main lets the node's pairing go: no token, no controller, nothing on.
    void forgetPairing();
    bool hasPairToken() const { return pairToken && !pairToken->empty(); }
    // "address:port", or "LAN" for a node without an address.
    std::string endpointLabel() const;

    // The saved form: 15 keys.
    nlohmann::ordered_json toJson() const;
    // Reads the saved form; an absent "lastSeenMs" becomes nowMs. Nothing when the value is
    // not an object or a key holds the wrong JSON type.
    static std::optional<LocalCameraNode> fromJson(const nlohmann::ordered_json& json, std::int64_t nowMs);

    // The form sent inside datagrams: 12 keys, without address, pair token and last-seen time.
    nlohmann::ordered_json toNetworkJson() const;
    // Reads a node heard on the LAN: the address and time are the receiver's, http and https
    // stream addresses are moved onto the source address, stream addresses of other schemes
    // than the known network ones are emptied, and no pair token is ever taken from it.
    static std::optional<LocalCameraNode> fromNetworkJson(
        const nlohmann::ordered_json& json, std::string_view sourceAddress, std::int64_t receivedMs);

    bool operator==(const LocalCameraNode&) const = default;

private:
    // The saved form adds address, pair token and last-seen time to the network form.
    nlohmann::ordered_json _toJson(bool isSaved) const;
};

// A node heard at most this long ago is present; after that nothing is offered or sent to it.
inline constexpr std::int64_t kNodeFreshAgeMs = 10000;

// Heard within kNodeFreshAgeMs at nowMs; exactly that age is still fresh.
bool isNodeFresh(const LocalCameraNode& node, std::int64_t nowMs);

}  // namespace vlm::app
