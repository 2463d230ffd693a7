#pragma once

#include "platform/preferences.h"
#include "services/lan/local_camera_transport.h"
#include "services/lan/pairing_address.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "viewmodels/camera/commanded_switches.h"
#include "viewmodels/camera/hello_pacer.h"
#include "viewmodels/camera/keyed_timers.h"
#include "viewmodels/camera/local_camera_fields.h"
#include "viewmodels/camera/local_camera_publisher_reconciler.h"
#include "viewmodels/camera/pair_request_gate.h"
#include "viewmodels/camera/pairing_attempts.h"
#include "viewmodels/camera/wrong_code_limiter.h"
#include "viewmodels/camera/local_camera_store.h"
#include "viewmodels/camera/local_camera_vm_state.h"
#include "viewmodels/camera/turn_queue.h"

#include <QString>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vlm::app {

class CameraBackend;
class LocalCameraMjpegPublisher;

// What the camera view model takes from its surroundings; tests replace the clocks.
struct LocalCameraEnvironment {
    // Ages and deadlines: a clock that wall-clock steps do not move.
    std::function<std::int64_t()> monotonicMs;
    // Only for times that are saved.
    std::function<std::int64_t()> wallMs;
    std::function<QString()> hostName;
    // This device's IPv4 subnets: a pair request never goes to one's network or broadcast address.
    std::function<std::vector<LocalSubnet>()> localSubnets;
    std::chrono::milliseconds tickInterval{3000};
    // The cameras a node publishes from; the system's when none is given.
    CameraBackend* cameraBackend = nullptr;
    // Runs the pairing retries and time-outs; Qt's timers when none is given.
    TimerScheduler* pairingTimers = nullptr;
};

// A camera as the camera list's editor gives it.
struct LocalCameraFields {
    std::string name{};
    LocalCameraSourceKind kind = LocalCameraSourceKind::deviceCamera;
    std::string streamUrl{};
    std::string deviceId{};
    std::string resolution{};
    int fps = 30;
    std::optional<std::string> id{};
};

// The state holder of the camera network and the program scene: loads and saves the
// `local_camera.*` keys, runs the LAN transport in the chosen role (restarting it with a
// back-off), tracks the nodes a Main hears with their ages, and keeps the selection and the
// program off nodes that are gone. Everything runs on the UI thread; it never throws to its
// callers: refusals and failures become lines of its log.
class LocalCameraViewModel : public StateNotifier<LocalCameraVmState> {
    Q_OBJECT
public:
    static constexpr std::size_t kLogLimit = 40;
    static constexpr std::int64_t kFreshAgeMs = kNodeFreshAgeMs;
    static constexpr std::int64_t kLostAgeMs = 30000;
    static constexpr std::int64_t kNoPeerHintDelayMs = 12000;
    static constexpr std::int64_t kBackOffCapMs = 30000;
    // Random hellos must not grow the node list without end.
    static constexpr std::size_t kUnpairedNodeLimit = 64;
    // A paired node's hello that tells only that it is still there changes the state at most
    // this often: ages are counted in seconds.
    static constexpr std::int64_t kHeardRefreshMs = 1000;

    // Starts loading the saved state at once, without waiting; the transport stays down
    // until a role is chosen.
    LocalCameraViewModel(LocalCameraTransport& transport, std::function<void(bool)> micCallback,
                         Preferences& preferences, LocalCameraEnvironment environment = {}, QObject* parent = nullptr);
    ~LocalCameraViewModel() override;

    // Registers the transport and the view model; making the view model makes the broadcast
    // view model, whose microphone switch it is given.
    static void provide(ProviderContainer& providers);

    // A new six-digit code (100000 to 999999) from the system's secure random source.
    static std::string newPairingCode();
    // The host name, unless it is empty or a localhost name.
    static std::string defaultNodeName(const QString& hostName);
    // 1 s doubled once per earlier failure in a row, at most 30 s.
    static std::int64_t backOffDelayMs(int failuresBefore);

