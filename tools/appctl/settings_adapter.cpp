// "settings": the settings view model (no operations yet).
#include "view_model_adapters.h"

#include "viewmodels/settings_view_model.h"

namespace vlm::appctl {

namespace {

class SettingsAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "settings"; }

    // Only keeps the view model; no operations are registered, so any call ends in OperationError
    // for an unknown operation.
    void attach(app::ProviderContainer& providers) override { _viewModel = &providers.read<app::SettingsViewModel>(); }

    Json state() const override
    {
        const app::SettingsState& state = _viewModel->state();
        // themeMode is always "light", whatever the view model holds; only the other two fields
        // follow its state.
        return {{"themeMode", "light"}, {"monitorEnabled", state.monitorEnabled}, {"autoReconnect", state.autoReconnect}};
    }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

private:
    app::SettingsViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeSettingsAdapter()
{
    return std::make_unique<SettingsAdapter>();
}

}  // namespace vlm::appctl
