/*
 * Declares PlaylistTexts, whose members are all static functions returning ready-to-show QStrings;
 * it has no data members, so callers simply call it again on each render. tr is the shared
 * English/Thai chooser, and songCount, playlistCount and quoted are the building blocks the
 * composed messages reuse. The remaining functions each return one fixed phrase or one sentence
 * with a count, title or name filled in.
 */
#pragma once

#include <QString>

namespace vlm::app {

// The playlist screen's and the music card's texts, English and Thai side by side; each
// function answers in the active language.
class PlaylistTexts {
public:
    // Chooses between the UTF-8 English literal and the Thai text through AppLocalizations::copy.
    // Every fixed phrase below is built with it.
    static QString tr(const char* english, const QString& thai);

    // "1 song" / "N songs"; the Thai text does not vary with the count.
    static QString songCount(qsizetype count);
    // Uses the same English rule as songCount: "1 playlist" for one, "N playlists" for any other
    // count.
    static QString playlistCount(qsizetype count);
    // The value between two double quotation marks.
    static QString quoted(const QString& value);

    static QString playlistsTitle();
    static QString newPlaylist();
    static QString playlistActions();
    static QString songActions();
    static QString noPlaylistsYet();
    static QString createFirstPlaylist();
    static QString rename();
    static QString deleteAction();
    static QString selectPlaylistHint();
    static QString back();
    static QString addSongs();
    static QString pause();
    static QString playNow();
    static QString play();
    static QString searchSongs();
    static QString noSongsYet();
    static QString addSongsHint();
    static QString noMatches();
    static QString playNext();
    static QString addToQueue();
    static QString remove();
    static QString willPlayNext(const QString& title);
    static QString alreadyInQueue();
    static QString addedToQueue(const QString& title);
    static QString nowPlayingQueue();
    static QString queueIsEmpty();
    static QString clearQueue();
    static QString queueCleared();
    static QString emptyQueueHint();
    static QString searchQueue();
    static QString removedTitle(const QString& title);
    static QString addToPlaylist(const QString& name);
    static QString pickAudioFiles();
    static QString recommended();
    static QString pickAudioFilesSubtitle();
    static QString importNowPlaying();
    static QString importNowPlayingSubtitle(qsizetype count);
    // added is the number of tracks added and skipped the number left out as duplicates. Any
    // nonzero skipped switches to the message that shows both numbers.
    static QString additionResult(int added, int skipped);
    static QString couldNotReadPickedFiles();
    static QString playlistName();
    static QString renamePlaylist();
    static QString deletePlaylistTitle(const QString& name);
    // The parameter is the playlist's number of songs, which is worded through songCount().
    static QString deletePlaylistText(qsizetype songCount);
    static QString deletedName(const QString& name);
    static QString undo();
    static QString nowPlayingCount(qsizetype count);
    static QString couldNotOpen(const QString& title);
    // Returns a QFileDialog name filter: the translated label plus a fixed list of extensions in
    // both lower and upper case.
    static QString audioFilesFilter();

    // Music card.
    static QString playlistCardTitle();
    static QString openPlaylist();
    static QString noMusicQueued();
    static QString nothingPlaying();
    static QString previous();
    static QString next();
};

}  // namespace vlm::app
