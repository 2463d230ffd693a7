// "recording": the full-mix recorder's view model.
#include "view_model_adapters.h"

#include "viewmodels/recording_view_model.h"

namespace vlm::appctl {

namespace {

using app::RecordingViewModel;

// Absent texts become JSON null rather than an empty string.
Json optionalText(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json stateJson(const app::RecordingVmState& state)
{
    Json files = Json::array();
    // Files are listed in the order the state holds them.
    for (const auto& file : state.files) {
        files.push_back({{"filePath", file.filePath},
                         {"fileName", file.fileName},
                         {"sizeBytes", file.sizeBytes},
                         {"createdAtMs", file.createdAtMs}});
    }
    return {
        {"isRecording", state.isRecording},
        {"elapsedSeconds", state.elapsedSeconds},
        {"inputLeft", state.inputLeft},
        {"inputRight", state.inputRight},
        {"files", files},
        {"lastError", optionalText(state.lastError)},
        {"needsMicSettings", state.needsMicSettings},
        {"recordingFilePath", optionalText(state.recordingFilePath)},
    };
}

class RecordingAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "recording"; }

    void attach(app::ProviderContainer& providers) override
    {
        _viewModel = &providers.read<RecordingViewModel>();
        auto& vm = *_viewModel;
        using Args = OperationArguments;
        // answered wraps a call that yields a bool into an operation whose answer is that bool; it
        // captures this only to register, and each registered operation holds just the call.
        const auto answered = [this](const std::string& name, std::function<QCoro::Task<bool>(const Args&)> call) {
            addOperation(name, [call](const Args& arguments) -> QCoro::Task<Json> { co_return Json(co_await call(arguments)); });
        };
        // toggle, refreshFiles, delete and rename all answer the bool their view model call
        // yields.
        answered("toggle", [&vm](const Args&) { return vm.toggle(); });
        answered("refreshFiles", [&vm](const Args&) { return vm.refreshFiles(); });
        answered("delete", [&vm](const Args& a) { return vm.deleteFile(a.text("filePath")); });
        answered("rename", [&vm](const Args& a) { return vm.rename(a.text("filePath"), a.text("newName")); });
        // clearError answers null; openPermissionSettings below answers whatever its view model
        // call returns.
        addSyncOperation("clearError", [&vm](const Args&) {
            vm.clearError();
            return Json(nullptr);
        });
        addSyncOperation("openPermissionSettings", [&vm](const Args&) { return Json(vm.openPermissionSettings()); });
    }

    // The state is rebuilt from the view model on every read, with nothing cached here.
    Json state() const override { return stateJson(_viewModel->state()); }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

private:
    RecordingViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeRecordingAdapter()
{
    return std::make_unique<RecordingAdapter>();
}

}  // namespace vlm::appctl
