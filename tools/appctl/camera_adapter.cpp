// "camera": the camera view model.
#include "view_model_adapters.h"

#include "viewmodels/camera/local_camera_view_model.h"

namespace vlm::appctl {

namespace {

using app::LocalCameraRole;
using app::LocalCameraVmState;

Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

template <typename E>
E enumArgument(const OperationArguments& arguments, const char* name)
{
    const std::string text = arguments.text(name).toStdString();
    if (const auto value = app::enumFromName<E>(text))
        return *value;
    throw OperationError(std::string("argument ") + name + " has no value named " + text);
}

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
    Json request = nullptr;
    if (state.incomingPairRequest)
        request = {{"controllerId", state.incomingPairRequest->controllerId},
                   {"controllerName", state.incomingPairRequest->controllerName}};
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
        {"logs", state.logs},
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
        {"localNetworkDenied", state.localNetworkDenied},
    };
}

class CameraAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "camera"; }

    void attach(app::ProviderContainer& providers) override
    {
        _viewModel = &providers.read<app::LocalCameraViewModel>();
        auto& viewModel = *_viewModel;
        addOperation("setRole", [&viewModel](const OperationArguments& arguments) -> QCoro::Task<Json> {
            co_await viewModel.setRole(enumArgument<LocalCameraRole>(arguments, "role"));
            co_return Json(nullptr);
        });
        addSyncOperation("selectLocalCamera", [&viewModel](const OperationArguments& arguments) {
            viewModel.selectLocalCamera(arguments.text("cameraId").toStdString());
            return Json(nullptr);
        });
        addSyncOperation("addOrUpdateLocalCamera", [&viewModel](const OperationArguments& arguments) {
            app::LocalCameraFields fields;
            fields.name = arguments.text("name").toStdString();
            fields.kind = enumArgument<app::LocalCameraSourceKind>(arguments, "kind");
            fields.streamUrl = arguments.optionalText("streamUrl").value_or(QString()).toStdString();
            fields.deviceId = arguments.optionalText("deviceId").value_or(QString()).toStdString();
            fields.resolution = arguments.optionalText("resolution").value_or(QString()).toStdString();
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
    }

    Json state() const override { return stateJson(_viewModel->state()); }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

protected:
    std::vector<std::string> logLines(const Json& state) const override
    {
        return state.at("logs").get<std::vector<std::string>>();
    }

private:
    app::LocalCameraViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeCameraAdapter()
{
    return std::make_unique<CameraAdapter>();
}

}  // namespace vlm::appctl
