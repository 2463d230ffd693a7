/*
 * Builds every user-visible string of the playlist screen and the music card for the active
 * language. Fixed phrases go through tr, which hands the UTF-8 English literal and the Thai text
 * to AppLocalizations::copy to choose one. Texts with a count, title or name check isThai()
 * themselves and assemble the sentence, because the two languages order words and plurals
 * differently. Many messages reuse songCount and quoted, so those two helpers set the wording of
 * counts and names everywhere. Nothing here stores a result; each function builds its text again
 * on every call.
 */
#include "playlist_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

// Converts the English literal from UTF-8 so any non-ASCII character in it is kept. The choice
// between the two strings is left entirely to AppLocalizations::copy.
QString PlaylistTexts::tr(const char* english, const QString& thai)
{
    return AppLocalizations::copy(QString::fromUtf8(english), thai);
}

// English uses the singular only for exactly one. songCount(1) gives "1 song", songCount(0) gives
// "0 songs" and songCount(12) gives "12 songs".
QString PlaylistTexts::songCount(qsizetype count)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("%1 เพลง").arg(count);
    return count == 1 ? QStringLiteral("1 song") : QStringLiteral("%1 songs").arg(count);
}

// Follows the same rule as songCount: playlistCount(1) gives "1 playlist" and playlistCount(3)
// gives "3 playlists".
QString PlaylistTexts::playlistCount(qsizetype count)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("%1 เพลย์ลิสต์").arg(count);
    return count == 1 ? QStringLiteral("1 playlist") : QStringLiteral("%1 playlists").arg(count);
}

