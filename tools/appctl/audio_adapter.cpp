// "audio": the now-playing queue's view model.
#include "view_model_adapters.h"

#include "viewmodels/audio_view_model.h"

namespace vlm::appctl {

namespace {

using app::AudioTrack;
using app::AudioViewModel;

// Requires a JSON array and converts each element with `audioTrackFrom`, whose errors pass
// through; an empty array gives an empty list.
std::vector<AudioTrack> tracksFrom(const Json& json)
{
    if (!json.is_array())
        throw OperationError("argument tracks must be a list of tracks");
    std::vector<AudioTrack> tracks;
    for (const Json& element : json)
        tracks.push_back(audioTrackFrom(element));
    return tracks;
}

// An absent playback error becomes JSON null, and the loop mode is written by name.
Json stateJson(const app::AudioState& state)
{
    Json playlist = Json::array();
    for (const auto& track : state.playlist)
        playlist.push_back(track.toJson());
    return {
        {"playlist", playlist},
        {"currentTrackIndex", state.currentTrackIndex},
        {"isPlaying", state.isPlaying},
        {"positionSec", state.positionSec},
        {"durationSec", state.durationSec},
        {"vuLeft", state.vuLeft},
        {"vuRight", state.vuRight},
        {"micVu", state.micVu},
        {"inputDeviceLabel", state.inputDeviceLabel.toStdString()},
        {"isExternalInput", state.isExternalInput},
        {"loopMode", app::trackLoopModeName(state.loopMode).toStdString()},
        {"isShuffle", state.isShuffle},
        {"playbackError", state.playbackError ? Json(state.playbackError->toStdString()) : Json(nullptr)},
    };
}

// The base template supplies `_readViewModel` and the `_viewModel` pointer used by `state()`.
class AudioAdapter final : public ViewModelAdapterOf<AudioViewModel> {
public:
    std::string name() const override { return "audio"; }

    void attach(app::ProviderContainer& providers) override
    {
        // The operations below capture this reference, so they act on the same view model held by
        // the providers.
        auto& vm = _readViewModel(providers);
        using Args = OperationArguments;
        // Awaited operations return the view model's own task; sync operations return their JSON
        // result directly.
        addAwaitedOperation("playTrack", [&vm](const Args& a) {
            return vm.playTrack(static_cast<int>(a.integer("index")));
        });
        addAwaitedOperation("togglePlayPause", [&vm](const Args&) { return vm.togglePlayPause(); });
        addAwaitedOperation("nextTrack", [&vm](const Args&) { return vm.nextTrack(); });
        addAwaitedOperation("previousTrack", [&vm](const Args&) { return vm.previousTrack(); });
        addAwaitedOperation("seekTo", [&vm](const Args& a) { return vm.seekTo(a.real("seconds")); });
        addAwaitedOperation("stop", [&vm](const Args&) { return vm.stop(); });
        // Whatever `addTrack` or `playNext` returns becomes the operation's result.
        addSyncOperation("addTrack", [&vm](const Args& a) { return Json(vm.addTrack(audioTrackFrom(a.value("track")))); });
        addSyncOperation("playNext", [&vm](const Args& a) { return Json(vm.playNext(audioTrackFrom(a.value("track")))); });
        addSyncOperation("removeFromQueue", [&vm](const Args& a) {
            vm.removeFromQueue(a.text("trackId"));
            return Json(nullptr);
        });
        addSyncOperation("clearQueue", [&vm](const Args&) {
            vm.clearQueue();
            return Json(nullptr);
        });
        addSyncOperation("loadPlaylistTracks", [&vm](const Args& a) {
            vm.loadPlaylistTracks(tracksFrom(a.value("tracks")));
            return Json(nullptr);
        });
        addSyncOperation("clearPlaybackError", [&vm](const Args&) {
            vm.clearPlaybackError();
            return Json(nullptr);
        });
    }

    // Reads the view model through the pointer set by `_readViewModel` in `attach`.
    Json state() const override { return stateJson(_viewModel->state()); }
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeAudioAdapter()
{
    return std::make_unique<AudioAdapter>();
}

}  // namespace vlm::appctl
