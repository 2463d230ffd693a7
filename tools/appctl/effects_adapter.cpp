// "effects": the main player's EQ, reverb and delay.
#include "view_model_adapters.h"

#include "viewmodels/effects_view_model.h"

namespace vlm::appctl {

namespace {

using app::EffectsViewModel;

// Exposes EffectsViewModel as "effects". It keeps a raw pointer that attach sets, and state() and
// notifier() dereference it, so attach must run before either is called.
class EffectsAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "effects"; }

    void attach(app::ProviderContainer& providers) override
    {
        _viewModel = &providers.read<EffectsViewModel>();
        auto& vm = *_viewModel;
        using Args = OperationArguments;
        using Setter = void (EffectsViewModel::*)(double);
        // Every setter takes one double read from the argument "value". A new control with that
        // shape only needs a row here.
        const std::pair<const char*, Setter> setters[] = {
            {"setBass", &EffectsViewModel::setBass},
            {"setMid", &EffectsViewModel::setMid},
            {"setTreble", &EffectsViewModel::setTreble},
            {"setReverb", &EffectsViewModel::setReverb},
            {"setDelayTime", &EffectsViewModel::setDelayTime},
            {"setDelayFeedback", &EffectsViewModel::setDelayFeedback},
            {"setDelayMix", &EffectsViewModel::setDelayMix},
        };
        for (const auto& [name, setter] : setters) {
            // The member pointer is captured by value because the setters array is local to
            // attach.
            addSyncOperation(name, [&vm, setter](const Args& a) {
                (vm.*setter)(a.real("value"));
                return Json(nullptr);
            });
        }
        // resetAll is awaited, so the reply comes after the reset task completes.
        addOperation("resetAll", [&vm](const Args&) -> QCoro::Task<Json> {
            co_await vm.resetAll();
            co_return Json(nullptr);
        });
    }

    Json state() const override
    {
        const app::EffectsState& state = _viewModel->state();
        return {{"bass", state.bass},
                {"mid", state.mid},
                {"treble", state.treble},
                {"reverb", state.reverb},
                {"delayTimeMs", state.delayTimeMs},
                {"delayFeedback", state.delayFeedback},
                {"delayMix", state.delayMix}};
    }
    app::StateNotifierBase& notifier() override { return *_viewModel; }

private:
    // Null until attach runs.
    EffectsViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeEffectsAdapter()
{
    return std::make_unique<EffectsAdapter>();
}

}  // namespace vlm::appctl
