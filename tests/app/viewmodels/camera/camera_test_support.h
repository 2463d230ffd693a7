/*
 * Shared support for the camera view model tests. RecordingTransport records every call the view
 * model makes of the LAN transport, and CountingPreferences counts writes per key. CameraFixture
 * builds a LocalCameraViewModel on both, with monotonic and wall clocks, host name and subnets
 * held in fields the test sets directly. Tests publish events into the transport's stream through
 * hello, move the clocks, then call tick to let the view model's 20 ms tick run. The free helpers
 * build a heard node, count folded log lines and check UUID v4 text.
 */
#pragma once

#include "platform/memory_preferences.h"
#include "services/lan/local_camera_transport.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlm::app::test {

// A transport that records what the view model asks of it; its start fails while failure
// holds a text.
class RecordingTransport : public LocalCameraTransport {
public:
    // The view model reads LAN events from this stream; hello and the tests publish into it
    // directly.
    EventStream<LocalCameraLanEvent>& events() override { return stream; }

    // Role, elapsed time and node id are recorded before failure is checked, so a failed start is
    // still counted. Only a successful start sets runningRole and snapshot.
    QCoro::Task<std::optional<QString>> start(QString localNodeId, LocalCameraRole role,
                                              std::optional<LocalCameraNode> node) override
    {
        starts.push_back(role);
        startTimesMs.push_back(clock.elapsed());
        startNodeIds.push_back(localNodeId);
        // QCoro moves a returned lvalue: hand it a copy.
        if (failure)
            co_return std::optional<QString>(failure);
        runningRole = role;
        snapshot = node;
        co_return std::nullopt;
    }
    // stop never fails and clears runningRole, so a test can tell whether the transport is
    // running.
    QCoro::Task<> stop() override
    {
        ++stops;
        runningRole.reset();
        co_return;
    }
    // Keeps the latest node given and counts the calls, so tests can assert how often the view
    // model republishes its own node.
    void updateSnapshot(std::optional<LocalCameraNode> node) override
    {
        snapshot = node;
        ++snapshotUpdates;
    }
    QCoro::Task<> requestDiscovery() override
    {
        ++discoveries;
        co_return;
    }
    // Reports the address field, so a test can clear it to model a device with no LAN address.
    QCoro::Task<std::optional<QString>> primaryLanIpv4() override { co_return std::optional<QString>(address); }
    void sendPing(QString address, quint16 port, QString pairToken) override
    {
        const QString destination = address + ":" + QString::number(port);
        pings.push_back(destination);
        pingTokens[destination] = pairToken;
    }
    void sendHello(QString address, quint16 port) override { hellos.push_back(address + ":" + QString::number(port)); }
    // Records the request and returns sendFailure, which is empty unless a test sets it.
    QCoro::Task<std::optional<QString>> sendPairRequest(QString controllerId, QString controllerName,
                                                        LocalCameraNode node, QString pairingCode,
                                                        QString pairToken, QString nonce) override
    {
        pairRequests.push_back({controllerId, controllerName, node, pairingCode, pairToken, nonce});
        co_return std::optional<QString>(sendFailure);
    }
    QCoro::Task<std::optional<QString>> sendPairResponse(QString address, quint16 port, QString targetControllerId,
                                                         bool accepted, QString message, QString pairToken,
                                                         LocalCameraNode node, QString nonce) override
    {
        pairResponses.push_back({address, port, targetControllerId, accepted, message, pairToken, node, nonce});
        co_return std::optional<QString>(sendFailure);
    }
    QCoro::Task<std::optional<QString>> sendCommand(LocalCameraNode node, QString controllerId, QString pairToken,
                                                    LocalCameraRemoteCommand command, std::optional<QString> cameraId,
                                                    std::optional<bool> enabled) override
    {
        // A node whose id equals failingCommandNodeId fails with a fixed network error, whatever
        // sendFailure holds.
        commands.push_back({node, controllerId, pairToken, command, cameraId, enabled});
        if (failingCommandNodeId && *failingCommandNodeId == node.id)
            co_return std::optional<QString>(QStringLiteral("Network is unreachable"));
        co_return std::optional<QString>(sendFailure);
    }
    QCoro::Task<std::optional<QString>> sendNodeStatus(QString address, quint16 port, QString targetControllerId,
                                                       QString pairToken, LocalCameraNode node) override
    {
        // Status sends are recorded and always succeed; sendFailure does not apply to them.
        statuses.push_back({address, port, targetControllerId, pairToken, node});
        co_return std::nullopt;
    }

    // The Sent records keep each call's arguments, in call order, so tests can check what was
    // sent.
    struct SentPairRequest {
        QString controllerId, controllerName;
        LocalCameraNode node;
        QString pairingCode, pairToken, nonce;
    };
    struct SentPairResponse {
        QString address;
        quint16 port;
        QString targetControllerId;
        bool accepted;
        QString message, pairToken;
        LocalCameraNode node;
        QString nonce;
    };
    struct SentCommand {
        LocalCameraNode node;
        QString controllerId, pairToken;
        LocalCameraRemoteCommand command;
        std::optional<QString> cameraId;
        std::optional<bool> enabled;
    };
    struct SentStatus {
        QString address;
        quint16 port;
        QString targetControllerId, pairToken;
        LocalCameraNode node;
    };
    std::vector<SentPairRequest> pairRequests;
    std::vector<SentPairResponse> pairResponses;
    std::vector<SentCommand> commands;
    std::vector<SentStatus> statuses;
    // Every send fails with this text while it holds one.
    std::optional<QString> sendFailure;
    // When set, commands to the node with this id fail; commands to other nodes still follow
    // sendFailure.
    std::optional<std::string> failingCommandNodeId;

