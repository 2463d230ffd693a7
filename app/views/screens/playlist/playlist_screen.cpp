/*
 * Shows saved playlists beside the songs and queue of the open one, or only one of the two on a
 * narrow window. It drives the audio and playlist-library view models from the panels' signals.
 * Library changes always re-render; audio changes re-render only when the queue, current index or
 * playing flag differ from the last render, and a new playback error becomes a toast. Prompts,
 * confirmations, the add sheet and file picking run as coroutines that guard this object with a
 * QPointer across each await. Toasts and undo offers share the window's snack messenger and are
 * tracked by the ids it returns.
 */
#include "playlist_screen.h"

#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "views/screens/playlist/add_songs_sheet.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/screens/playlist/playlists_panel.h"
#include "views/screens/playlist/queue_panel.h"
#include "views/screens/playlist/songs_panel.h"
#include "views/screens/playlist/track_importer.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/file_picker.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/text_prompt_dialog.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm::app {

// Delegates to the main constructor with a default Environment; that constructor keeps references
// to both view models.
PlaylistScreen::PlaylistScreen(ProviderContainer& providers, QWidget* parent)
    : PlaylistScreen(providers.read<AudioViewModel>(), providers.read<PlaylistLibraryViewModel>(), Environment{},
                     parent)
{
}

PlaylistScreen::PlaylistScreen(AudioViewModel& audio, PlaylistLibraryViewModel& library, Environment environment,
                               QWidget* parent)
    : QWidget(parent), _audio(audio), _library(library), _environment(std::move(environment))
{
    setObjectName(QStringLiteral("playlistScreen"));
    // Seeds the last error, so an error already present at construction is not reported as new.
    _lastPlaybackError = _audio.state().playbackError;
    _buildWidgets();
    connect(&_library, &StateNotifierBase::changed, this, &PlaylistScreen::_render);
    connect(&_audio, &StateNotifierBase::changed, this, &PlaylistScreen::_onAudioChanged);
    // This renders only if it flips _wide. The unconditional _render after it covers the case
    // where the mode stays the same.
    _updateLayoutMode();
    _render();
}

PlaylistScreen::~PlaylistScreen() = default;

