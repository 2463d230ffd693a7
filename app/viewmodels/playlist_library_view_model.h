#pragma once

#include "models/playlist_library_state.h"
#include "platform/preferences.h"
#include "util/audio_file_paths.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace vlm::app {

// The saved playlists. Each change is written at once as a full rewrite of the library;
// only the duration corrections that the queue reports wait 300 ms for more.
class PlaylistLibraryViewModel : public StateNotifier<PlaylistLibraryState> {
    Q_OBJECT
public:
    inline static const QString kPlaylistsKey = QStringLiteral("pl_playlists_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");

    using DocumentsLookup = std::function<AudioFilePaths::DocumentsDir()>;

    // Loads (and repairs) the saved library before it returns.
    explicit PlaylistLibraryViewModel(Preferences& preferences,
                                      DocumentsLookup documentsDirectory = &AudioFilePaths::documentsDirectory,
                                      QObject* parent = nullptr);
    ~PlaylistLibraryViewModel() override;

    // Registers the view model: made on its first read.
    static void provide(ProviderContainer& providers);

    QString createPlaylist(const QString& name);
    void renamePlaylist(const QString& playlistId, const QString& name);
    // The former position and the removed playlist, for an undo; none when the id is unknown.
    std::optional<std::pair<int, SavedPlaylist>> deletePlaylist(const QString& playlistId);
    void restorePlaylist(const SavedPlaylist& playlist, int index);
    // (added, skipped): tracks whose path the playlist already holds are skipped.
    std::pair<int, int> addTracksToPlaylist(const QString& playlistId, const std::vector<AudioTrack>& tracks);
    std::optional<std::pair<int, AudioTrack>> removeTrack(const QString& playlistId, const QString& trackId);
    void restoreTrack(const QString& playlistId, const AudioTrack& track, int index);
    void syncTrackDuration(const QString& trackId, double seconds);

    // Writes a pending duration correction at once.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    using Change = std::function<void(std::vector<SavedPlaylist>&)>;

    // The load is over when the constructor returns, so every change applies at once.
    void _runAfterLoad(const Change& change);
    void _persist();
    void _flushPersist();
    void _write(const QString& text);
    QString _encode() const;
    void _load();

    Preferences& _preferences;
    QTimer _persistTimer;
    QString _pendingText;
    AudioFilePaths::DocumentsDir _documentsDir;
};

}  // namespace vlm::app