    bool isLoaded() const { return _loaded; }
    // Now on the clock of the nodes' lastSeenMs: ages read against it agree with the view model's.
    std::int64_t clockMs() const { return _now(); }

    // Publishes next; a listener of changed() finds in changedFields() what differs from before.
    void setState(LocalCameraVmState next);
    // The fields the latest publication changed: a widget that reads none of them has nothing
    // to redraw (most publications are a node's hello or the clock).
    const LocalCameraFieldSet& changedFields() const { return _changedFields; }

    QCoro::Task<> setRole(LocalCameraRole role);
    void selectLocalCamera(std::string cameraId);
    void addOrUpdateLocalCamera(LocalCameraFields fields);
    void removeLocalCamera(std::string cameraId);
    QCoro::Task<> refreshDiscovery();
    QCoro::Task<> retryTransport();
    void reconcileAfterResume();
    // The node's window was hidden or minimised: its camera stops streaming.
    void nodeAppBackgrounded();
    // The node's camera stream; its controller feeds the node's viewfinder.
    LocalCameraMjpegPublisher& publisher() { return *_publisher; }

    // Writes a pending save at once, then stops every timer and the transport.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

    // Pairing, Main side. Each answers whether a pair request was sent.
    static constexpr int kPairingRetryMs = 2000;
    static constexpr int kPairingTimeoutMs = 30000;
    // How long a node waits for its Main's first ping or command after granting a pairing.
    static constexpr int kControllerConfirmMs = 4000;
    QCoro::Task<bool> pairWithNode(std::string nodeId, std::string code);
    QCoro::Task<bool> pairWithTicket(LocalCameraPairingTicket ticket);
    QCoro::Task<bool> pairWithDiscoveredNode(std::string nodeId);
    void ensureJoinToken();
    // 128 bits from the system's secure random source, as hex: a join token admits a camera.
    static std::string newJoinToken();

    // Pairing, node side.
    void acceptIncomingPairRequest();
    void declineIncomingPairRequest();
    void forgetPairedController();
    void regeneratePairingCode();

    // Remote control from the Main; the Main's own node takes part as the local main node.
    void selectRemoteNode(std::string nodeId);
    QCoro::Task<> selectRemoteCamera(std::string nodeId, std::string cameraId);
    QCoro::Task<> setRemotePreview(std::string nodeId, bool enabled);
    QCoro::Task<> setRemoteLive(std::string nodeId, bool enabled);
    QCoro::Task<> setRemoteMic(std::string nodeId, bool enabled);
    QCoro::Task<> setRemoteCameraOff(std::string nodeId);
    QCoro::Task<> unpairRemoteNode(std::string nodeId);
    void setLocalMainCameraOff(bool off);

    // The node's own switches.
    void setNodeCameraOff(bool off);
    void toggleNodeCameraFacing();
    void setLocalNodeName(std::string name);

    // Saved scenes. A scene is looked up by id, the first of several with the same id.
    static constexpr std::chrono::milliseconds kSceneAutoSaveDelay{400};
    bool savePreset(std::string name);
    bool updatePreset(std::string presetId);
    void renamePreset(std::string presetId, std::string name);
    void duplicatePreset(std::string presetId);
    void deletePreset(std::string presetId);
    void reorderSavedPreset(int oldIndex, int newIndex);

    // Quick switch slots, counted from 0.
    void setQuickPreset(int index, std::optional<std::string> nodeId, std::optional<std::string> cameraId);
    void clearQuickPreset(int index);
    void addQuickSlot();
    void removeQuickSlot(int index);
    QCoro::Task<> runQuickPresetPreview(int index);
    QCoro::Task<> runQuickPresetLive(int index);
    QCoro::Task<> cutQuickPreset(int index);
    QCoro::Task<> cutToProgram(std::string nodeId);