void PlaylistScreen::_buildWidgets()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _playlists = new PlaylistsPanel(this);
    layout->addWidget(_playlists);
    _divider = new QFrame(this);
    _divider->setObjectName(QStringLiteral("playlistDivider"));
    _divider->setFixedWidth(1);
    _divider->setStyleSheet(QStringLiteral("background: #E3E4EC;"));
    layout->addWidget(_divider);
    _right = new QStackedWidget(this);
    _hint = new QWidget(_right);
    _hint->setObjectName(QStringLiteral("selectPlaylistHint"));
    auto* hintLayout = new QVBoxLayout(_hint);
    hintLayout->addStretch();
    auto* hintIcon = new QLabel(_hint);
    hintIcon->setPixmap(GlyphIcon::icon(GlyphIcon::Kind::musicQueue, QColor(0xB2, 0xB5, 0xC4)).pixmap(56, 56));
    hintIcon->setAlignment(Qt::AlignCenter);
    hintLayout->addWidget(hintIcon);
    auto* hintText = new QLabel(PlaylistTexts::selectPlaylistHint(), _hint);
    hintText->setObjectName(QStringLiteral("selectPlaylistHintText"));
    hintText->setAlignment(Qt::AlignCenter);
    hintText->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    hintLayout->addWidget(hintText);
    hintLayout->addStretch();
    _songs = new SongsPanel(_right);
    _right->addWidget(_hint);
    _right->addWidget(_songs);
    layout->addWidget(_right, 1);

    // Each dialog request starts a coroutine through launch, and the signal handler returns
    // without waiting for it.
    connect(_playlists, &PlaylistsPanel::createRequested, this, [this]() { launch(_promptCreate()); });
    connect(_playlists, &PlaylistsPanel::openRequested, this, &PlaylistScreen::openPlaylist);
    connect(_playlists, &PlaylistsPanel::renameRequested, this,
            [this](const QString& playlistId) { launch(_promptRename(playlistId)); });
    connect(_playlists, &PlaylistsPanel::deleteRequested, this,
            [this](const QString& playlistId) { launch(_confirmDelete(playlistId)); });

    connect(_songs, &SongsPanel::backRequested, this, &PlaylistScreen::closePlaylist);
    connect(_songs, &SongsPanel::addSongsRequested, this, [this]() { launch(_showAddSheet()); });
    connect(_songs, &SongsPanel::playAllRequested, this, &PlaylistScreen::_playAll);
    connect(_songs, &SongsPanel::songQueryEdited, this, &PlaylistScreen::_setSongQuery);
    connect(_songs, &SongsPanel::resetSongSearchRequested, this, [this]() { _setSongQuery(QString()); });
    connect(_songs, &SongsPanel::playNowRequested, this, &PlaylistScreen::_playNow);
    // A false result from playNext or addTrack is reported as the track already being in the
    // queue.
    connect(_songs, &SongsPanel::playNextRequested, this, [this](const FilteredTrack& entry) {
        _showToast(_audio.playNext(entry.track) ? PlaylistTexts::willPlayNext(entry.track.title)
                                                : PlaylistTexts::alreadyInQueue());
    });
    connect(_songs, &SongsPanel::addToQueueRequested, this, [this](const FilteredTrack& entry) {
        _showToast(_audio.addTrack(entry.track) ? PlaylistTexts::addedToQueue(entry.track.title)
                                                : PlaylistTexts::alreadyInQueue());
    });
    connect(_songs, &SongsPanel::removeRequested, this, &PlaylistScreen::_removeTrackWithUndo);

    QueuePanel* queue = _songs->queuePanel();
    connect(queue, &QueuePanel::clearRequested, this, &PlaylistScreen::_clearQueue);
    connect(queue, &QueuePanel::queryEdited, this, &PlaylistScreen::_setQueueQuery);
    connect(queue, &QueuePanel::resetSearchRequested, this, [this]() { _setQueueQuery(QString()); });
    // A click on the current row toggles play and pause instead of restarting the track, and any
    // other row is played by its index.
    connect(queue, &QueuePanel::rowActivated, this, [this](const FilteredTrack& entry, bool current) {
        if (current)
            launch(_audio.togglePlayPause());
        else
            launch(_audio.playTrack(entry.index));
    });
    connect(queue, &QueuePanel::rowRemoveRequested, this,
            [this](const FilteredTrack& entry, bool) { _removeQueueEntry(entry); });
}

bool PlaylistScreen::isImporting() const
{
    // Importers are direct children only while they run, because the finish handler detaches each
    // one before deleting it. This turns false once an import's result has been handled.
    return !findChildren<TrackImporter*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

const SavedPlaylist* PlaylistScreen::_openPlaylistRecord()
{
    return _selectedPlaylistId ? _library.state().findPlaylist(*_selectedPlaylistId) : nullptr;
}

// Only these three fields decide whether an audio change needs a re-render; changes to any other
// field of the state skip it.
PlaylistScreen::ShownAudio PlaylistScreen::_shownPartOf(const AudioState& audio)
{
    return {audio.playlist, audio.currentTrackIndex, audio.isPlaying};
}

void PlaylistScreen::_render()
{
    _renderedAudio = _shownPartOf(_audio.state());
    const SavedPlaylist* open = _openPlaylistRecord();
    if (!open && _selectedPlaylistId) {
        // The open playlist is gone from the library.
        _selectedPlaylistId.reset();
        _songSearchQuery.clear();
    }
    _playlists->render(_library.state(), _selectedPlaylistId);
    // In wide mode both columns sit side by side and the playlists column has a fixed width. In
    // narrow mode only one column shows: the songs panel while a playlist is open, otherwise the
    // list.
    if (_wide) {
        _playlists->setFixedWidth(kPlaylistsColumnWidth);
        _playlists->show();
        _divider->show();
        _right->show();
    } else {
        // Undoes the fixed width set in wide mode, so the list can fill the screen.
        _playlists->setMinimumWidth(0);
        _playlists->setMaximumWidth(QWIDGETSIZE_MAX);
        _playlists->setVisible(open == nullptr);
        _divider->hide();
        _right->setVisible(open != nullptr);
    }
    if (open) {
        _songs->render(*open, _audio.state(), _songSearchQuery, _queueSearchQuery, !_wide);
        _right->setCurrentWidget(_songs);
    } else {
        _right->setCurrentWidget(_hint);
    }
}

void PlaylistScreen::_onAudioChanged()
{
    const auto& error = _audio.state().playbackError;
    // This compares optionals, so a switch to a different error counts as a change, and so does
    // the error being cleared.
    if (error != _lastPlaybackError) {
        _lastPlaybackError = error;
        // Only a shown screen reports it: a hidden one would take it where nobody sees it.
        if (error && isVisible()) {
            _showToast(PlaylistTexts::couldNotOpen(*error));
            // Clearing the error makes the next change notice record an empty error as the last
            // one. This pass returns without re-rendering.
            _audio.clearPlaybackError();
            return;
        }
    }
    // Returns early when the queue, index and playing flag all match the last render.
    if (_renderedAudio == _shownPartOf(_audio.state()))
        return;
    _render();
}

void PlaylistScreen::_updateLayoutMode()
{
    const QWidget* top = window();
    // Uses the window's smaller side, so a 1200×500 window counts as wide only if kWideBreakpoint
    // is at most 500.
    const bool wide = std::min(top->width(), top->height()) >= kWideBreakpoint;
    // Resizes arrive often, so a render happens only when the mode actually flips.
    if (wide == _wide)
        return;
    _wide = wide;
    _render();
}

bool PlaylistScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Window resizes matter because the mode depends on the window's size, not on this widget's
    // own size.
    if (watched == _watchedWindow && event->type() == QEvent::Resize)
        _updateLayoutMode();
    return QWidget::eventFilter(watched, event);
}

void PlaylistScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _updateLayoutMode();
}

void PlaylistScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is known only once the screen is shown, and reparenting can change it, so the
    // filter moves to the new window. A top-level screen relies on its own resizeEvent instead.
    if (window() != this && _watchedWindow != window()) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    _updateLayoutMode();
}

void PlaylistScreen::openPlaylist(const QString& playlistId)
{
    // Opening a playlist clears the song search, so it starts unfiltered.
    _selectedPlaylistId = playlistId;
    _songSearchQuery.clear();
    _render();
}

void PlaylistScreen::closePlaylist()
{
    _selectedPlaylistId.reset();
    _songSearchQuery.clear();
    _render();
}

void PlaylistScreen::_showToast(const QString& text)
{
    // _toastMessage holds the text only until this toast's timer fires.
    _toastMessage = text;
    SnackMessenger* messenger = SnackMessenger::of(this);
    // Removes the previous toast first, so a new one replaces it instead of queuing behind it.
    messenger->remove(_toastId);
    SnackMessage toast = SnackMessage::timed(this, text);
    // The timer below ends it.
    toast.isKept = true;
    // A toast leaves an offer to undo in place: it shows again when the toast goes.
    _toastId = messenger->interject(std::move(toast));
    // Each toast schedules its own clearing, so an earlier one's time also ends a later one.
    QTimer::singleShot(kToastDurationMs, Qt::PreciseTimer, this, [this]() {
        _toastMessage.reset();
        SnackMessenger::of(this)->remove(_toastId);
    });
}

void PlaylistScreen::_offerUndo(const QString& text, std::function<void()> undo)
{
    // The undo callback runs through the messenger, and this object's id is kept in _undoId so the
    // next offer can remove it.
    SnackMessenger* messenger = SnackMessenger::of(this);
    // A new offer replaces the one on screen and one waiting behind a toast.
    messenger->remove(_undoId);
    _undoId = messenger->showNow(SnackMessage::kept(this, text, PlaylistTexts::undo(), std::move(undo)));
}

QCoro::Task<void> PlaylistScreen::_promptCreate()
{
    // Each await below is followed by a check of self, because the screen can be deleted while the
    // dialog is open.
    QPointer<PlaylistScreen> self(this);
    QCoro::Task<std::optional<QString>> asking =
        TextPromptDialog::ask(this, PlaylistTexts::newPlaylist(), PlaylistTexts::playlistName(), QString(),
                              TextPromptDialog::Enter::isIgnored, QString());
    // Cancelling gives nullopt, which becomes an empty name, and a whitespace-only name trims to
    // empty; both are dropped.
    const QString name = (co_await asking).value_or(QString()).trimmed();
    if (!self || name.isEmpty())
        co_return;
    _library.createPlaylist(name);
}

