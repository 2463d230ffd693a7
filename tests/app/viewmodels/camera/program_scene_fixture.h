#pragma once

#include "camera_test_support.h"

#include "models/camera/camera_text.h"

#include "support/finish_task.h"
#include "support/wait_until.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vlm::app::test {

// A transport whose commands take a little while, as datagrams do, so that two operations
// could interleave at their sends.
class SlowCommandTransport : public RecordingTransport {
public:
    QCoro::Task<std::optional<QString>> sendCommand(LocalCameraNode node, QString controllerId, QString pairToken,
                                                    LocalCameraRemoteCommand command, std::optional<QString> cameraId,
                                                    std::optional<bool> enabled) override
    {
        QTimer delay;
        delay.setSingleShot(true);
        delay.start(5);
        co_await delay;
        co_return co_await RecordingTransport::sendCommand(node, controllerId, pairToken, command, cameraId, enabled);
    }
};

inline bool hasLogLine(const LocalCameraVmState& state, const std::string& line)
{
    return std::find(state.logs.begin(), state.logs.end(), line) != state.logs.end();
}

// "node-p select node-p-cam", "node-q live on", ... for each command sent.
inline std::vector<std::string> commandTrail(const std::vector<RecordingTransport::SentCommand>& commands)
{
    std::vector<std::string> trail;
    for (const auto& sent : commands) {
        std::string line = sent.node.id + " ";
        switch (sent.command) {
        case LocalCameraRemoteCommand::selectCamera:
            line += "select " + sent.cameraId.value_or(QString()).toStdString();
            break;
        case LocalCameraRemoteCommand::setLive:
            line += std::string("live ") + (sent.enabled.value_or(false) ? "on" : "off");
            break;
        case LocalCameraRemoteCommand::setPreview:
            line += std::string("preview ") + (sent.enabled.value_or(false) ? "on" : "off");
            break;
        default:
            line += std::string(valueName(sent.command));
        }
        trail.push_back(line);
    }
    return trail;
}

// A loaded Main with a camera of its own, on a transport of the given kind; pairs nodes on
// request and feeds their statuses.
template <class Transport = RecordingTransport>
struct SceneMainWith {
    SceneMainWith()
    {
        startMain();
        ownCameraId = state().localCameras.front().id;
    }

    // The Main quits and starts again on its saved preferences.
    void restart()
    {
        viewModel->dispose();
        viewModel.reset();
        startMain();
    }

    const LocalCameraVmState& state() const { return viewModel->state(); }
    const std::string& ownId() const { return state().localNodeId; }

    void send(LocalCameraLanEvent event)
    {
        transport.stream.publish(std::move(event));
        vlm::test::pumpEvents(10);
    }

    // Hears the node at the address, pairs with it (token "token-<id>") and lets its status in.
    void pair(const std::string& id, const std::string& address, bool isLive = false, bool isPreviewing = false)
    {
        send(LocalCameraNodeSeen{heardNode(id, address)});
        EXPECT_TRUE(vlm::test::finish(viewModel->pairWithNode(id, "123456")));
        const QString token = QString::fromStdString("token-" + id);
        send(LocalCameraPairResponseReceived{QString::fromStdString(ownId()), token, true, "Paired", heardNode(id, address),
                                             transport.pairRequests.back().nonce});
        // A new pairing starts the node's preview; its commands may take a while to go out.
        EXPECT_TRUE(vlm::test::waitUntil([&]() {
            const LocalCameraNode* paired = state().remoteNodes.find(id);
            return paired && paired->previewEnabled;
        }));
        LocalCameraNode node = heardNode(id, address);
        node.liveEnabled = isLive;
        node.previewEnabled = isPreviewing || isLive;
        // The node's own later word, not a report that crossed the preview the Main asked for.
        monotonicMs += CommandedSwitches::kTrustMs + 1;
        send(LocalCameraNodeStatusReceived{QString::fromStdString(ownId()), token, node});
    }

    // Saves the current setup under the name and answers the new scene's id.
    std::string saveScene(const std::string& name)
    {
        EXPECT_TRUE(viewModel->savePreset(name));
        const auto& presets = state().savedPresets;
        const auto found =
            std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.name == trimmed(name); });
        return found == presets.end() ? std::string() : found->id;
    }

    CountingPreferences preferences;
    Transport transport;
    std::int64_t monotonicMs = 5'000'000;
    std::unique_ptr<LocalCameraViewModel> viewModel;
    std::string ownCameraId;

private:
    void startMain()
    {
        LocalCameraEnvironment environment;
        environment.monotonicMs = [this]() { return monotonicMs; };
        environment.wallMs = []() { return std::int64_t{1'765'000'000'000}; };
        environment.hostName = []() { return QStringLiteral("studio-pc"); };
        environment.tickInterval = std::chrono::milliseconds(20);
        viewModel = std::make_unique<LocalCameraViewModel>(transport, [](bool) {}, preferences, environment);
        EXPECT_TRUE(vlm::test::waitUntil([this]() { return viewModel->isLoaded(); }));
        vlm::test::finish(viewModel->setRole(LocalCameraRole::main));
    }
};

using SceneMain = SceneMainWith<>;

}  // namespace vlm::app::test