    EventStream<LocalCameraLanEvent> stream{"test/lan"};
    // While this holds a text, start returns it as its failure.
    std::optional<QString> failure;
    // The address primaryLanIpv4 reports.
    std::optional<QString> address = QStringLiteral("10.77.0.1");
    std::vector<LocalCameraRole> starts;
    std::vector<qint64> startTimesMs;
    // Started when the transport is built, so startTimesMs is measured from construction.
    QElapsedTimer clock = []() {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    std::vector<QString> startNodeIds;
    std::optional<LocalCameraRole> runningRole;
    std::optional<LocalCameraNode> snapshot;
    int stops = 0;
    int snapshotUpdates = 0;
    int discoveries = 0;
    std::vector<QString> pings;
    // The token of the latest ping to each destination.
    std::map<QString, QString> pingTokens;
    std::vector<QString> hellos;
};

// Preferences in memory that count the writes of each key.
class CountingPreferences : public MemoryPreferences {
public:
    // Each setter and remove bumps the key's count before delegating, so a write is counted even
    // if the base store reports failure.
    bool setString(const QString& key, const QString& value) override
    {
        ++writes[key];
        return MemoryPreferences::setString(key, value);
    }
    bool setBool(const QString& key, bool value) override
    {
        ++writes[key];
        return MemoryPreferences::setBool(key, value);
    }
    bool remove(const QString& key) override
    {
        ++writes[key];
        return MemoryPreferences::remove(key);
    }
    std::map<QString, int> writes;
};

// A camera view model on a recording transport, with clocks the test moves and a fast tick.
struct CameraFixture {
    // Uses the given store when one is passed, otherwise its own CountingPreferences. A passed
    // store must outlive the fixture, since preferences is a reference. ownPreferences is declared
    // first, so it exists when the reference binds to it.
    explicit CameraFixture(Preferences* store = nullptr) : preferences(store ? *store : ownPreferences) {}

    // The clock, host and subnet lambdas capture this and read the fields on every call, so tests
    // move time by assigning monotonicMs or wallMs after create(). pairingTimers and cameraBackend
    // are read only here, so they must be set before this call. Microphone switches are appended
    // to micCalls.
    void create()
    {
        LocalCameraEnvironment environment;
        environment.monotonicMs = [this]() { return monotonicMs; };
        environment.wallMs = [this]() { return wallMs; };
        environment.hostName = [this]() { return hostName; };
        environment.tickInterval = std::chrono::milliseconds(20);
        environment.pairingTimers = pairingTimers;
        environment.localSubnets = [this]() { return localSubnets; };
        environment.cameraBackend = cameraBackend;
        viewModel = std::make_unique<LocalCameraViewModel>(
            transport, [this](bool enabled) { micCalls.push_back(enabled); }, preferences, environment);
    }

    // Creates the view model and runs the event loop until its saved state is in.
    void createLoaded()
    {
        create();
        ASSERT_TRUE(vlm::test::waitUntil([this]() { return viewModel->isLoaded(); })) << "the load did not finish";
    }

    const LocalCameraVmState& state() const { return viewModel->state(); }

    // Publishes a LocalCameraNodeSeen as though the transport had heard the node.
    void hello(LocalCameraNode node) { transport.stream.publish(LocalCameraNodeSeen{std::move(node)}); }

    // Lets the fast tick run a few times.
    void tick() { vlm::test::pumpEvents(80); }

    CountingPreferences ownPreferences;
    Preferences& preferences;
    RecordingTransport transport;
    // Starting values of the two clocks; only the tests move them.
    std::int64_t monotonicMs = 5'000'000;
    std::int64_t wallMs = 1'765'000'000'000;
    QString hostName = QStringLiteral("studio-pc");
    // Qt's timers unless a test sets its own before create().
    TimerScheduler* pairingTimers = nullptr;
    // The studio's LAN, 10.77.0.0/24.
    std::vector<LocalSubnet> localSubnets{{0x0A4D0000u, 24}};
    // The system's cameras unless a test sets its own before create().
    CameraBackend* cameraBackend = nullptr;
    std::vector<bool> micCalls;
    // Null until create() runs.
    std::unique_ptr<LocalCameraViewModel> viewModel;
};

// How often the line was logged, the repeats folded into one line counted too.
inline long timesLogged(const std::vector<CameraLogLine>& logs, const std::string& text)
{
    // Adds each matching line's count, so a line folded 3 times plus a separate line of the same
    // text gives 4.
    long times = 0;
    for (const CameraLogLine& line : logs)
        times += line.text == text ? line.count : 0;
    return times;
}

// A node with one device camera named Front, with id id + "-cam", set active, and named id + "
// desk". It sets no pairToken or lastSeenMs, so those keep LocalCameraNode's defaults.
inline LocalCameraNode heardNode(const std::string& id, const std::string& address = "10.77.0.2")
{
    LocalCameraNode node;
    node.id = id;
    node.name = id + " desk";
    node.address = address;
    LocalCameraSource camera;
    camera.id = id + "-cam";
    camera.name = "Front";
    camera.kind = LocalCameraSourceKind::deviceCamera;
    node.cameras.push_back(camera);
    node.activeCameraId = camera.id;
    return node;
}

// Accepts lowercase UUID text whose version digit is 4 and whose variant digit is 8, 9, a or b.
// Uppercase or braced forms fail.
inline bool isUuidV4(const std::string& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return pattern.match(QString::fromStdString(text)).hasMatch();
}

}  // namespace vlm::app::test
