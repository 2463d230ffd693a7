#pragma once

#include "models/audio_state.h"
#include "models/playlist_library_state.h"
#include "util/audio_file_paths.h"
#include "views/screens/playlist/track_filter.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QStackedWidget;

namespace vlm::app {

class AudioViewModel;
class PlaylistLibraryViewModel;
class PlaylistsPanel;
class ProviderContainer;
class SongsPanel;
class TrackImporter;

// Where the user keeps saved playlists and feeds the now-playing queue: the list of
// playlists and one open playlist with its songs and the queue, side by side when the
// window's shorter side is 720 logical pixels or more. Every change of the library or the
// queue updates the widgets in place; dialogs, sheets and the file picker are opened without
// nested event loops.
class PlaylistScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 720;
    static constexpr int kPlaylistsColumnWidth = 320;
    static constexpr int kToastDurationMs = 2200;

    struct Environment {
        std::function<AudioFilePaths::DocumentsDir()> documentsDirectory = &AudioFilePaths::documentsDirectory;
    };

    // Reads the playlist library and the audio view model from the container.
    explicit PlaylistScreen(ProviderContainer& providers, QWidget* parent = nullptr);
    PlaylistScreen(AudioViewModel& audio, PlaylistLibraryViewModel& library, Environment environment,
                   QWidget* parent = nullptr);
    ~PlaylistScreen() override;

    bool isWideLayout() const { return _wide; }
    const std::optional<QString>& selectedPlaylistId() const { return _selectedPlaylistId; }
    const std::optional<QString>& toastMessage() const { return _toastMessage; }
    const QString& songSearchQuery() const { return _songSearchQuery; }
    const QString& queueSearchQuery() const { return _queueSearchQuery; }
    PlaylistsPanel* playlistsPanel() const { return _playlists; }
    SongsPanel* songsPanel() const { return _songs; }
    // The open file picker of an import, if any.
    QFileDialog* filePicker() const { return _picker; }
    bool isImporting() const;

    void openPlaylist(const QString& playlistId);
    void closePlaylist();

signals:
    // An import has added its tracks (or found none).
    void importFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The imported copies go to <documents>/Imports; none when there is no documents folder
    // or the folder cannot be made.
    std::optional<QString> _ensureImportsDir() const;
    void _buildWidgets();
    void _render();
    void _updateLayoutMode();
    const SavedPlaylist* _openPlaylistRecord();
    void _onAudioChanged();

    void _showToast(const QString& text);
    void _offerUndo(const QString& text, std::function<void()> undo);
    QCoro::Task<void> _promptCreate();
    QCoro::Task<void> _promptRename(QString playlistId);
    QCoro::Task<void> _confirmDelete(QString playlistId);
    QCoro::Task<void> _showAddSheet();
    QCoro::Task<void> _pickAudioFiles(QString playlistId);
    void _startImport(const QString& playlistId, const QStringList& pickedPaths);
    void _removeTrackWithUndo(const FilteredTrack& entry);
    void _playNow(const FilteredTrack& entry);
    void _playAll();
    void _clearQueue();
    void _removeQueueEntry(const FilteredTrack& entry);
    void _setSongQuery(const QString& raw);
    void _setQueueQuery(const QString& raw);
    void _showAdditionResult(int added, int skipped);

    AudioViewModel& _audio;
    PlaylistLibraryViewModel& _library;
    Environment _environment;

    std::optional<QString> _selectedPlaylistId;
    std::optional<QString> _toastMessage;
    SnackMessenger::Id _toastId = 0;
    SnackMessenger::Id _undoId = 0;
    QString _songSearchQuery;
    QString _queueSearchQuery;
    std::optional<QString> _lastPlaybackError;
    // The part of the audio state this screen shows, as last rendered: meter and position
    // updates, many a second, leave it unchanged and need no render.
    struct ShownAudio {
        std::vector<AudioTrack> queue;
        int currentTrackIndex = 0;
        bool isPlaying = false;
        bool operator==(const ShownAudio&) const = default;
    };
    static ShownAudio _shownPartOf(const AudioState& audio);
    std::optional<ShownAudio> _renderedAudio;
    bool _wide = true;

    PlaylistsPanel* _playlists = nullptr;
    QFrame* _divider = nullptr;
    QStackedWidget* _right = nullptr;
    QWidget* _hint = nullptr;
    SongsPanel* _songs = nullptr;
    QPointer<QFileDialog> _picker;
    QPointer<QWidget> _watchedWindow;
};

}  // namespace vlm::app
