/*
 * Serialises camera nodes for the preferences file and for datagrams, and reads both forms back. A
 * network record passes through fromNetworkJson, which copies the object, caps its camera list,
 * rehosts or empties camera stream addresses, stamps the receiver's address and time, and removes
 * any pair token. It then hands the result to fromJson, so both forms share one set of type checks
 * and bounds. copyWith, forgetPairing and the small queries work on a record already read.
 */
#include "models/camera/local_camera_node.h"

#include "models/camera/camera_text.h"
#include "models/camera/json_field_reader.h"
#include "models/camera/uri.h"

#include <array>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Stream schemes a node may announce; anything else (file:, data:, …) could make the Main
// open a local file or an arbitrary protocol.
constexpr std::array<std::string_view, 5> kNetworkStreamSchemes = {"http", "https", "rtsp", "rtmp", "srt"};

Json nullable(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

bool isNetworkStreamScheme(const std::string& scheme)
{
    // Schemes are compared case-insensitively, so "RTSP" passes as well as "rtsp".
    const std::string lower = asciiLower(scheme);
    for (const auto known : kNetworkStreamSchemes) {
        if (lower == known)
            return true;
    }
    return false;
}

// The stream address a camera announced, kept only when it is empty or of a known
// network scheme, and moved onto the address the node was heard from when it is http(s).
Json rehostedCamera(const Json& camera, const std::string& address)
{
    // A value that is not an object, or has no string streamUrl, passes unchanged so that
    // LocalCameraSource::fromJson applies its own type rules to it.
    if (!camera.is_object())
        return camera;
    const auto found = camera.find("streamUrl");
    if (found == camera.end() || !found->is_string())
        return camera;
    const std::string streamUrl = trimmed(found->get_ref<const std::string&>());
    if (streamUrl.empty())
        return camera;
    Json copy = camera;
    // A URL is too long when cutting it at kMaxStreamUrlCharacters shortens it; it is then emptied
    // like one that does not parse.
    const bool isTooLong = cutToCharacters(streamUrl, kMaxStreamUrlCharacters).size() != streamUrl.size();
    auto uri = isTooLong ? std::nullopt : Uri::parse(streamUrl);
    if (!uri || !isNetworkStreamScheme(uri->scheme)) {
        copy["streamUrl"] = "";
        return copy;
    }
    const std::string scheme = asciiLower(uri->scheme);
    // Only http and https addresses with an authority are moved, so an rtsp address, or one
    // already on the source host, is kept as announced. Only the host field is replaced before
    // toString writes the parsed address back.
    if (address.empty() || !uri->hasAuthority || uri->host == address || (scheme != "http" && scheme != "https"))
        return camera;
    uri->host = address;
    copy["streamUrl"] = uri->toString();
    return copy;
}

}  // namespace

LocalCameraNode LocalCameraNode::copyWith(const LocalCameraNodeChanges& changes) const
{
    LocalCameraNode copy = *this;
    if (changes.activeCameraId)
        copy.activeCameraId = *changes.activeCameraId;
    if (changes.cameraOff)
        copy.cameraOff = *changes.cameraOff;
    if (changes.isPaired)
        copy.isPaired = *changes.isPaired;
    if (changes.lastSeenMs)
        copy.lastSeenMs = *changes.lastSeenMs;
    if (changes.liveEnabled)
        copy.liveEnabled = *changes.liveEnabled;
    if (changes.micEnabled)
        copy.micEnabled = *changes.micEnabled;
    if (changes.pairToken)
        copy.pairToken = *changes.pairToken;
    if (changes.pairedControllerId)
        copy.pairedControllerId = *changes.pairedControllerId;
    if (changes.pairedControllerName)
        copy.pairedControllerName = *changes.pairedControllerName;
    if (changes.previewEnabled)
        copy.previewEnabled = *changes.previewEnabled;
    return copy;
}

Json LocalCameraNode::toJson() const
{
    return _toJson(true);
}

Json LocalCameraNode::toNetworkJson() const
{
    return _toJson(false);
}

Json LocalCameraNode::_toJson(bool isSaved) const
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    if (isSaved)
        json["address"] = address;
    json["controlPort"] = controlPort;
    json["cameras"] = Json::array();
    for (const auto& camera : cameras) {
        // A Main reads no more than this of a node's list.
        if (!isSaved && json["cameras"].size() == kMaxNodeCameras)
            break;
        json["cameras"].push_back(camera.toJson());
    }
    json["activeCameraId"] = nullable(activeCameraId);
    json["isPaired"] = isPaired;
    json["pairedControllerId"] = nullable(pairedControllerId);
    json["pairedControllerName"] = nullable(pairedControllerName);
    if (isSaved)
        json["pairToken"] = nullable(pairToken);
    json["previewEnabled"] = previewEnabled;
    json["liveEnabled"] = liveEnabled;
    json["micEnabled"] = micEnabled;
    json["cameraOff"] = cameraOff;
    if (isSaved)
        json["lastSeenMs"] = lastSeenMs;
    return json;
}