    // The program look, layout and layout cells.
    void setProgramFx(ProgramFx fx);
    // Replaces only the named fields of the look as it is when the change applies, so that
    // changes made meanwhile elsewhere (a fade set while a dialog was open) are kept.
    void changeProgramFx(ProgramFxChanges changes);
    void setCaptureTarget(ProgramCaptureTarget target);
    void addLowerThird(ProgramLowerThird lowerThird);
    void updateLowerThird(std::string id, bool shown);
    void replaceLowerThird(ProgramLowerThird lowerThird);
    void removeLowerThird(std::string id);
    void addImageOverlay(std::string path);
    void setImageOverlayShown(std::string id, bool shown);
    void setImageOverlayScale(std::string id, double scale);
    void removeImageOverlay(std::string id);
    void setProgramImage(std::string path);
    void clearProgramImage();
    void setProgramLayoutMode(CameraPresetLayoutMode mode);
    void setProgramLayoutSlot(int index, std::string nodeId, std::string cameraId);
    void clearProgramLayoutSlot(int index);
    void setProgramLayoutImage(int index, std::string path);
    QCoro::Task<> swapProgramWithLayoutSlot();
    // The program picture's word on its camera: no picture for 3 s, or pictures again. Logged.
    void reportProgramPictures(const std::string& cameraName, bool arePicturesBack);
    // A stream address whose server keeps refusing this Main (403). A paired node that serves
    // it from its own address no longer holds this Main's pairing (its server lets only its
    // paired Main in): it is listed as needing pairing and leaves the selection and the program.
    void noteStreamRefused(const QString& url);
    // Bursts are only passed on to whoever listens at the moment; nothing is kept.
    void triggerEmojiBurst(std::string emoji);
    EventStream<std::string>& emojiBursts() { return _emojiBursts; }

    // Scene recall. The asynchronous ones run one after another: a recall started while
    // another runs waits for it.
    void applyPreset(std::string presetId, bool aspectLocked = false);
    QCoro::Task<> startPresetLive(std::string presetId, bool aspectLocked = false);
    QCoro::Task<> startPresetPreview(std::string presetId, bool aspectLocked = false);
    QCoro::Task<> stopAllInPreset(std::string presetId);
    void setPresetCameraOff(std::string presetId, bool off);

private:
    // Load and save.
    void _load();
    void _afterLoad(std::function<void()> action);
    void _persist();
    void _flushPersist(std::optional<LocalCameraVmState> state = std::nullopt);
    // A line of the camera log; repeats of one text from one source within a minute fold.
    void _log(const std::string& text, const std::string& source = {});
    void _publish(LocalCameraVmState next);
    LocalCameraSource _newDefaultDeviceCamera() const;

    // Transport.
    QCoro::Task<> _restartTransport();
    QCoro::Task<> _startTransport(int generation);
    void _scheduleTransportRestart(int generation);
    QCoro::Task<> _refreshLocalAddress();
    LocalCameraNode _localSnapshot() const;
    void _pushTransportSnapshot();
    void _syncTransportSnapshot();

    // Discovery and liveness.
    void _onTransportEvent(const LocalCameraLanEvent& event);
    void _onTransportError(const LocalCameraTransportError& error);
    void _handleNodeSeen(LocalCameraNode node);
    void _handleControllerSeen(const LocalCameraControllerSeen& seen);
    void _upsertRemoteNode(const LocalCameraNode& node);
    // Puts the nodes in with one change of the state, in their order.
    void _upsertRemoteNodes(const std::vector<LocalCameraNode>& heard);
    // An unpaired node's hello: applied now while the pacer gives turns, else held back.
    void _admitUnpairedHello(const LocalCameraNode& node);
    void _applyHeldHellos();
    void _pruneStaleNodes();
    void _reconcileConnectivityHint();
    void _clearPairingState(const std::optional<std::string>& nodeId = std::nullopt);
    std::vector<LocalCameraQuickPreset> _sanitized(const LocalCameraVmState& state, std::int64_t atMs,
                                                   const RemoteNodeMap& nodes) const;

