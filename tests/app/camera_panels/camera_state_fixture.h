#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <string>

namespace vlm::test {

// A Main's camera state built by hand: nodes heard now, paired with a token, each with one
// camera whose MJPEG address points at a loopback port where nothing listens.
class CameraStateFixture {
public:
    static constexpr std::int64_t kNow = 1'000'000;

    CameraStateFixture()
    {
        state.role = app::LocalCameraRole::main;
        state.localNodeId = "main-id";
        state.localNodeName = "Studio";
        state.isTransportRunning = true;
        state.nowMs = kNow;
    }

    static app::LocalCameraSource camera(const std::string& id, const std::string& name)
    {
        app::LocalCameraSource source;
        source.id = id;
        source.name = name;
        source.streamUrl = "http://127.0.0.1:9/" + id + ".mjpg";
        return source;
    }

    // The node with that id, added first when it is not there yet.
    app::LocalCameraNode& node(const std::string& id, const std::string& address = {})
    {
        if (app::LocalCameraNode* known = state.remoteNodes.findMutable(id))
            return *known;
        app::LocalCameraNode node;
        node.id = id;
        node.name = "Node " + id;
        node.address = address.empty() ? "192.168.1." + std::to_string(10 + int(state.remoteNodes.size())) : address;
        node.cameras = {camera("cam-" + id, "Camera " + id)};
        node.activeCameraId = node.cameras.front().id;
        node.isPaired = true;
        node.pairToken = "token-" + id;
        node.lastSeenMs = kNow;
        state.remoteNodes.upsert(node);
        return *state.remoteNodes.findMutable(id);
    }

    // Gives this device cameras, so that it is the first entry of the node list.
    void addLocalCamera(const std::string& id, const std::string& name)
    {
        app::LocalCameraSource source = camera(id, name);
        source.kind = app::LocalCameraSourceKind::deviceCamera;
        source.streamUrl.clear();
        source.deviceId = "front";
        state.localCameras.push_back(source);
    }

    app::LocalCameraVmState state;
};

}  // namespace vlm::test