std::optional<LocalCameraNode> LocalCameraNode::fromJson(const Json& json, std::int64_t nowMs)
{
    // Defaults come from a default-constructed node, so a missing field takes the member
    // initialiser, such as the name "Studio node" and the LAN control port.
    const LocalCameraNode defaults;
    JsonFieldReader reader(json);
    LocalCameraNode node;
    node.id = reader.text("id", defaults.id);
    node.name = boundedName(reader.text("name", defaults.name));
    node.address = reader.text("address", defaults.address);
    node.controlPort = reader.integer("controlPort", defaults.controlPort);
    // A cameras value that is not an array, or any element LocalCameraSource rejects, refuses the
    // whole node at once; elements past kMaxNodeCameras are never read.
    if (const Json* cameras = reader.find("cameras")) {
        if (!cameras->is_array())
            return std::nullopt;
        for (const auto& element : *cameras) {
            if (node.cameras.size() == kMaxNodeCameras)
                break;
            auto camera = LocalCameraSource::fromJson(element);
            if (!camera)
                return std::nullopt;
            node.cameras.push_back(std::move(*camera));
        }
    }
    node.activeCameraId = reader.optionalText("activeCameraId");
    node.isPaired = reader.flag("isPaired", defaults.isPaired);
    node.pairedControllerId = reader.optionalText("pairedControllerId");
    node.pairedControllerName = reader.optionalText("pairedControllerName");
    // Names are cleaned and cut rather than refused, while the id, the active camera id, the
    // controller id and the token are refused past kMaxIdCharacters once every field is read.
    if (node.pairedControllerName)
        node.pairedControllerName = boundedName(*node.pairedControllerName);
    node.pairToken = reader.optionalText("pairToken");
    node.previewEnabled = reader.flag("previewEnabled", defaults.previewEnabled);
    node.liveEnabled = reader.flag("liveEnabled", defaults.liveEnabled);
    node.micEnabled = reader.flag("micEnabled", defaults.micEnabled);
    node.cameraOff = reader.flag("cameraOff", defaults.cameraOff);
    // A saved record without lastSeenMs counts as heard at nowMs, so it stays fresh until
    // kNodeFreshAgeMs passes.
    node.lastSeenMs = reader.wholeNumber("lastSeenMs", nowMs);
    const auto isBounded = [](const std::optional<std::string>& id) { return !id || isBoundedId(*id); };
    if (reader.hasFailed() || !isBoundedId(node.id) || !isBounded(node.activeCameraId)
        || !isBounded(node.pairedControllerId) || !isBounded(node.pairToken))
        return std::nullopt;
    return node;
}

std::optional<LocalCameraNode> LocalCameraNode::fromNetworkJson(
    const Json& json, std::string_view sourceAddress, std::int64_t receivedMs)
{
    if (!json.is_object())
        return std::nullopt;
    const std::string address = trimmed(sourceAddress);
    Json copy = Json::object();
    // Every key except cameras is copied as is, leaving fromJson to check their types.
    for (const auto& [key, value] : json.items()) {
        if (key != "cameras")
            copy[key] = value;
    }
    const auto cameras = json.find("cameras");
    // A cameras value that is not an array is kept, so fromJson refuses the node.
    if (cameras != json.end() && !cameras->is_array())
        copy["cameras"] = *cameras;
    if (cameras != json.end() && cameras->is_array()) {
        // The cameras past the limit are never read, so a long list costs no more than a short one.
        Json rehosted = Json::array();
        for (const auto& camera : *cameras) {
            if (rehosted.size() == kMaxNodeCameras)
                break;
            rehosted.push_back(rehostedCamera(camera, address));
        }
        copy["cameras"] = std::move(rehosted);
    }
    // Any address or time the datagram carried is overwritten by the receiver's.
    copy["address"] = std::string(sourceAddress);
    copy["lastSeenMs"] = receivedMs;
    // A token is issued by the node to its Main and never travels in an announcement.
    copy.erase("pairToken");
    return fromJson(copy, receivedMs);
}

void LocalCameraNode::forgetPairing()
{
    // Preview, live and mic are switched off along with the pairing, while activeCameraId and
    // cameraOff stay.
    isPaired = false;
    pairedControllerId.reset();
    pairedControllerName.reset();
    pairToken.reset();
    previewEnabled = false;
    liveEnabled = false;
    micEnabled = false;
}

const LocalCameraSource* LocalCameraNode::activeCamera() const
{
    if (activeCameraId) {
        for (const LocalCameraSource& camera : cameras) {
            if (camera.id == *activeCameraId)
                return &camera;
        }
    }
    // An activeCameraId that matches no camera falls back to the first camera rather than to none.
    return cameras.empty() ? nullptr : &cameras.front();
}

std::string LocalCameraNode::endpointLabel() const
{
    return address.empty() ? std::string("LAN") : address + ":" + std::to_string(controlPort);
}

bool isNodeFresh(const LocalCameraNode& node, std::int64_t nowMs)
{
    // With lastSeenMs at 1000, the node is fresh up to nowMs 11000 and stale at 11001; a
    // lastSeenMs in the future gives a negative age and counts as fresh.
    return nowMs - node.lastSeenMs <= kNodeFreshAgeMs;
}

}  // namespace vlm::app