// The value is not escaped. An empty value yields two adjacent quotation marks.
QString PlaylistTexts::quoted(const QString& value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString PlaylistTexts::playlistsTitle() { return tr("Playlists", QStringLiteral("เพลย์ลิสต์")); }
QString PlaylistTexts::newPlaylist() { return tr("New Playlist", QStringLiteral("เพลย์ลิสต์ใหม่")); }
QString PlaylistTexts::playlistActions() { return tr("Playlist actions", QStringLiteral("ตัวเลือกเพลย์ลิสต์")); }
QString PlaylistTexts::songActions() { return tr("Song actions", QStringLiteral("ตัวเลือกเพลง")); }
QString PlaylistTexts::noPlaylistsYet() { return tr("No playlists yet", QStringLiteral("ยังไม่มีเพลย์ลิสต์")); }
QString PlaylistTexts::createFirstPlaylist()
{
    return tr("Tap + above to create your first playlist.", QStringLiteral("แตะ + ด้านบนเพื่อสร้างเพลย์ลิสต์แรกของคุณ"));
}
QString PlaylistTexts::rename() { return tr("Rename", QStringLiteral("เปลี่ยนชื่อ")); }
QString PlaylistTexts::deleteAction() { return tr("Delete", QStringLiteral("ลบ")); }
QString PlaylistTexts::selectPlaylistHint()
{
    return tr("Select a playlist to see its songs", QStringLiteral("เลือกเพลย์ลิสต์เพื่อดูเพลงในรายการ"));
}
QString PlaylistTexts::back() { return tr("Back", QStringLiteral("ย้อนกลับ")); }
QString PlaylistTexts::addSongs() { return tr("Add Songs", QStringLiteral("เพิ่มเพลง")); }
QString PlaylistTexts::pause() { return tr("Pause", QStringLiteral("หยุดชั่วคราว")); }
QString PlaylistTexts::playNow() { return tr("Play now", QStringLiteral("เล่นทันที")); }
QString PlaylistTexts::play() { return tr("Play", QStringLiteral("เล่น")); }
QString PlaylistTexts::searchSongs() { return tr("Search songs", QStringLiteral("ค้นหาเพลง")); }
QString PlaylistTexts::noSongsYet() { return tr("No songs yet", QStringLiteral("ยังไม่มีเพลง")); }
QString PlaylistTexts::addSongsHint()
{
    return tr("Tap Add Songs above, or use the button below.",
              QStringLiteral("แตะ เพิ่มเพลง ด้านบน หรือใช้ปุ่มด้านล่าง"));
}
QString PlaylistTexts::noMatches() { return tr("No matches", QStringLiteral("ไม่พบรายการที่ตรงกัน")); }
QString PlaylistTexts::playNext() { return tr("Play next", QStringLiteral("เล่นถัดไป")); }
QString PlaylistTexts::addToQueue() { return tr("Add to queue", QStringLiteral("เพิ่มในคิว")); }
QString PlaylistTexts::remove() { return tr("Remove", QStringLiteral("นำออก")); }
// The title is appended bare after the translated prefix, without the quotation marks that
// removedTitle adds.
QString PlaylistTexts::willPlayNext(const QString& title)
{
    return tr("Will play next: ", QStringLiteral("จะเล่นถัดไป: ")) + title;
}
QString PlaylistTexts::alreadyInQueue() { return tr("Already in queue", QStringLiteral("มีอยู่ในคิวแล้ว")); }
QString PlaylistTexts::addedToQueue(const QString& title)
{
    return tr("Added to queue: ", QStringLiteral("เพิ่มในคิวแล้ว: ")) + title;
}
QString PlaylistTexts::nowPlayingQueue() { return tr("Now Playing Queue", QStringLiteral("คิวที่กำลังเล่น")); }
QString PlaylistTexts::queueIsEmpty() { return tr("Queue is empty", QStringLiteral("คิวว่าง")); }
QString PlaylistTexts::clearQueue() { return tr("Clear queue", QStringLiteral("ล้างคิว")); }
QString PlaylistTexts::queueCleared() { return tr("Queue cleared", QStringLiteral("ล้างคิวแล้ว")); }
QString PlaylistTexts::emptyQueueHint()
{
    return tr("Use Play next or Add to queue from any song in this playlist.",
              QStringLiteral("ใช้ เล่นถัดไป หรือ เพิ่มในคิว จากเพลงใดก็ได้ในเพลย์ลิสต์นี้"));
}
QString PlaylistTexts::searchQueue() { return tr("Search queue", QStringLiteral("ค้นหาในคิว")); }
// Thai places the quoted title inside the sentence through %1, while English puts it after a
// prefix. That difference is why this text cannot be built with tr.
QString PlaylistTexts::removedTitle(const QString& title)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("นำ %1 ออกแล้ว").arg(quoted(title));
    return QStringLiteral("Removed ") + quoted(title);
}
// Both languages put the quoted name last, so a translated prefix from tr is enough here.
QString PlaylistTexts::addToPlaylist(const QString& name)
{
    return tr("Add to ", QStringLiteral("เพิ่มลงใน ")) + quoted(name);
}
QString PlaylistTexts::pickAudioFiles() { return tr("Pick Audio Files", QStringLiteral("เลือกไฟล์เสียง")); }
QString PlaylistTexts::recommended() { return tr("Recommended", QStringLiteral("แนะนำ")); }
QString PlaylistTexts::pickAudioFilesSubtitle()
{
    return tr("Browse local storage for .mp3 / .m4a / .wav / .flac",
              QStringLiteral("เลือกไฟล์ .mp3 / .m4a / .wav / .flac จากเครื่องนี้"));
}
QString PlaylistTexts::importNowPlaying() { return tr("Import Now Playing", QStringLiteral("นำเข้าจากคิวที่กำลังเล่น")); }
// The count goes through songCount, so in English a count of 1 gives "Add the 1 song from the
// current queue" and a count of 4 gives "Add the 4 songs from the current queue".
QString PlaylistTexts::importNowPlayingSubtitle(qsizetype count)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("เพิ่ม %1 จากคิวปัจจุบัน").arg(songCount(count));
    return QStringLiteral("Add the ") + songCount(count) + QStringLiteral(" from the current queue");
}
// With no skipped duplicates the message uses songCount; otherwise it shows both numbers. In
// English, added 3 and skipped 1 gives "Added 3 · skipped 1 duplicate". Added 3 and skipped 2
// appends "s". Added 2 and skipped 0 gives "Added 2 songs to playlist".
QString PlaylistTexts::additionResult(int added, int skipped)
{
    if (AppLocalizations::current().isThai()) {
        // When duplicates were skipped, the Thai message shows the added number bare rather than
        // through songCount.
        if (skipped != 0)
            return QStringLiteral("เพิ่ม %1 · ข้ามรายการซ้ำ %2").arg(added).arg(skipped);
        return QStringLiteral("เพิ่ม %1 ลงในเพลย์ลิสต์แล้ว").arg(songCount(added));
    }
    if (skipped != 0) {
        return QStringLiteral("Added %1 · skipped %2 duplicate%3")
            .arg(added)
            .arg(skipped)
            .arg(skipped == 1 ? QString() : QStringLiteral("s"));
    }
    return QStringLiteral("Added ") + songCount(added) + QStringLiteral(" to playlist");
}
QString PlaylistTexts::couldNotReadPickedFiles()
{
    return tr("Could not read the picked files", QStringLiteral("อ่านไฟล์ที่เลือกไม่ได้"));
}
QString PlaylistTexts::playlistName() { return tr("Playlist name", QStringLiteral("ชื่อเพลย์ลิสต์")); }
QString PlaylistTexts::renamePlaylist() { return tr("Rename Playlist", QStringLiteral("เปลี่ยนชื่อเพลย์ลิสต์")); }
// Thai embeds the quoted name through %1, while English wraps it between "Delete " and "?".
QString PlaylistTexts::deletePlaylistTitle(const QString& name)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("ลบ %1 ใช่ไหม?").arg(quoted(name));
    return QStringLiteral("Delete ") + quoted(name) + QStringLiteral("?");
}
// The count goes through songCount, so deleting an empty playlist reads "The playlist and its 0
// songs will be removed. This can't be undone."
QString PlaylistTexts::deletePlaylistText(qsizetype count)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("เพลย์ลิสต์และ %1 ในรายการจะถูกลบ การกระทำนี้ย้อนกลับไม่ได้").arg(songCount(count));
    return QStringLiteral("The playlist and its ") + songCount(count) +
           QStringLiteral(" will be removed. This can't be undone.");
}
QString PlaylistTexts::deletedName(const QString& name)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("ลบ %1 แล้ว").arg(quoted(name));
    return QStringLiteral("Deleted ") + quoted(name);
}
QString PlaylistTexts::undo() { return tr("Undo", QStringLiteral("เลิกทำ")); }
// Reuses songCount, so a count of 1 reads "Now playing 1 song".
QString PlaylistTexts::nowPlayingCount(qsizetype count)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("กำลังเล่น %1").arg(songCount(count));
    return QStringLiteral("Now playing ") + songCount(count);
}
// The quoted title is placed inside the sentence in both languages, followed by the same hint
// about a missing or unsupported file.
QString PlaylistTexts::couldNotOpen(const QString& title)
{
    if (AppLocalizations::current().isThai())
        return QStringLiteral("เปิด %1 ไม่ได้ ไฟล์อาจหายไปหรือเป็นรูปแบบที่ไม่รองรับ").arg(quoted(title));
    return QStringLiteral("Couldn't open ") + quoted(title) +
           QStringLiteral(". The file may be missing or in an unsupported format.");
}
// Only the label is translated; the pattern list is identical in both languages. It follows the
// QFileDialog name-filter form "Label (patterns)".
QString PlaylistTexts::audioFilesFilter()
{
    // Listed in both cases: the file dialog matches patterns case-sensitively on Linux.
    return tr("Audio files", QStringLiteral("ไฟล์เสียง")) +
           QStringLiteral(" (*.mp3 *.m4a *.wav *.aac *.flac *.ogg *.MP3 *.M4A *.WAV *.AAC *.FLAC *.OGG)");
}

QString PlaylistTexts::playlistCardTitle() { return tr("Playlist", QStringLiteral("เพลย์ลิสต์")); }
QString PlaylistTexts::openPlaylist() { return tr("Open playlist", QStringLiteral("เปิดเพลย์ลิสต์")); }
QString PlaylistTexts::noMusicQueued()
{
    return tr("No music queued. Open a playlist to add songs.",
              QStringLiteral("ยังไม่มีเพลงในคิว เปิดเพลย์ลิสต์เพื่อเพิ่มเพลง"));
}
QString PlaylistTexts::nothingPlaying() { return tr("Nothing playing", QStringLiteral("ไม่มีเพลงที่กำลังเล่น")); }
QString PlaylistTexts::previous() { return tr("Previous", QStringLiteral("ก่อนหน้า")); }
QString PlaylistTexts::next() { return tr("Next", QStringLiteral("ถัดไป")); }

}  // namespace vlm::app
