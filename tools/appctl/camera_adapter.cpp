// "camera": the camera view model.
#include "view_model_adapters.h"

#include "camera_scene_adapter.h"

#include "models/camera/controller_join_ticket.h"
#include "protocol/lan_protocol.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <set>
#include <tuple>

namespace vlm::appctl {

namespace {

using app::LocalCameraRole;
using app::LocalCameraVmState;

// An absent text becomes JSON null.
Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// Looks the argument's text up with `enumFromName`. An unknown name throws an error that gives
// both the argument and the text.
template <typename E>
E enumArgument(const OperationArguments& arguments, const char* name)
{
    const std::string text = arguments.text(name).toStdString();
    if (const auto value = app::enumFromName<E>(text))
        return *value;
    throw OperationError(std::string("argument ") + name + " has no value named " + text);
}

// Remote nodes become an object keyed by node id. Empty layout cells stay as null so each cell
// keeps its position. An absent pair request becomes null.
Json stateJson(const LocalCameraVmState& state)
{
    Json cameras = Json::array();
    for (const auto& camera : state.localCameras)
        cameras.push_back(camera.toJson());
    Json nodes = Json::object();
    for (const auto& node : state.remoteNodes)
        nodes[node.id] = node.toJson();
    Json slotList = Json::array();
    for (const auto& slot : state.quickPresets)
        slotList.push_back({{"index", slot.index}, {"nodeId", optionalText(slot.nodeId)}, {"cameraId", optionalText(slot.cameraId)}});
    Json presets = Json::array();
    for (const auto& preset : state.savedPresets)
        presets.push_back(preset.toJson());
    Json cells = Json::array();
    for (const auto& cell : state.programLayoutSlots)
        cells.push_back(cell ? cell->toJson() : Json(nullptr));
    // The texts alone, as they always were; how often each came and when, beside them.
    Json logs = Json::array();
    // The three arrays run in parallel, so index i in each describes the same log line.
    // `newLogLines` reads them by that shared index.
    Json logCounts = Json::array();
    Json logTimes = Json::array();
    for (const auto& line : state.logs) {
        logs.push_back(line.text);
        logCounts.push_back(line.count);
        logTimes.push_back(line.atWallMs);
    }
    Json request = nullptr;
    if (state.incomingPairRequest)
        request = {{"controllerId", state.incomingPairRequest->controllerId},
                   {"controllerName", state.incomingPairRequest->controllerName},
                   {"address", state.incomingPairRequest->address}};
    return {
        {"role", std::string(app::valueName(state.role))},
        {"localNodeId", state.localNodeId},
        {"localNodeName", state.localNodeName},
        {"nodeNameConfigured", state.nodeNameConfigured},
        {"pairingCode", state.pairingCode},
        {"localCameras", cameras},
        {"localActiveCameraId", optionalText(state.localActiveCameraId)},
        {"pairedControllerId", optionalText(state.pairedControllerId)},
        {"pairedControllerName", optionalText(state.pairedControllerName)},
        {"pairedControllerToken", optionalText(state.pairedControllerToken)},
        {"localPreviewEnabled", state.localPreviewEnabled},
        {"localLiveEnabled", state.localLiveEnabled},
        {"localCameraOff", state.localCameraOff},
        {"localMicEnabled", state.localMicEnabled},
        {"remoteNodes", nodes},
        {"selectedNodeId", optionalText(state.selectedNodeId)},
        {"programNodeId", optionalText(state.programNodeId)},
        {"programCameraId", optionalText(state.programCameraId)},
        {"isTransportRunning", state.isTransportRunning},
        {"lastError", optionalText(state.lastError)},
        {"logs", logs},
        {"logCounts", logCounts},
        {"logTimes", logTimes},
        {"pendingPairingNodeIds", state.pendingPairingNodeIds},
        {"quickPresets", slotList},
        {"activePresetId", optionalText(state.activePresetId)},
        {"savedPresets", presets},
        {"programLayoutMode", std::string(app::valueName(state.programLayoutMode))},
        {"programLayoutSlots", cells},
        {"programFx", state.programFx.toJson()},
        {"nowMs", state.nowMs},
        {"transportReconnectInMs", state.transportReconnectInMs},
        {"localAddress", state.localAddress},
        {"incomingPairRequest", request},
        {"joinToken", state.joinToken},
        {"connectivityHintVisible", state.connectivityHintVisible},
        {"controllerSeenUnpaired", state.controllerSeenUnpaired},
        {"roleChosenThisLaunch", state.roleChosenThisLaunch},
        {"nodeCameraOff", state.nodeCameraOff},
        {"joinTimedOut", state.joinTimedOut},
        {"pairingTimedOut", state.pairingTimedOut},
        {"localNetworkDenied", state.localNetworkDenied},
    };
}

// Derives from `ViewModelAdapter` directly. It overrides how log lines and changed fields are
// found, reading the parallel log arrays and the view model's own change record.
class CameraAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "camera"; }