    // Pairing.
    void _handlePairRequest(const LocalCameraPairRequestReceived& request);
    void _handlePairResponse(const LocalCameraPairResponseReceived& response);
    void _handleJoinRequest(const LocalCameraJoinRequestReceived& request);
    QCoro::Task<bool> _requestPairing(std::string nodeId, std::string code);
    void _armPairingTimeout(const std::string& nodeId);
    void _armTicketTimeout(const std::string& host);
    void _dropTicketHost(const std::string& host);
    // The attempt whose request carried this nonce, while it is still waiting for its answer.
    std::optional<PairingAttempt> _outstandingAttempt(const std::string& nonce) const;
    QCoro::Task<> _sendPairResponseSafe(bool accepted, QString address, quint16 port, QString controllerId,
                                        QString message, QString token, QString nonce);
    void _acceptController(const std::string& controllerId, const std::string& controllerName,
                           const std::string& token, bool isCurrent, bool isApproval = false);
    // A pairing this node granted and answered, held back until its Main proves the token.
    struct GrantedController {
        std::string controllerId;
        std::string controllerName;
        std::string token;
        QString address;
        quint16 port = 0;
        QString nonce;
        bool isApproval = false;
    };
    void _grantController(GrantedController granted);
    // A ping or command with the granted token: the Main holds the pairing, so the node does.
    void _confirmController(const QString& controllerId, const QString& token);
    void _dropGrantedController();
    void _logCodeLockout();

    // Commands and status.
    void _handleCommand(const LocalCameraCommandReceived& command);
    void _handleNodeStatus(const LocalCameraNodeStatusReceived& status);
    // Sends a node this Main switched off on its own its live and preview off, once.
    QCoro::Task<> _tellSwitchedOff(std::string nodeId);
    QCoro::Task<> _sendNodeStatusSafe();
    void _notifyLocalMicIfChanged(bool wasEnabled);
    QCoro::Task<bool> _sendRemoteCommandSafe(LocalCameraRemoteCommand command, const char* action,
                                             LocalCameraNode node, std::string cameraId = {},
                                             std::optional<bool> enabled = std::nullopt);
    bool _canSendRemoteCommand(const LocalCameraNode& node) const;
    bool _isFresh(const LocalCameraNode& node) const;
    const LocalCameraNode* _controllablePairedNode(const std::string& nodeId) const;
    // The node whose preview, live or mic to switch, or none when it already is so or (logged)
    // cannot be switched now.
    std::optional<LocalCameraNode> _switchablePairedNode(const std::string& nodeId, bool enabled, const char* feature,
                                                         bool LocalCameraNode::*current);
    QCoro::Task<> _setLocalMainPreview(bool enabled);
    QCoro::Task<> _setLocalMainLive(bool enabled);
    void _setLocalMainMic(bool enabled);

    // Role.
    void _clearLocalPairingContext(bool disconnected = false);
    // Where the paired Main answers; the camera server serves only that address (and loopback).
    void _setControllerEndpoint(std::optional<QString> address, quint16 port);
    bool _isLocalMainNodeId(const std::optional<std::string>& id) const;

    std::int64_t _now() const { return _environment.monotonicMs(); }

    LocalCameraTransport& _transport;
    std::function<void(bool)> _micCallback;
    Preferences& _preferences;
    LocalCameraStore _store;
    LocalCameraEnvironment _environment;
    EventSubscription _transportEvents;
    Debouncer _saveTimer;
    QTimer _pruneTimer;
    QTimer _restartTimer;
    QTimer _countdownTimer;
    std::int64_t _countdownRemainingMs = 0;
    int _restartCount = 0;
    // The generation the pending restart and countdown belong to.
    int _restartGeneration = 0;
    int _transportGeneration = 0;
    bool _loaded = false;
    bool _disposed = false;
    LocalCameraFieldSet _changedFields;
    std::vector<std::function<void()>> _afterLoadQueue;
    std::optional<std::int64_t> _lastControllerSeenMs;
    std::optional<std::int64_t> _noPeerSinceMs;
    HelloPacer _helloPacer;
    // The latest held-back hello of each unpaired node, in the order first heard.
    std::vector<LocalCameraNode> _heldHellos;
    QTimer _heldHelloTimer;