QCoro::Task<void> PlaylistScreen::_promptRename(QString playlistId)
{
    QPointer<PlaylistScreen> self(this);
    const SavedPlaylist* target = _library.state().findPlaylist(playlistId);
    // Prefills the current name. A playlist that cannot be found prefills empty, and the rename is
    // still sent by id.
    const QString current = target ? target->name : QString();
    QCoro::Task<std::optional<QString>> asking =
        TextPromptDialog::ask(this, PlaylistTexts::renamePlaylist(), PlaylistTexts::playlistName(), current,
                              TextPromptDialog::Enter::isIgnored, QString());
    const QString name = (co_await asking).value_or(QString()).trimmed();
    if (!self || name.isEmpty())
        co_return;
    _library.renamePlaylist(playlistId, name);
}

QCoro::Task<void> PlaylistScreen::_confirmDelete(QString playlistId)
{
    QPointer<PlaylistScreen> self(this);
    const SavedPlaylist* target = _library.state().findPlaylist(playlistId);
    // Nothing is asked about a playlist that is no longer in the library.
    if (!target)
        co_return;
    QCoro::Task<bool> asking = ConfirmDialog::ask(
        this, PlaylistTexts::deletePlaylistTitle(target->name),
        PlaylistTexts::deletePlaylistText(static_cast<qsizetype>(target->tracks.size())), PlaylistTexts::deleteAction(),
        QString());
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return;
    // Closing before deleting clears the selection and the song search directly, so no render sees
    // a selected id without a record.
    if (_selectedPlaylistId == playlistId)
        closePlaylist();
    // deletePlaylist returns the removed playlist with its position, and the undo puts it back at
    // that same index.
    const auto removed = _library.deletePlaylist(playlistId);
    if (!removed)
        co_return;
    const auto [index, playlist] = *removed;
    _offerUndo(PlaylistTexts::deletedName(playlist.name),
               [this, index, playlist]() { _library.restorePlaylist(playlist, index); });
}

QCoro::Task<void> PlaylistScreen::_showAddSheet()
{
    QPointer<PlaylistScreen> self(this);
    // The playlist id and a copy of the queue are taken now, so queue changes made while the sheet
    // is open are not imported.
    const SavedPlaylist* open = _openPlaylistRecord();
    if (!open)
        co_return;
    const QString playlistId = open->id;
    const std::vector<AudioTrack> snapshot = _audio.state().playlist;
    auto* content = new AddSongsSheet(open->name, static_cast<qsizetype>(snapshot.size()));
    auto* sheet = new BottomSheet(this, content);
    enum class Choice { pickFiles, importNowPlaying };
    connect(content, &AddSongsSheet::pickFilesChosen, sheet,
            [sheet]() { sheet->settle(static_cast<int>(Choice::pickFiles)); });
    connect(content, &AddSongsSheet::importNowPlayingChosen, sheet,
            [sheet]() { sheet->settle(static_cast<int>(Choice::importNowPlaying)); });
    // Stops when the answer holds no choice or when the screen was deleted while the sheet was up.
    const std::optional<int> choice = co_await awaitAnswer<int>(sheet);
    if (!choice || !self)
        co_return;
    if (static_cast<Choice>(*choice) == Choice::pickFiles) {
        launch(_pickAudioFiles(playlistId));
        co_return;
    }
    // The returned added and skipped counts go into a single result toast.
    const auto [added, skipped] = _library.addTracksToPlaylist(playlistId, snapshot);
    _showAdditionResult(added, skipped);
}

QCoro::Task<void> PlaylistScreen::_pickAudioFiles(QString playlistId)
{
    QPointer<PlaylistScreen> self(this);
    QFileDialog* picker = FilePicker::open(this, {.kind = FilePicker::Kind::songs,
                                                  .title = PlaylistTexts::pickAudioFiles(),
                                                  .nameFilter = PlaylistTexts::audioFilesFilter(),
                                                  .objectName = QStringLiteral("audioFilePicker"),
                                                  .isMultiple = true});
    _picker = picker;
    const QStringList picked = co_await FilePicker::picked(picker);
    // An empty list, as from a cancelled dialog, starts no import.
    if (!self || picked.isEmpty())
        co_return;
    self->_startImport(playlistId, picked);
}

std::optional<QString> PlaylistScreen::_ensureImportsDir() const
{
    // Without a usable documents directory there is nowhere to copy to, so no import starts and no
    // toast is shown.
    const auto documents = _environment.documentsDirectory();
    if (!documents || documents->isEmpty())
        return std::nullopt;
    // For example, a documents directory of /home/u/Documents gives /home/u/Documents/Imports.
    // mkpath also succeeds when the directory already exists.
    const QString imports = *documents + QStringLiteral("/Imports");
    if (!QDir().mkpath(imports))
        return std::nullopt;
    return imports;
}

