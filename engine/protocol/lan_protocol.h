#pragma once

#include <cstdint>

// The names of the LAN camera datagrams, shared by the writer and the reader, with the one
// UDP port every studio listens and sends on.
namespace vlm::protocol::lan {

inline constexpr std::uint16_t kControlPort = 47500;

// The envelope: every datagram opens with these three keys.
inline constexpr const char* kScopeKey = "scope";
inline constexpr const char* kProtocolKey = "protocol";
inline constexpr const char* kKindKey = "kind";
inline constexpr const char* kScope = "velmorant.localCamera";
inline constexpr int kProtocol = 1;

// Kinds.
inline constexpr const char* kHello = "hello";
inline constexpr const char* kPing = "ping";
inline constexpr const char* kPairRequest = "pairRequest";
inline constexpr const char* kPairResponse = "pairResponse";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kNodeStatus = "nodeStatus";
inline constexpr const char* kJoinRequest = "joinRequest";

// Message keys.
inline constexpr const char* kNode = "node";
inline constexpr const char* kControllerId = "controllerId";
inline constexpr const char* kControllerName = "controllerName";
inline constexpr const char* kTargetNodeId = "targetNodeId";
inline constexpr const char* kTargetControllerId = "targetControllerId";
inline constexpr const char* kPairingCode = "pairingCode";
inline constexpr const char* kPairToken = "pairToken";
// A pair request's random nonce, echoed by its answer.
inline constexpr const char* kPairNonce = "pairNonce";
inline constexpr const char* kJoinToken = "joinToken";
inline constexpr const char* kAccepted = "accepted";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kCommandName = "command";
inline constexpr const char* kCameraId = "cameraId";
inline constexpr const char* kEnabled = "enabled";

}  // namespace vlm::protocol::lan
