/*
 * Static builders, one per outgoing message kind, each returning an unencoded JSON object. They
 * hold no state, so they may be called in any order.
 */
#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/local_camera_node.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vlm::app {

// The seven message kinds as they are written, keys in protocol order after the envelope.
class LanMessages {
public:
    // An empty pairToken leaves the key out, and readPing then carries an empty token.
    static nlohmann::ordered_json ping(const QString& controllerId, const QString& pairToken = {});
    static nlohmann::ordered_json hello(const LocalCameraNode& node);
    // The same default applies here: no token means no pair-token key in the request.
    static nlohmann::ordered_json pairRequest(const QString& targetNodeId, const QString& controllerId,
                                              const QString& controllerName, const QString& pairingCode,
                                              const QString& nonce, const QString& pairToken = {});
    static nlohmann::ordered_json pairResponse(const QString& targetControllerId, const QString& pairToken,
                                               bool accepted, const QString& message, const LocalCameraNode& node,
                                               const QString& nonce);
    // An empty optional is written as null rather than left out.
    static nlohmann::ordered_json command(const QString& targetNodeId, const QString& controllerId,
                                          const QString& pairToken, LocalCameraRemoteCommand command,
                                          const std::optional<QString>& cameraId, std::optional<bool> enabled);
    static nlohmann::ordered_json nodeStatus(const QString& targetControllerId, const QString& pairToken,
                                             const LocalCameraNode& node);
};

}  // namespace vlm::app
