/*
 * Keeps the saved playlists in state and stores them in preferences as one JSON array. The
 * constructor loads them, drops unreadable parts, repairs track paths through AudioFilePaths and
 * writes back if any path changed. Every edit goes through _runAfterLoad. It applies the change to
 * a copy of the list, publishes it and writes at once, stopping any pending timed write. Only
 * duration syncs use _persist, which captures the encoded text and starts a 300 ms single-shot
 * timer. Delete and remove return the item and its position from the current state, so the restore
 * calls can put it back.
 */
#include "viewmodels/playlist_library_view_model.h"

#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Delay before a duration correction is written. A new correction within it restarts the timer.
constexpr int kDurationWriteDelayMs = 300;
constexpr double kDurationTolerance = 0.5;

// Clamps an insert index into [0, size]: -3 becomes 0, and 10 in a four-item list becomes 4, which
// appends.
template <typename T>
std::size_t clampedPosition(int index, const std::vector<T>& list)
{
    return static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
}

}  // namespace

PlaylistLibraryViewModel::PlaylistLibraryViewModel(Preferences& preferences, DocumentsLookup documentsDirectory,
                                                   QObject* parent)
    : StateNotifier<PlaylistLibraryState>(PlaylistLibraryState{}, parent), _preferences(preferences)
{
    _persistTimer.setSingleShot(true);
    _persistTimer.setInterval(kDurationWriteDelayMs);
    // The timer writes the text captured when it was started, not a fresh encoding.
    connect(&_persistTimer, &QTimer::timeout, this, [this]() { _write(_pendingText); });
    // No lookup function, or a lookup with no answer, leaves the documents directory empty, and
    // _encode and _load pass that on to AudioFilePaths.
    _documentsDir = documentsDirectory ? documentsDirectory() : std::nullopt;
    _load();
}

PlaylistLibraryViewModel::~PlaylistLibraryViewModel() = default;

void PlaylistLibraryViewModel::provide(ProviderContainer& providers)
{
    providers.provide<PlaylistLibraryViewModel>([](ProviderContainer& container) {
        return std::make_unique<PlaylistLibraryViewModel>(container.read<Preferences>());
    });
}

QString PlaylistLibraryViewModel::createPlaylist(const QString& name)
{
    // The id is returned at once so the caller can address the new playlist. Names are not checked
    // for duplicates.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _runAfterLoad([id, name](std::vector<SavedPlaylist>& playlists) { playlists.push_back(SavedPlaylist{id, name, {}}); });
    return id;
}

void PlaylistLibraryViewModel::renamePlaylist(const QString& playlistId, const QString& name)
{
    _runAfterLoad([playlistId, name](std::vector<SavedPlaylist>& playlists) {
        for (SavedPlaylist& playlist : playlists) {
            // Every playlist with the id is renamed. An unknown id changes nothing but still
            // rewrites the library.
            if (playlist.id == playlistId)
                playlist.name = name;
        }
    });
}

std::optional<std::pair<int, SavedPlaylist>> PlaylistLibraryViewModel::deletePlaylist(const QString& playlistId)
{
    // Position and copy come from the state before the change, for the caller's undo.
    const auto& playlists = state().playlists;
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&playlistId](const SavedPlaylist& playlist) { return playlist.id == playlistId; });
    if (found == playlists.end())
        return std::nullopt;
    std::pair<int, SavedPlaylist> removed{static_cast<int>(found - playlists.begin()), *found};
    _runAfterLoad([playlistId](std::vector<SavedPlaylist>& list) {
        // erase_if removes every playlist with the id.
        std::erase_if(list, [&playlistId](const SavedPlaylist& playlist) { return playlist.id == playlistId; });
    });
    return removed;
}

void PlaylistLibraryViewModel::restorePlaylist(const SavedPlaylist& playlist, int index)
{
    _runAfterLoad([playlist, index](std::vector<SavedPlaylist>& playlists) {
        playlists.insert(playlists.begin() + static_cast<std::ptrdiff_t>(clampedPosition(index, playlists)), playlist);
    });
}

std::pair<int, int> PlaylistLibraryViewModel::addTracksToPlaylist(const QString& playlistId,
                                                                  const std::vector<AudioTrack>& tracks)
{
    // Known paths come only from the first playlist with the id.
    QSet<QString> knownPaths;
    for (const SavedPlaylist& playlist : state().playlists) {
        if (playlist.id != playlistId)
            continue;
        for (const AudioTrack& track : playlist.tracks)
            knownPaths.insert(track.filePath);
        break;
    }
    // Incoming tracks are not compared with each other.
    std::vector<AudioTrack> added;
    std::copy_if(tracks.begin(), tracks.end(), std::back_inserter(added),
                 [&knownPaths](const AudioTrack& track) { return !knownPaths.contains(track.filePath); });
    // Nothing is written when every track was skipped.
    if (!added.empty()) {
        _runAfterLoad([playlistId, added](std::vector<SavedPlaylist>& playlists) {
            for (SavedPlaylist& playlist : playlists) {
                if (playlist.id == playlistId)
                    playlist.tracks.insert(playlist.tracks.end(), added.begin(), added.end());
            }
        });
    }
    const int addedCount = static_cast<int>(added.size());
    // Five incoming tracks, two of whose paths are already present, give (3, 2).
    return {addedCount, static_cast<int>(tracks.size()) - addedCount};
}