    void attach(app::ProviderContainer& providers) override
    {
        _viewModel = &providers.read<app::LocalCameraViewModel>();
        auto& viewModel = *_viewModel;
        // Awaits the role change and answers null; an unknown role name throws before the call.
        addOperation("setRole", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_await viewModel.setRole(enumArgument<LocalCameraRole>(arguments, "role"));
            co_return Json(nullptr);
        });
        addSyncOperation("selectLocalCamera", [&viewModel](const OperationArguments& arguments) {
            viewModel.selectLocalCamera(arguments.text("cameraId").toStdString());
            return Json(nullptr);
        });
        addSyncOperation("addOrUpdateLocalCamera", [&viewModel](const OperationArguments& arguments) {
            // Optional texts default to empty strings. An absent `id` leaves `fields.id` at its
            // default.
            app::LocalCameraFields fields;
            fields.name = arguments.text("name").toStdString();
            fields.kind = enumArgument<app::LocalCameraSourceKind>(arguments, "kind");
            fields.streamUrl = arguments.optionalText("streamUrl").value_or(QString()).toStdString();
            fields.deviceId = arguments.optionalText("deviceId").value_or(QString()).toStdString();
            fields.resolution = arguments.optionalText("resolution").value_or(QString()).toStdString();
            // fps is clamped to the int32 range before narrowing, so 3000000000 becomes 2147483647
            // rather than wrapping.
            fields.fps = static_cast<int>(std::clamp<std::int64_t>(arguments.integer("fps"), INT32_MIN, INT32_MAX));
            if (const auto id = arguments.optionalText("id"))
                fields.id = id->toStdString();
            viewModel.addOrUpdateLocalCamera(fields);
            return Json(nullptr);
        });
        addSyncOperation("removeLocalCamera", [&viewModel](const OperationArguments& arguments) {
            viewModel.removeLocalCamera(arguments.text("cameraId").toStdString());
            return Json(nullptr);
        });
        addOperation("refreshDiscovery", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
            co_await viewModel.refreshDiscovery();
            co_return Json(nullptr);
        });
        addOperation("retryTransport", [&viewModel](const OperationArguments&) -> QCoro::Task<Json> {
            co_await viewModel.retryTransport();
            co_return Json(nullptr);
        });
        addSyncOperation("reconcileAfterResume", [&viewModel](const OperationArguments&) {
            viewModel.reconcileAfterResume();
            return Json(nullptr);
        });
        // The scene operations are added through a callback, so they go into this adapter's
        // operation table like the rest.
        _attachPairingAndControl(viewModel);
        addCameraSceneOperations(viewModel, [this](const std::string& name, Operation operation) {
            addOperation(name, std::move(operation));
        });
    }

    Json state() const override { return stateJson(_viewModel->state()); }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

protected:
    std::vector<std::string> logLines(const Json& state) const override
    {
        return state.at("logs").get<std::vector<std::string>>();
    }

    // The camera log folds a repeat into its earlier line and moves that line to the end, so a
    // line is new when its text, count and time were not there before: each saying is told once.
    std::vector<std::string> newLogLines(const Json& before, const Json& current) const override
    {
        // Builds the set of (text, count, time) triples held in a state. A `before` that is not an
        // object gives an empty set, so every current line counts as new.
        const auto sayings = [](const Json& state) {
            std::set<std::tuple<std::string, int, std::int64_t>> said;
            if (!state.is_object())
                return said;
            const Json& texts = state.at("logs");
            for (std::size_t index = 0; index < texts.size(); ++index)
                said.emplace(texts[index].get<std::string>(), state.at("logCounts")[index].get<int>(),
                             state.at("logTimes")[index].get<std::int64_t>());
            return said;
        };
        const auto known = sayings(before);
        std::vector<std::string> added;
        const Json& texts = current.at("logs");
        // Suppose "x" with count 1 was seen before and then repeats, folding into count 2 with a
        // later time. Its new triple is not in `known`, so "x" is told again. Unchanged lines
        // match and are skipped.
        for (std::size_t index = 0; index < texts.size(); ++index) {
            const std::string text = texts[index].get<std::string>();
            if (!known.contains({text, current.at("logCounts")[index].get<int>(),
                                 current.at("logTimes")[index].get<std::int64_t>()}))
                added.push_back(text);
        }
        return added;
    }

    // Reported once per publication, as the view model itself counts them.
    std::vector<std::string> changedFields(const Json&, const Json&) const override
    {
        // The JSON arguments are ignored; names come from the view model's own record and are
        // copied from views into strings.
        const std::vector<std::string_view> names = _viewModel->changedFields().names();
        return {names.begin(), names.end()};
    }

