// "soundPad": the sixteen sound pads' view model.
#include "view_model_adapters.h"

#include "viewmodels/sound_pad_view_model.h"

namespace vlm::appctl {

namespace {

using app::SoundPadViewModel;

Json stateJson(const app::SoundPadVmState& state)
{
    Json pads = Json::array();
    for (const app::SoundPad& pad : state.pads)
        pads.push_back(pad.toJson());
    return {{"pads", pads}, {"playingIndices", state.playingIndices}};
}

// Derives from ViewModelAdapterOf, which supplies notifier() and the _viewModel pointer that
// _readViewModel sets.
class SoundPadAdapter final : public ViewModelAdapterOf<SoundPadViewModel> {
public:
    std::string name() const override { return "soundPad"; }

    void attach(app::ProviderContainer& providers) override
    {
        // _readViewModel must run before state() is read, since state() goes through _viewModel.
        auto& vm = _readViewModel(providers);
        using Args = OperationArguments;
        // Each pad operation reads its pad from the index argument, narrowed to int.
        const auto index = [](const Args& a) { return static_cast<int>(a.integer("index")); };
        // Awaited operations answer null once the view model's task finishes.
        addAwaitedOperation("trigger", [&vm, index](const Args& a) { return vm.trigger(index(a)); });
        addAwaitedOperation("stop", [&vm, index](const Args& a) { return vm.stop(index(a)); });
        addAwaitedOperation("stopAll", [&vm](const Args&) { return vm.stopAll(); });
        addAwaitedOperation("setVolume", [&vm, index](const Args& a) {
            return vm.setVolume(index(a), a.real("volume"));
        });
        addAwaitedOperation("setLooping", [&vm, index](const Args& a) {
            return vm.setLooping(index(a), a.flag("looping"));
        });
        addAwaitedOperation("loadDefaultHomePads", [&vm](const Args&) { return vm.loadDefaultHomePads(); });
        // assignFile and loadPreset answer the value their view model task yields.
        addOperation("assignFile", [&vm, index](const Args& a) -> QCoro::Task<Json> {
            co_return Json(co_await vm.assignFile(index(a), a.text("path"), a.text("label")));
        });
        addOperation("loadPreset", [&vm, index](const Args& a) -> QCoro::Task<Json> {
            // A preset is given as assetPath and name, the same fields listAvailablePresets
            // answers, so an entry from that list can be passed back with an index added.
            const app::SoundPreset preset{a.text("assetPath"), a.text("name")};
            co_return Json(co_await vm.loadPreset(index(a), preset));
        });
        addSyncOperation("listAvailablePresets", [&vm](const Args&) {
            Json presets = Json::array();
            // Each preset becomes a record with its assetPath and name.
            for (const app::SoundPreset& preset : vm.listAvailablePresets())
                presets.push_back({{"assetPath", preset.assetPath.toStdString()}, {"name", preset.name.toStdString()}});
            return presets;
        });
    }

    Json state() const override { return stateJson(_viewModel->state()); }
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeSoundPadAdapter()
{
    return std::make_unique<SoundPadAdapter>();
}

}  // namespace vlm::appctl
