// "playlists": the playlist library's view model.
#include "view_model_adapters.h"

#include "viewmodels/playlist_library_view_model.h"

namespace vlm::appctl {

namespace {

using app::AudioTrack;
using app::PlaylistLibraryViewModel;
using app::SavedPlaylist;

// Turns a JSON record into a playlist, throwing OperationError when fromJson yields no value.
SavedPlaylist playlistFrom(const Json& json)
{
    auto playlist = SavedPlaylist::fromJson(json);
    if (!playlist.value)
        throw OperationError("a playlist needs the texts id and name and a list of tracks");
    return *playlist.value;
}

Json removedJson(const std::optional<std::pair<int, AudioTrack>>& removed)
{
    // Answers null when nothing was removed, otherwise the index and the track, the same pieces
    // restoreTrack takes back.
    return removed ? Json{{"index", removed->first}, {"track", removed->second.toJson()}} : Json(nullptr);
}

class PlaylistsAdapter final : public ViewModelAdapter {
public:
    std::string name() const override { return "playlists"; }

    void attach(app::ProviderContainer& providers) override
    {
        // The lambdas below hold the view model by reference, so attach must run before any call
        // and the view model must stay alive while operations can be called.
        _viewModel = &providers.read<PlaylistLibraryViewModel>();
        auto& vm = *_viewModel;
        using Args = OperationArguments;
        // Answers the text createPlaylist returns.
        addSyncOperation("createPlaylist", [&vm](const Args& a) { return Json(vm.createPlaylist(a.text("name")).toStdString()); });
        addSyncOperation("renamePlaylist", [&vm](const Args& a) {
            vm.renamePlaylist(a.text("playlistId"), a.text("name"));
            return Json(nullptr);
        });
        addSyncOperation("deletePlaylist", [&vm](const Args& a) {
            const auto removed = vm.deletePlaylist(a.text("playlistId"));
            // The index and playlist answered here are what restorePlaylist accepts; null means
            // nothing was deleted.
            return removed ? Json{{"index", removed->first}, {"playlist", removed->second.toJson()}} : Json(nullptr);
        });
        addSyncOperation("restorePlaylist", [&vm](const Args& a) {
            vm.restorePlaylist(playlistFrom(a.value("playlist")), static_cast<int>(a.integer("index")));
            return Json(nullptr);
        });
        addSyncOperation("addTracksToPlaylist", [&vm](const Args& a) {
            std::vector<AudioTrack> tracks;
            const Json& list = a.value("tracks");
            // All elements are converted before the view model is called, so if audioTrackFrom
            // throws for one, no track reaches the playlist.
            if (!list.is_array())
                throw OperationError("argument tracks must be a list of tracks");
            for (const Json& element : list)
                tracks.push_back(audioTrackFrom(element));
            const auto [added, skipped] = vm.addTracksToPlaylist(a.text("playlistId"), tracks);
            // Answers the added and skipped figures addTracksToPlaylist reports.
            return Json{{"added", added}, {"skipped", skipped}};
        });
        addSyncOperation("removeTrack", [&vm](const Args& a) {
            return removedJson(vm.removeTrack(a.text("playlistId"), a.text("trackId")));
        });
        addSyncOperation("restoreTrack", [&vm](const Args& a) {
            vm.restoreTrack(a.text("playlistId"), audioTrackFrom(a.value("track")), static_cast<int>(a.integer("index")));
            return Json(nullptr);
        });
        addSyncOperation("syncTrackDuration", [&vm](const Args& a) {
            vm.syncTrackDuration(a.text("trackId"), a.real("seconds"));
            return Json(nullptr);
        });
    }

    Json state() const override
    {
        Json playlists = Json::array();
        for (const auto& playlist : _viewModel->state().playlists)
            playlists.push_back(playlist.toJson());
        // Playlists are listed in the order the view model's state holds them, each in its own
        // toJson form.
        return {{"playlists", playlists}, {"isLoading", _viewModel->state().isLoading}};
    }
    // The view model is its own notifier, so each of its publications counts as a state change.
    app::StateNotifierBase& notifier() override { return *_viewModel; }

private:
    PlaylistLibraryViewModel* _viewModel = nullptr;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makePlaylistsAdapter()
{
    return std::make_unique<PlaylistsAdapter>();
}

}  // namespace vlm::appctl