std::optional<std::pair<int, AudioTrack>> PlaylistLibraryViewModel::removeTrack(const QString& playlistId,
                                                                                const QString& trackId)
{
    // Only the first playlist with the id is searched, and the first matching track is reported.
    // The change then erases every track with that id in every playlist with that id.
    std::optional<std::pair<int, AudioTrack>> removed;
    for (const SavedPlaylist& playlist : state().playlists) {
        if (playlist.id != playlistId)
            continue;
        const auto found = std::find_if(playlist.tracks.begin(), playlist.tracks.end(),
                                        [&trackId](const AudioTrack& track) { return track.id == trackId; });
        if (found != playlist.tracks.end())
            removed.emplace(static_cast<int>(found - playlist.tracks.begin()), *found);
        break;
    }
    // An unknown playlist or track returns none and writes nothing.
    if (!removed)
        return std::nullopt;
    _runAfterLoad([playlistId, trackId](std::vector<SavedPlaylist>& playlists) {
        for (SavedPlaylist& playlist : playlists) {
            if (playlist.id == playlistId)
                std::erase_if(playlist.tracks, [&trackId](const AudioTrack& track) { return track.id == trackId; });
        }
    });
    return removed;
}

void PlaylistLibraryViewModel::restoreTrack(const QString& playlistId, const AudioTrack& track, int index)
{
    // Each playlist with the id gets the track at the clamped index, so an index past the end
    // appends.
    _runAfterLoad([playlistId, track, index](std::vector<SavedPlaylist>& playlists) {
        for (SavedPlaylist& playlist : playlists) {
            if (playlist.id != playlistId)
                continue;
            const auto at = clampedPosition(index, playlist.tracks);
            playlist.tracks.insert(playlist.tracks.begin() + static_cast<std::ptrdiff_t>(at), track);
        }
    });
}

void PlaylistLibraryViewModel::syncTrackDuration(const QString& trackId, double seconds)
{
    // The negated test also rejects NaN, which fails every comparison, as well as zero and
    // negatives.
    if (!(seconds > 0.0))
        return;
    PlaylistLibraryState next = state();
    bool changed = false;
    // Every track with the id, in any playlist, is updated.
    for (SavedPlaylist& playlist : next.playlists) {
        for (AudioTrack& track : playlist.tracks) {
            if (track.id == trackId && std::abs(track.duration - seconds) >= kDurationTolerance) {
                track.duration = seconds;
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    setState(std::move(next));
    // Debounced, unlike the edits, so a string of reports within 300 ms ends in one write.
    _persist();
}

void PlaylistLibraryViewModel::flushSaves()
{
    // Only a waiting write is run. With none, nothing is written.
    if (_persistTimer.isActive())
        _flushPersist();
}

void PlaylistLibraryViewModel::dispose()
{
    if (_persistTimer.isActive())
        _flushPersist();
}

// The immediate write also stops a pending duration write, whose change is already in the state
// being encoded.
void PlaylistLibraryViewModel::_runAfterLoad(const Change& change)
{
    PlaylistLibraryState next = state();
    change(next.playlists);
    setState(std::move(next));
    _flushPersist();
}

void PlaylistLibraryViewModel::_persist()
{
    // The text is captured now. A later edit that writes at once stops the timer, so this older
    // text never overwrites it.
    _pendingText = _encode();
    _persistTimer.start();
}

void PlaylistLibraryViewModel::_flushPersist()
{
    _persistTimer.stop();
    _write(_encode());
}

void PlaylistLibraryViewModel::_write(const QString& text)
{
    // A failed write is not reported: the library in memory stays as it is.
    _preferences.setString(kPlaylistsKey, text);
}

QString PlaylistLibraryViewModel::_encode() const
{
    // Each playlist's JSON has its tracks replaced by the persisted form from AudioFilePaths,
    // which is given the documents directory.
    Json list = Json::array();
    for (const SavedPlaylist& playlist : state().playlists) {
        Json json = playlist.toJson();
        Json tracks = Json::array();
        for (const AudioTrack& track : playlist.tracks)
            tracks.push_back(AudioFilePaths::persistedTrackJson(track, _documentsDir));
        json["tracks"] = std::move(tracks);
        list.push_back(std::move(json));
    }
    return QString::fromStdString(list.dump());
}

void PlaylistLibraryViewModel::_load()
{
    const bool stored = _preferences.contains(kPlaylistsKey);
    // A missing key reads as an empty array, so a first run is not treated as unreadable.
    const QString raw = stored ? _preferences.getString(kPlaylistsKey) : QStringLiteral("[]");
    // Parsed with exceptions off: bad text gives a discarded value, not an array, which marks the
    // whole value unreadable.
    const Json parsed = Json::parse(raw.toStdString(), nullptr, false);
    std::vector<SavedPlaylist> playlists;
    bool anyUnreadable = !parsed.is_array();
    if (parsed.is_array()) {
        for (const Json& element : parsed) {
            std::size_t unreadableTracks = 0;
            auto playlist = SavedPlaylist::fromJson(element, &unreadableTracks);
            // One bad playlist, or one dropped track inside a kept playlist, is enough to keep the
            // raw text aside.
            anyUnreadable = anyUnreadable || !playlist.value || unreadableTracks > 0;
            if (playlist.value)
                playlists.push_back(std::move(*playlist.value));
        }
    }
    // Kept aside before any write replaces it: the readable part is all the library keeps.
    if (anyUnreadable && stored)
        _preferences.setString(kPlaylistsKey + kUnreadableSuffix, raw);

    // Paths are resolved against the documents directory. Any change is written back at once so
    // the stored text matches the loaded library.
    DurableCopyIndex index(_documentsDir.value_or(QString()));
    bool pathsChanged = false;
    for (SavedPlaylist& playlist : playlists)
        pathsChanged = AudioFilePaths::resolvePersistedPaths(playlist.tracks, _documentsDir, index) || pathsChanged;
    setState(PlaylistLibraryState{std::move(playlists), false});
    if (pathsChanged)
        _write(_encode());
}

}  // namespace vlm::app
