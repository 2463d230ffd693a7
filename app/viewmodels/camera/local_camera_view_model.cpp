/*
 * Builds the camera view model: it fills in any environment clocks and host lookups left empty,
 * creates the stream publisher and its reconciler, subscribes to transport events and stream
 * refusals, and sets up the prune, restart, countdown, held-hello and scene auto-save timers.
 * Loading from preferences runs on the first event-loop turn, and work handed to _afterLoad before
 * then is queued and run in order once loading ends. State changes go through _publish, which
 * drops them after dispose, and setState records which fields changed. Saves go through _saveTimer
 * and write the store's entry table, and dispose flushes pending saves before it stops timers,
 * transport and publisher.
 */
#include "viewmodels/camera/local_camera_view_model.h"

#include "models/camera/camera_text.h"
#include "services/camera/camera_backend.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "services/mjpeg/mjpeg_stream_refusals.h"
#include "services/lan/local_camera_lan_service.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

namespace vlm::app {

namespace {

// A steady clock keeps intervals and staleness checks unaffected when the wall clock is changed.
std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Matches the stored text against each role's valueName, so an unknown or empty name gives nullopt
// and the caller falls back.
std::optional<LocalCameraRole> roleNamed(const QString& name)
{
    for (const auto role : {LocalCameraRole::off, LocalCameraRole::main, LocalCameraRole::node}) {
        if (name.toStdString() == valueName(role))
            return role;
    }
    return std::nullopt;
}

}  // namespace

LocalCameraViewModel::LocalCameraViewModel(LocalCameraTransport& transport, std::function<void(bool)> micCallback,
                                           Preferences& preferences, LocalCameraEnvironment environment,
                                           QObject* parent)
    : StateNotifier<LocalCameraVmState>(LocalCameraVmState{}, parent),
      _transport(transport),
      _micCallback(std::move(micCallback)),
      _preferences(preferences),
      _store(preferences),
      _environment(std::move(environment))
{
    // Only hooks the caller left empty get defaults, so an injected environment keeps its own
    // clocks, host name and subnet lookup.
    if (!_environment.monotonicMs)
        _environment.monotonicMs = steadyMs;
    if (!_environment.wallMs)
        _environment.wallMs = []() { return QDateTime::currentMSecsSinceEpoch(); };
    if (!_environment.hostName)
        _environment.hostName = []() { return QSysInfo::machineHostName(); };
    if (!_environment.localSubnets)
        _environment.localSubnets = PairingAddress::localSubnets;

    // A fresh code is set at once so the state is never without one, and _load replaces it with a
    // valid stored code.
    setState(state().copyWith({.pairingCode = newPairingCode(), .nowMs = _now()}));
    _publisher = std::make_unique<LocalCameraMjpegPublisher>(
        _environment.cameraBackend != nullptr ? *_environment.cameraBackend : systemCameraBackend(),
        [this]() { return _transport.primaryLanIpv4(); });
    _publisherReconciler = std::make_unique<LocalCameraPublisherReconciler>(
        *_publisher, LocalCameraPublisherReconciler::Hooks{[this]() -> const LocalCameraVmState& { return state(); },
                                                           [this](const std::string& text) { _log(text); },
                                                           [this]() { _pushTransportSnapshot(); }});
    // The subscription handle is kept so dispose can cancel it before the transport is stopped.
    _transportEvents = _transport.events().subscribe([this](const LocalCameraLanEvent& event) { _onTransportEvent(event); });
    connect(&MjpegStreamRefusals::instance(), &MjpegStreamRefusals::refused, this, &LocalCameraViewModel::noteStreamRefused);

    _pruneTimer.setInterval(_environment.tickInterval);
    connect(&_pruneTimer, &QTimer::timeout, this, [this]() { _pruneStaleNodes(); });
    _pruneTimer.start();

    _restartTimer.setSingleShot(true);
    // The restart uses the generation recorded when it was scheduled, so _startTransport drops it
    // if a manual restart or dispose has since bumped the generation.
    connect(&_restartTimer, &QTimer::timeout, this, [this]() {
        _countdownTimer.stop();
        _startTransport(_restartGeneration);
    });
    _countdownTimer.setInterval(1000);
    // Ticks once a second. For a 4000 ms delay it publishes 3000, 2000 and 1000, then publishes 0
    // and stops on the fourth tick.
    connect(&_countdownTimer, &QTimer::timeout, this, [this]() {
        // A countdown left from a superseded restart stops updating the shown value.
        if (_disposed || _restartGeneration != _transportGeneration)
            return;
        _countdownRemainingMs -= 1000;
        if (_countdownRemainingMs > 0) {
            _publish(state().copyWith({.transportReconnectInMs = _countdownRemainingMs}));
        } else {
            _publish(state().copyWith({.transportReconnectInMs = 0}));
            _countdownTimer.stop();
        }
    });

    _heldHelloTimer.setSingleShot(true);
    // Held hellos are applied one pacing interval after the timer is started, and the single shot
    // means each hold needs a new start.
    _heldHelloTimer.setInterval(int(HelloPacer::kSpacingMs));
    connect(&_heldHelloTimer, &QTimer::timeout, this, [this]() { _applyHeldHellos(); });

    _sceneAutoSaveTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early.
    _sceneAutoSaveTimer.setTimerType(Qt::PreciseTimer);
    connect(&_sceneAutoSaveTimer, &QTimer::timeout, this, [this]() {
        if (!_disposed && state().activePresetId)
            _autoSaveSceneLook(*state().activePresetId);
    });

    // Loading starts now but finishes on the event loop: calls made meanwhile are queued.
    QTimer::singleShot(0, this, [this]() { _load(); });
}

LocalCameraViewModel::~LocalCameraViewModel()
{
    dispose();
}

void LocalCameraViewModel::provide(ProviderContainer& providers)
{
    providers.provide<LocalCameraTransport>([](ProviderContainer&) {
        LocalCameraLanService::Environment environment;
        environment.nowMs = steadyMs;
        return std::make_unique<LocalCameraLanService>(environment);
    });
    providers.provide<LocalCameraViewModel>([](ProviderContainer& owner) {
        LocalCameraTransport& transport = owner.read<LocalCameraTransport>();
        // The QPointer turns the mic callback into a no-op once the broadcast view model is gone.
        QPointer<BroadcastViewModel> broadcast(&owner.read<BroadcastViewModel>());
        auto micCallback = [broadcast](bool enabled) {
            if (broadcast)
                broadcast->setMicEnabled(enabled);
        };
        return std::make_unique<LocalCameraViewModel>(transport, micCallback, owner.read<Preferences>());
    });
}

std::string LocalCameraViewModel::newPairingCode()
{
    // bounded(900000) yields 0 to 899999, so codes run from 100000 to 999999: always six digits
    // with no leading zero, which is what _load accepts.
    return std::to_string(100000 + QRandomGenerator::system()->bounded(900000));
}

std::string LocalCameraViewModel::defaultNodeName(const QString& hostName)
{
    const QString name = hostName.trimmed();
    // Blank host names, "localhost" and names such as "localhost.lan" carry no useful identity, so
    // the generic name is used.
    if (name.isEmpty() || name == QStringLiteral("localhost") || name.startsWith(QStringLiteral("localhost.")))
        return "Studio node";
    return name.toStdString();
}

LocalCameraSource LocalCameraViewModel::_newDefaultDeviceCamera() const
{
    LocalCameraSource camera;
    camera.id = newUuid();
    camera.name = "Camera 1";
    camera.resolution = "1080p";
    camera.fps = 30;
    camera.kind = LocalCameraSourceKind::deviceCamera;
    return camera;
}

void LocalCameraViewModel::_load()
{
    if (_disposed || _loaded)
        return;
    const std::int64_t now = _now();

    std::string nodeId = _preferences.getString(LocalCameraStore::kNodeId).trimmed().toStdString();
    // An id no peer would read is as good as none.
    if (nodeId.empty() || !isBoundedId(nodeId))
        nodeId = newUuid();
    // Any stored name is kept, even an empty one, after bounding. The host name is used only when
    // the key is absent.
    const std::string nodeName = boundedName(_preferences.contains(LocalCameraStore::kNodeName)
                                                 ? _preferences.getString(LocalCameraStore::kNodeName).toStdString()
                                                 : defaultNodeName(_environment.hostName()));
    // When the flag key is missing, a stored name alone counts as configured.
    const bool nameConfigured = _preferences.contains(LocalCameraStore::kNodeNameSet)
        ? _preferences.getBool(LocalCameraStore::kNodeNameSet)
        : _preferences.contains(LocalCameraStore::kNodeName);
    const std::vector<LocalCameraSource> cameras = _store.loadCameras([this]() { return _newDefaultDeviceCamera(); });
    const std::optional<std::string> storedActiveCamera = _preferences.contains(LocalCameraStore::kActiveCamera)
        ? std::optional<std::string>(_preferences.getString(LocalCameraStore::kActiveCamera).toStdString())
        : std::nullopt;
    // A stored code that is not six digits is as good as none.
    std::string pairingCode = _preferences.getString(LocalCameraStore::kPairingCode).toStdString();
    // A leading zero is rejected as well, to match the range newPairingCode produces.
    if (!isSixDigits(pairingCode) || pairingCode.front() == '0')
        pairingCode = newPairingCode();
    const RemoteNodeMap nodes = _store.loadRemoteNodes(now);
    // Nothing is live or previewing for a Main that starts: its paired nodes are told so.
    for (const LocalCameraNode& node : nodes) {
        if (node.hasPairToken())
            _untoldSwitchOffs.insert(node.id);
    }
    const std::optional<std::string> selected = _store.loadSelectedRemoteNode(nodes);
    const auto quickPresets = sanitizeQuickPresets(cameras, nodeId, now, _store.loadQuickPresets(), nodes);
    const std::vector<CameraPreset> presets = _store.loadSavedPresets();
    std::optional<std::string> activePresetId;
    // The stored active preset is kept only if one of the loaded presets has its id.
    if (_preferences.contains(LocalCameraStore::kActivePresetId)) {
        const std::string id = _preferences.getString(LocalCameraStore::kActivePresetId).toStdString();
        if (std::any_of(presets.begin(), presets.end(), [&id](const auto& preset) { return preset.id == id; }))
            activePresetId = id;
    }

    // Picks the stored camera if it exists and can produce video, then the first camera that can,
    // and only then the first camera of the list.
    std::optional<std::string> activeCamera;
    const auto storedCamera = std::find_if(cameras.begin(), cameras.end(), [&](const auto& camera) {
        return storedActiveCamera && camera.id == *storedActiveCamera && camera.canProduceVideo();
    });
    const auto firstProducing =
        std::find_if(cameras.begin(), cameras.end(), [](const auto& camera) { return camera.canProduceVideo(); });
    if (storedCamera != cameras.end())
        activeCamera = storedCamera->id;
    else if (firstProducing != cameras.end())
        activeCamera = firstProducing->id;
    else if (!cameras.empty())
        activeCamera = cameras.front().id;

    // A missing or unknown stored role starts the device with its transport off.
    const LocalCameraRole role = roleNamed(_preferences.getString(LocalCameraStore::kRole)).value_or(LocalCameraRole::off);

    std::optional<std::string> controllerId;
    std::optional<std::string> controllerName;
    std::optional<std::string> controllerToken;
    const std::string storedControllerId = _preferences.getString(LocalCameraStore::kPairedControllerId).toStdString();
    const std::string storedToken = _preferences.getString(LocalCameraStore::kPairedControllerToken).toStdString();
    // Pairing is restored only in node role, with both id and token non-empty and bounded. The
    // controller name is optional.
    const bool isPairingRestored = role == LocalCameraRole::node && !storedControllerId.empty() && !storedToken.empty()
        && isBoundedId(storedControllerId) && isBoundedId(storedToken);
    if (isPairingRestored) {
        controllerId = storedControllerId;
        controllerToken = storedToken;
        if (_preferences.contains(LocalCameraStore::kPairedControllerName))
            controllerName = boundedName(_preferences.getString(LocalCameraStore::kPairedControllerName).toStdString());
    }
    const ProgramLayoutSlot::Cells cells = _store.loadProgramLayoutSlots();
    const ProgramFx fx = _store.loadProgramFx();

    std::optional<std::string> selection = selected;
    // A Main with no stored selection selects its own node.
    if (!selection && role == LocalCameraRole::main)
        selection = nodeId;
    _publish(state().copyWith({
        .role = role,
        .localNodeId = nodeId,
        .localNodeName = nodeName,
        .nodeNameConfigured = nameConfigured,
        .pairingCode = pairingCode,
        .localCameras = cameras,
        .localActiveCameraId = activeCamera,
        .pairedControllerId = controllerId,
        .pairedControllerName = controllerName,
        .pairedControllerToken = controllerToken,
        .localPreviewEnabled = isPairingRestored && activeCamera.has_value(),
        .remoteNodes = nodes,
        .selectedNodeId = selection,
        .quickPresets = quickPresets,
        .activePresetId = activePresetId,
        .savedPresets = presets,
        .programLayoutMode = CameraPresetLayoutMode::single,
        .programLayoutSlots = cells,
        .programFx = fx,
        .nowMs = now,
    }));
    // Set before the queue runs, so an action that calls _afterLoad runs at once instead of being
    // queued again.
    _loaded = true;

    // These three are written straight away, so a newly made id or code, or a fallback role,
    // survives even if the debounced save never fires.
    _preferences.setString(LocalCameraStore::kNodeId, QString::fromStdString(nodeId));
    _preferences.setString(LocalCameraStore::kPairingCode, QString::fromStdString(pairingCode));
    _preferences.setString(LocalCameraStore::kRole, QString::fromStdString(std::string(valueName(role))));
    _persist();

    // The queue is taken out before any action runs, and dispose can then clear an empty member.
    const auto queued = std::exchange(_afterLoadQueue, {});
    for (const auto& action : queued)
        action();

    if (isPairingRestored) {
        const std::string name = controllerName && !controllerName->empty() ? *controllerName : "main controller";
        _log("Restored pairing with " + name + ".");
    }
}

void LocalCameraViewModel::_afterLoad(std::function<void()> action)
{
    if (_loaded)
        action();
    else
        _afterLoadQueue.push_back(std::move(action));
}

void LocalCameraViewModel::_persist()
{
    if (_disposed)
        return;
    // Saving is deferred through _saveTimer; flushSaves and dispose flush it when a save is
    // pending.
    _saveTimer.call([this]() { _flushPersist(); });
}

void LocalCameraViewModel::_flushPersist(std::optional<LocalCameraVmState> saved)
{
    // A caller can pass a state snapshot to write instead of the current state. The wall clock
    // stamps saved nodes.
    _store.write(LocalCameraStore::entries(saved ? *saved : state(), _environment.wallMs()));
}

void LocalCameraViewModel::_log(const std::string& text, const std::string& source)
{
    std::vector<CameraLogLine> logs = state().logs;
    CameraLogLine line(text);
    line.source = source;
    line.atWallMs = _environment.wallMs();
    line.firstAtMs = _now();
    // The log is kept within kLogLimit lines by appendCameraLogLine.
    appendCameraLogLine(logs, std::move(line), kLogLimit);
    _publish(state().copyWith({.logs = std::move(logs)}));
}

void LocalCameraViewModel::setState(LocalCameraVmState next)
{
    // The changed fields are computed before the base class replaces the old state, which is gone
    // afterwards.
    _changedFields = LocalCameraFieldSet::between(state(), next);
    StateNotifier::setState(std::move(next));
}

void LocalCameraViewModel::_publish(LocalCameraVmState next)
{
    if (!_disposed)
        setState(std::move(next));
}

void LocalCameraViewModel::flushSaves()
{
    // The scene auto-save is flushed first, since it may change state that the pending save then
    // writes.
    _flushSceneAutoSave();
    if (_saveTimer.isPending())
        _saveTimer.flush();
}

void LocalCameraViewModel::dispose()
{
    if (_disposed)
        return;
    // A pending look change lands in its scene before the last save.
    _flushSceneAutoSave();
    // This runs while _disposed is still false, because _publish and _persist drop their work once
    // it is set.
    if (_saveTimer.isPending())
        _saveTimer.flush();
    _disposed = true;
    _pruneTimer.stop();
    _heldHelloTimer.stop();
    _heldHellos.clear();
    _restartTimer.stop();
    _countdownTimer.stop();
    _transportEvents.cancel();
    _afterLoadQueue.clear();
    for (KeyedTimers* timers : {&_pairingTimeouts, &_pairingRetries, &_ticketTimeouts, &_ticketRetries})
        timers->clear();
    _publisherReconciler->dispose();
    // Bumping the generation makes any transport coroutine still suspended return without touching
    // state after it resumes.
    ++_transportGeneration;
    _transport.stop();
}

}  // namespace vlm::app