    // Pairing and control working state.
    KeyedTimers _pairingTimeouts{this, _environment.pairingTimers};
    KeyedTimers _pairingRetries{this, _environment.pairingTimers};
    KeyedTimers _ticketTimeouts{this, _environment.pairingTimers};
    KeyedTimers _ticketRetries{this, _environment.pairingTimers};
    std::set<std::string> _pendingTicketHosts;
    std::map<std::string, std::string> _ticketHostsByNodeId;
    // Where each pairing by node id was sent: its answer must come from there.
    std::map<std::string, std::string> _pairingAddresses;
    PairingAttempts _pairingAttempts;
    std::optional<QString> _controllerAddress;
    quint16 _controllerPort = 0;
    std::optional<QString> _pendingRequestAddress;
    quint16 _pendingRequestPort = 0;
    QString _pendingRequestNonce;
    std::optional<GrantedController> _grantedController;
    KeyedTimers _controllerConfirmation{this, _environment.pairingTimers};
    PairRequestGate _pairRequestGate{[this]() { return _now(); }};
    std::set<std::string> _previewInFlight;
    std::set<std::string> _liveInFlight;
    std::set<std::string> _micInFlight;
    CommandedSwitches _commandedSwitches;
    // Paired nodes whose live and preview this Main cleared without telling them (lost, or held
    // since before this start): each is told when next heard, so its tally matches the program.
    std::set<std::string> _untoldSwitchOffs;
    WrongCodeLimiter _pairingCodeGuard{[this]() { return _now(); }};
    WrongCodeLimiter _joinTokenGuard{[this]() { return _now(); }};
    std::unique_ptr<LocalCameraMjpegPublisher> _publisher;
    std::unique_ptr<LocalCameraPublisherReconciler> _publisherReconciler;

    // Program scene state.
    struct QuickPresetTarget {
        LocalCameraQuickPreset slot;
        LocalCameraNode node;
        LocalCameraSource camera;
    };
    CameraPreset _presetFromState(std::string id, std::string name) const;
    void _scheduleSceneAutoSave();
    void _flushSceneAutoSave();
    void _autoSaveSceneLook(const std::string& presetId);
    void _publishProgramChange(const LocalCameraVmState& next, bool isLookChange);
    void _applySanitizedQuickPresetsToState();
    void _publishQuickPresets(const std::vector<LocalCameraQuickPreset>& slotList);
    std::optional<QuickPresetTarget> _quickPresetTarget(int index);
    bool _isQuickPresetCurrentlyLive(const LocalCameraNode& node, const LocalCameraSource& camera) const;
    bool _isQuickPresetCurrentlyPreviewing(const LocalCameraNode& node, const LocalCameraSource& camera) const;
    void _applyPresetQuickly(const std::string& presetId, bool aspectLocked, bool restoreLook);
    QCoro::Task<> _applyPresetCameraState(CameraPreset preset);
    QCoro::Task<> _cutPresetSourceLive(CameraPresetSlot source);
    QCoro::Task<> _previewPresetSource(CameraPresetSlot source);
    QCoro::Task<> _startPreset(std::string presetId, bool aspectLocked, bool isLive);
    QTimer _sceneAutoSaveTimer;
    bool _sceneAutoSaveArmed = false;
    EventStream<std::string> _emojiBursts{"camera/emojiBursts"};
    TurnQueue _recallTurns;
};

}  // namespace vlm::app