private:
    void _attachPairingAndControl(app::LocalCameraViewModel& viewModel)
    {
        // Converts a named text argument to `std::string` for the view-model calls below.
        const auto text = [](const OperationArguments& arguments, const char* name) {
            return arguments.text(name).toStdString();
        };
        addOperation("pairWithNode", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_return Json(co_await viewModel.pairWithNode(text(arguments, "nodeId"), text(arguments, "code")));
        });
        // A pairing URI or a connect code, as the node shows it.
        addOperation("pairWithTicket", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            const auto ticket = app::LocalCameraPairingTicket::parse(text(arguments, "ticket"));
            // A ticket that parses as neither form throws inside the coroutine, so the error
            // surfaces when the operation is awaited.
            if (!ticket)
                throw OperationError("argument ticket is neither a pairing URI nor a connect code");
            co_return Json(co_await viewModel.pairWithTicket(*ticket));
        });
        addOperation("pairWithDiscoveredNode", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_return Json(co_await viewModel.pairWithDiscoveredNode(text(arguments, "nodeId")));
        });
        // Lists member functions that take no arguments, each registered below as a sync operation
        // that answers null.
        const std::pair<const char*, void (app::LocalCameraViewModel::*)()> plainOperations[] = {
            {"ensureJoinToken", &app::LocalCameraViewModel::ensureJoinToken},
            {"acceptIncomingPairRequest", &app::LocalCameraViewModel::acceptIncomingPairRequest},
            {"declineIncomingPairRequest", &app::LocalCameraViewModel::declineIncomingPairRequest},
            {"forgetPairedController", &app::LocalCameraViewModel::forgetPairedController},
            {"regeneratePairingCode", &app::LocalCameraViewModel::regeneratePairingCode},
            {"toggleNodeCameraFacing", &app::LocalCameraViewModel::toggleNodeCameraFacing},
        };
        for (const auto& [name, operation] : plainOperations) {
            // The member pointer is captured by value because this table is local and gone once
            // `attach` returns.
            addSyncOperation(name, [&viewModel, operation](const OperationArguments&) {
                (viewModel.*operation)();
                return Json(nullptr);
            });
        }
        addSyncOperation("pairingTicket", [&viewModel](const OperationArguments&) {
            const auto& current = viewModel.state();
            // Built from the current state and the fixed LAN control port; the result gives both
            // the URI and the connect-code form of the same ticket.
            app::LocalCameraPairingTicket ticket{current.localAddress, protocol::lan::kControlPort,
                                                 current.pairingCode, current.localNodeId, current.localNodeName};
            return Json{{"uri", ticket.toUri()}, {"connectCode", ticket.toConnectCode()}};
        });
        addSyncOperation("joinUri", [&viewModel](const OperationArguments&) {
            const auto& current = viewModel.state();
            app::ControllerJoinTicket ticket{current.localAddress, protocol::lan::kControlPort,
                                             current.localNodeId, current.localNodeName, current.joinToken};
            // With no join token this answers an empty string instead of a URI.
            return Json(current.joinToken.empty() ? std::string() : ticket.toUri());
        });
        addSyncOperation("selectRemoteNode", [&viewModel, text](const OperationArguments& arguments) {
            viewModel.selectRemoteNode(text(arguments, "nodeId"));
            return Json(nullptr);
        });
        addOperation("selectRemoteCamera", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_await viewModel.selectRemoteCamera(text(arguments, "nodeId"), text(arguments, "cameraId"));
            co_return Json(nullptr);
        });
        // Lists coroutine members that take a node id and a flag; each becomes an async operation
        // reading `nodeId` and `enabled`.
        const std::pair<const char*, QCoro::Task<> (app::LocalCameraViewModel::*)(std::string, bool)> switches[] = {
            {"setRemotePreview", &app::LocalCameraViewModel::setRemotePreview},
            {"setRemoteLive", &app::LocalCameraViewModel::setRemoteLive},
            {"setRemoteMic", &app::LocalCameraViewModel::setRemoteMic},
        };
        for (const auto& [name, operation] : switches) {
            addOperation(name, [&viewModel, operation, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
                co_await (viewModel.*operation)(text(arguments, "nodeId"), arguments.flag("enabled"));
                co_return Json(nullptr);
            });
        }
        addOperation("setRemoteCameraOff", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_await viewModel.setRemoteCameraOff(text(arguments, "nodeId"));
            co_return Json(nullptr);
        });
        addOperation("unpairRemoteNode", [&viewModel, text](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_await viewModel.unpairRemoteNode(text(arguments, "nodeId"));
            co_return Json(nullptr);
        });
        addSyncOperation("setLocalMainCameraOff", [&viewModel](const OperationArguments& arguments) {
            viewModel.setLocalMainCameraOff(arguments.flag("off"));
            return Json(nullptr);
        });
        addSyncOperation("setNodeCameraOff", [&viewModel](const OperationArguments& arguments) {
            viewModel.setNodeCameraOff(arguments.flag("off"));
            return Json(nullptr);
        });
        addSyncOperation("setLocalNodeName", [&viewModel, text](const OperationArguments& arguments) {
            viewModel.setLocalNodeName(text(arguments, "name"));
            return Json(nullptr);
        });
    }

    // Set in `attach` and read by `state()`, `notifier()` and `changedFields()`.
    app::LocalCameraViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeCameraAdapter()
{
    return std::make_unique<CameraAdapter>();
}

}  // namespace vlm::appctl