void PlaylistScreen::_startImport(const QString& playlistId, const QStringList& pickedPaths)
{
    const auto imports = _ensureImportsDir();
    if (!imports)
        return;
    // The importer is a QThread parented to the screen, and isImporting counts these children.
    auto* importer = new TrackImporter(playlistId, pickedPaths, *imports, this);
    // The screen is the context, so this runs in the screen's thread. The tracks go to the
    // importer's playlist id, which may no longer be the open playlist.
    connect(importer, &QThread::finished, this, [this, importer]() {
        const auto& tracks = importer->tracks();
        // An empty result, as when none of the picked files could be read, gets a single failure
        // toast.
        if (tracks.empty()) {
            _showToast(PlaylistTexts::couldNotReadPickedFiles());
        } else {
            const auto [added, skipped] = _library.addTracksToPlaylist(importer->playlistId(), tracks);
            _showAdditionResult(added, skipped);
        }
        // Detaching first makes isImporting false before the deferred delete and before
        // importFinished is emitted.
        importer->setParent(nullptr);
        importer->deleteLater();
        emit importFinished();
    });
    importer->start();
}

void PlaylistScreen::_showAdditionResult(int added, int skipped)
{
    _showToast(PlaylistTexts::additionResult(added, skipped));
}

void PlaylistScreen::_removeTrackWithUndo(const FilteredTrack& entry)
{
    // Needs an open playlist; the track is removed from it by the track's id.
    if (!_selectedPlaylistId)
        return;
    const QString playlistId = *_selectedPlaylistId;
    const auto removed = _library.removeTrack(playlistId, entry.track.id);
    if (!removed)
        return;
    const auto [index, track] = *removed;
    _offerUndo(PlaylistTexts::removedTitle(track.title),
               [this, playlistId, index, track]() { _library.restoreTrack(playlistId, track, index); });
}

void PlaylistScreen::_playNow(const FilteredTrack& entry)
{
    const SavedPlaylist* open = _openPlaylistRecord();
    if (!open)
        return;
    // Replaces the queue with the whole open playlist and then plays entry.index within it.
    _audio.loadPlaylistTracks(open->tracks);
    launch(_audio.playTrack(entry.index));
}

void PlaylistScreen::_playAll()
{
    const SavedPlaylist* open = _openPlaylistRecord();
    if (!open)
        return;
    const AudioState& audio = _audio.state();
    // Starts the playlist from its first track only when nothing is playing and there is no
    // current track or an empty queue. Otherwise it toggles the current queue, so a paused queue
    // with a current track resumes that track.
    if (!audio.isPlaying && (audio.currentTrack() == nullptr || audio.playlist.empty())) {
        const auto count = static_cast<qsizetype>(open->tracks.size());
        _audio.loadPlaylistTracks(open->tracks);
        launch(_audio.playTrack(0));
        _showToast(PlaylistTexts::nowPlayingCount(count));
        return;
    }
    launch(_audio.togglePlayPause());
}

void PlaylistScreen::_clearQueue()
{
    // The queue search is reset too, so the emptied queue is not shown through an old filter.
    launch(_audio.stop());
    _audio.clearQueue();
    _setQueueQuery(QString());
    _showToast(PlaylistTexts::queueCleared());
}

void PlaylistScreen::_removeQueueEntry(const FilteredTrack& entry)
{
    const AudioTrack* current = _audio.state().currentTrack();
    // Stops playback first when the entry being removed is the current track.
    if (current && current->id == entry.track.id)
        launch(_audio.stop());
    _audio.removeFromQueue(entry.track.id);
    _showToast(PlaylistTexts::removedTitle(entry.track.title));
}

void PlaylistScreen::_setSongQuery(const QString& raw)
{
    // Equal text returns early, so repeated identical edits do not re-render.
    if (raw == _songSearchQuery)
        return;
    _songSearchQuery = raw;
    _render();
}

void PlaylistScreen::_setQueueQuery(const QString& raw)
{
    if (raw == _queueSearchQuery)
        return;
    _queueSearchQuery = raw;
    _render();
}

}  // namespace vlm::app
