/*
 * Drives the playlist screen through its real widgets. Each test builds playlists and a queue
 * through the fixture's library and audio objects. It then acts on buttons, menu actions, dialogs
 * and keys found by object name, and checks the library and audio state, the host methods sent and
 * the visible texts. The fixture makes a fresh screen for every test at 1280x720, which the layout
 * test below shows is wide. Many reactions happen later in the event loop, so results are polled
 * with waitUntil or flushed with pumpEvents instead of being read right after the action.
 */
#include "playlist_fixture.h"
#include "views/screens/playlist/playlist_card.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/playlist/playlists_panel.h"
#include "views/screens/playlist/queue_panel.h"
#include "views/screens/playlist/queue_row.h"
#include "views/screens/playlist/song_row.h"
#include "views/screens/playlist/songs_panel.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/file_picker.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/search_field.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/text_prompt_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "app/widget_input.h"
#include "app/widget_lookup.h"
#include "support/scoped_environment.h"
#include <QToolButton>

namespace vlm::app::testing {
namespace {

using test::pumpEvents;
using test::waitUntil;

class PlaylistScreenTest : public PlaylistFixture {
protected:
    // The 1280x720 size puts the shorter side at exactly 720, the smallest size that is still laid
    // out wide.
    void SetUp() override
    {
        PlaylistFixture::SetUp();
        PlaylistScreen::Environment environment;
        const QString folder = documents.path();
        // The screen gets the documents folder through a callback. The lambda captures the
        // fixture's temporary path by value, so the callback stays valid after SetUp returns.
        environment.documentsDirectory = [folder]() { return std::optional(folder); };
        screen = std::make_unique<PlaylistScreen>(*audio, *library, environment);
        screen->resize(1280, 720);
        screen->show();
    }

    void TearDown() override
    {
        // The screen was built over *audio and *library, so it is destroyed before the fixture's
        // teardown releases them.
        screen.reset();
        PlaylistFixture::TearDown();
    }

    // Reads the panel's current card list. at() throws when the index is past the end, so a
    // missing card ends the test with an error instead of reading out of bounds.
    PlaylistCard* card(int index) const { return screen->playlistsPanel()->cards().at(static_cast<size_t>(index)); }

    SongRow* songRow(int index) const { return screen->songsPanel()->rows().at(static_cast<size_t>(index)); }

    // Menu entries are QAction children found by object name and triggered directly, without
    // opening the menu. The ASSERT inside this void helper returns only from the helper, so the
    // calling test keeps running after a missing action.
    void triggerMenuEntry(QObject* owner, const char* objectName)
    {
        auto* action = owner->findChild<QAction*>(QString::fromLatin1(objectName));
        ASSERT_NE(action, nullptr) << objectName;
        action->trigger();
    }

    template <class Dialog>
    Dialog* openDialog() const
    {
        Dialog* dialog = nullptr;
        // Polls until a visible child of the requested dialog type exists under the screen. If
        // waitUntil gives up, the result stays nullptr, which every caller checks with ASSERT_NE.
        waitUntil([&]() { return (dialog = visibleChild<Dialog>(screen.get())) != nullptr; });
        return dialog;
    }

    // The tests treat an empty text from this as no snack bar showing.
    QString snackBarText() const { return visibleSnackBarText(screen.get()); }

    SnackBar* visibleSnackBar() const { return testing::visibleSnackBar(screen.get()); }

    std::vector<QString> playlistNames() const
    {
        std::vector<QString> names;
        for (const auto& entry : library->state().playlists)
            names.push_back(entry.name);
        return names;
    }

    // Reads the "songNumber" label of each rendered song row. The tests expect two-digit numbers
    // for the song's place in the whole playlist, such as "03" for the third, even while a search
    // hides other rows.
    std::vector<QString> rowNumbers() const
    {
        std::vector<QString> numbers;
        for (auto* row : screen->songsPanel()->rows())
            numbers.push_back(row->findChild<QLabel*>(QStringLiteral("songNumber"))->text());
        return numbers;
    }

    std::unique_ptr<PlaylistScreen> screen;
};

// The layout is wide when the shorter side is at least 720, whichever way round the window is.
// Wide keeps the playlists column at its fixed width beside the songs and shows a hint until a
// playlist is chosen. Narrow replaces the list with the songs panel and shows a back button.
TEST_F(PlaylistScreenTest, ShorterSideOf720IsWideAnd719IsNarrow)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One")});
    auto* hint = screen->findChild<QWidget*>(QStringLiteral("selectPlaylistHint"));
    auto* back = screen->findChild<QToolButton*>(QStringLiteral("songsBackButton"));

    struct Case {
        QSize size;
        bool wide;
    };
    for (const auto& testCase : {Case{{1280, 720}, true}, Case{{720, 1280}, true}, Case{{1280, 719}, false},
                                 Case{{719, 1280}, false}}) {
        // Each case starts from the list with no playlist open, so the panel visibility left by
        // the previous case does not leak in.
        screen->closePlaylist();
        screen->resize(testCase.size);
        // Lets the resize and the relayout run before any visibility is checked.
        QApplication::processEvents();
        EXPECT_EQ(screen->isWideLayout(), testCase.wide) << testCase.size.width() << "x" << testCase.size.height();
        EXPECT_EQ(hint->isVisible(), testCase.wide);
        EXPECT_TRUE(screen->playlistsPanel()->isVisible());
        if (testCase.wide) {
            EXPECT_EQ(screen->playlistsPanel()->width(), PlaylistScreen::kPlaylistsColumnWidth);
        }
        // Emits the card's open signal directly, the same path a tap on the card takes.
        card(0)->openRequested(id);
        QApplication::processEvents();
        EXPECT_EQ(screen->playlistsPanel()->isVisible(), testCase.wide);
        EXPECT_TRUE(screen->songsPanel()->isVisible());
        EXPECT_EQ(back->isVisible(), !testCase.wide);
    }
}

// Neither Return nor Enter submits the prompt; only the OK button does. The stored name is
// trimmed, so "  Road Trip  " is saved as "Road Trip".
TEST_F(PlaylistScreenTest, CreatePromptIgnoresEnterAndCreatesTheTrimmedName)
{
    screen->findChild<QToolButton*>(QStringLiteral("newPlaylistButton"))->click();
    auto* dialog = openDialog<TextPromptDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Playlist"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("promptLabel"))->text(), QStringLiteral("Playlist name"));
    EXPECT_TRUE(dialog->field()->text().isEmpty());
    typeText(dialog->field(), QStringLiteral("  Road Trip  "));
    pressKey(dialog->field(), Qt::Key_Return);
    pressKey(dialog->field(), Qt::Key_Enter);
    // Gives any key handling time to close the dialog or create a playlist before the test checks
    // that neither happened.
    pumpEvents(50);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(library->state().playlists.empty());

    dialog->findChild<QPushButton*>(QStringLiteral("promptOk"))->click();
    ASSERT_TRUE(waitUntil([&]() { return library->state().playlists.size() == 1; }));
    EXPECT_EQ(library->state().playlists[0].name, QStringLiteral("Road Trip"));
    // The new playlist is not opened.
    EXPECT_FALSE(screen->selectedPlaylistId().has_value());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("playlistsCount"))->text(), QStringLiteral("1 playlist"));

    // Blank names and Cancel create nothing.
    for (const char* button : {"promptOk", "promptCancel"}) {
        screen->findChild<QToolButton*>(QStringLiteral("newPlaylistButton"))->click();
        auto* next = openDialog<TextPromptDialog>();
        ASSERT_NE(next, nullptr);
        // OK is clicked with only spaces typed and Cancel with a real name, so both rejection
        // paths are covered.
        typeText(next->field(), std::string(button) == "promptOk" ? QStringLiteral("   ") : QStringLiteral("X"));
        next->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        pumpEvents(50);
    }
    // After both rejected attempts, the playlist created earlier is still the only one.
    EXPECT_EQ(playlistNames(), std::vector<QString>{QStringLiteral("Road Trip")});
}

// The rename prompt opens filled with the current name. The replacement " New name " is trimmed
// before it is saved and shown on the card.
TEST_F(PlaylistScreenTest, RenamePromptHoldsTheCurrentName)
{
    addPlaylist(QStringLiteral("Old"));
    triggerMenuEntry(card(0), "renamePlaylistAction");
    auto* dialog = openDialog<TextPromptDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename Playlist"));
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("Old"));
    dialog->field()->setText(QStringLiteral(" New name "));
    dialog->findChild<QPushButton*>(QStringLiteral("promptOk"))->click();
    ASSERT_TRUE(waitUntil([&]() { return playlistNames() == std::vector<QString>{QStringLiteral("New name")}; }));
    EXPECT_EQ(card(0)->nameText(), QStringLiteral("New name"));
}

// At 1280x719 the layout is narrow, so opening "Second" hides the playlists panel. Deleting the
// open playlist closes it and brings the list back. Undo puts "Second" back at index 1, between
// First and Third, with both its tracks, and does not reopen it.
TEST_F(PlaylistScreenTest, DeletingTheOpenPlaylistInTheNarrowLayoutReturnsAndUndoRestoresItInPlace)
{
    screen->resize(1280, 719);
    addPlaylist(QStringLiteral("First"));
    const QString id = addPlaylist(QStringLiteral("Second"), {makeTrack("t1", "One"), makeTrack("t2", "Two")});
    addPlaylist(QStringLiteral("Third"));
    screen->openPlaylist(id);
    ASSERT_FALSE(screen->playlistsPanel()->isVisible());

    triggerMenuEntry(card(1), "deletePlaylistAction");
    auto* dialog = openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    // The confirm dialog names the playlist in its title and states its song count in the body.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete \"Second\"?"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmText"))->text(),
              QStringLiteral("The playlist and its 2 songs will be removed. This can't be undone."));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmAccept"))->click();
    ASSERT_TRUE(waitUntil([&]() { return library->state().playlists.size() == 2; }));
    EXPECT_FALSE(screen->selectedPlaylistId().has_value());
    EXPECT_TRUE(screen->playlistsPanel()->isVisible());
    EXPECT_EQ(snackBarText(), QStringLiteral("Deleted \"Second\""));

    // The snack bar's action button is the undo for the delete.
    visibleSnackBar()->actionButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return library->state().playlists.size() == 3; }));
    EXPECT_EQ(playlistNames(),
              (std::vector<QString>{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
    EXPECT_EQ(playlist(id).tracks.size(), 2u);
    EXPECT_FALSE(screen->selectedPlaylistId().has_value());
}

// Even an empty playlist gets a count in the warning ("its 0 songs"). Cancelling deletes nothing
// and shows no snack bar.
TEST_F(PlaylistScreenTest, CancellingTheDeleteKeepsThePlaylist)
{
    addPlaylist(QStringLiteral("Keep"));
    triggerMenuEntry(card(0), "deletePlaylistAction");
    auto* dialog = openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmText"))->text(),
              QStringLiteral("The playlist and its 0 songs will be removed. This can't be undone."));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmCancel"))->click();
    pumpEvents(50);
    EXPECT_EQ(playlistNames(), std::vector<QString>{QStringLiteral("Keep")});
    EXPECT_TRUE(snackBarText().isEmpty());
}

// Removing "Two" from One, Two, Three renumbers the remaining rows 01 and 02, and undo puts t2
// back at index 1. Row 0 is then removed twice: first "One", then "Two", which has moved up to row
// 0. Only the bar for the latest removal may stay visible.
TEST_F(PlaylistScreenTest, RemovingASongOffersUndoAtItsFormerPositionAndASecondRemovalReplacesTheBar)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two"),
                                                           makeTrack("t3", "Three")});
    screen->openPlaylist(id);
    triggerMenuEntry(songRow(1), "removeSongAction");
    ASSERT_TRUE(waitUntil([&]() { return playlist(id).tracks.size() == 2; }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Removed \"Two\""));
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{QStringLiteral("01"), QStringLiteral("02")}));
    visibleSnackBar()->actionButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return playlist(id).tracks.size() == 3; }));
    EXPECT_EQ(playlist(id).tracks[1].id, QStringLiteral("t2"));

    triggerMenuEntry(songRow(0), "removeSongAction");
    pumpEvents(20);
    triggerMenuEntry(songRow(0), "removeSongAction");
    pumpEvents(20);
    // Searches the whole window, so an older bar that was left showing counts as a second visible
    // bar.
    const auto bars = screen->window()->findChildren<SnackBar*>();
    int visible = 0;
    for (auto* bar : bars)
        visible += bar->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(snackBarText(), QStringLiteral("Removed \"Two\""));
}

// The toast takes the snack bar's place while it lasts. Once it ends (the test waits up to 5000
// ms), the pending undo for "Two" comes back and still restores t2 at index 1.
TEST_F(PlaylistScreenTest, AToastLeavesTheUndoOfferToComeBackAfterIt)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two")});
    screen->openPlaylist(id);
    triggerMenuEntry(songRow(1), "removeSongAction");
    ASSERT_TRUE(waitUntil([&]() { return playlist(id).tracks.size() == 1; }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Removed \"Two\""));
    triggerMenuEntry(songRow(0), "addToQueueAction");
    EXPECT_EQ(snackBarText(), QStringLiteral("Added to queue: One"));
    ASSERT_TRUE(waitUntil([&]() { return snackBarText() == QStringLiteral("Removed \"Two\""); }, 5000))
        << snackBarText().toStdString();
    visibleSnackBar()->actionButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return playlist(id).tracks.size() == 2; }));
    EXPECT_EQ(playlist(id).tracks[1].id, QStringLiteral("t2"));
}

// Track 3's title "Lovely Day" and track 7's artist "love" are the only matches for " Love ". The
// match ignores case and the surrounding spaces, and the rows keep their full-list numbers 03 and
// 07.
TEST_F(PlaylistScreenTest, SearchKeepsFullPlaylistNumbersAndTheFieldKeepsFocusAcrossUpdates)
{
    std::vector<AudioTrack> tracks;
    for (int index = 1; index <= 8; ++index)
        tracks.push_back(makeTrack(QStringLiteral("t%1").arg(index), QStringLiteral("Song %1").arg(index)));
    tracks[2].title = QStringLiteral("Lovely Day");
    tracks[6].artist = QStringLiteral("love");
    const QString id = addPlaylist(QStringLiteral("Mix"), tracks);
    screen->openPlaylist(id);
    auto* field = screen->findChild<SearchField*>(QStringLiteral("songSearchField"));
    field->setFocus();
    typeText(field, QStringLiteral(" Love "));
    EXPECT_EQ(rowNumbers(), (std::vector<QString>{QStringLiteral("03"), QStringLiteral("07")}));
    EXPECT_TRUE(field->clearAction()->isVisible());

    // A change elsewhere re-renders without replacing the field or moving its caret.
    field->setCursorPosition(2);
    // Renaming the playlist and adding a queue track change library and audio state, which makes
    // the panels render again.
    library->renamePlaylist(id, QStringLiteral("Renamed"));
    audio->addTrack(tracks[0]);
    QApplication::processEvents();
    EXPECT_EQ(screen->findChild<SearchField*>(QStringLiteral("songSearchField")), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_EQ(field->text(), QStringLiteral(" Love "));

    // typeText inserts at the caret, which is still at position 2 of " Love ", giving " Lzzzove ".
    // The empty-search label shows that text without its surrounding spaces.
    typeText(field, QStringLiteral("zzz"));
    auto* noMatch = screen->findChild<QWidget*>(QStringLiteral("emptySongSearch"));
    EXPECT_TRUE(noMatch->isVisible());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("emptySongSearchQuery"))->text(), QStringLiteral("Lzzzove"));
    // The reset button empties the field, and all 8 rows return.
    screen->findChild<QPushButton*>(QStringLiteral("emptySongSearchReset"))->click();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(rowNumbers().size(), 8u);

    // Opening another playlist empties the song search, the queue search stays.
    auto* queueField = screen->findChild<SearchField*>(QStringLiteral("queueSearchField"));
    // A blank query filters nothing, so the single queued track (t1, added above) stays listed.
    // The clear action still appears because the field is not empty.
    typeText(queueField, QStringLiteral("   "));
    EXPECT_EQ(screen->songsPanel()->queuePanel()->rows().size(), 1u);
    EXPECT_TRUE(queueField->clearAction()->isVisible());
    // A non-empty song query is set first, so the test can see it being cleared when another
    // playlist opens.
    typeText(field, QStringLiteral("x"));
    const QString other = addPlaylist(QStringLiteral("Other"), {makeTrack("o1", "Other one")});
    screen->openPlaylist(other);
    EXPECT_TRUE(screen->songSearchQuery().isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
    // The queue query is kept exactly as typed, spaces included.
    EXPECT_EQ(screen->queueSearchQuery(), QStringLiteral("   "));
}

// Add to queue and Play next each announce the track by title. Either action on a track already in
// the queue is refused with "Already in queue", so the queue stays at 2 entries.
TEST_F(PlaylistScreenTest, QueueActionsShowTheirToastsAndRefuseAQueuedFile)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two")});
    screen->openPlaylist(id);
    triggerMenuEntry(songRow(0), "addToQueueAction");
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Added to queue: One"));
    triggerMenuEntry(songRow(1), "playNextAction");
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Will play next: Two"));
    ASSERT_EQ(audio->state().playlist.size(), 2u);
    for (const char* action : {"addToQueueAction", "playNextAction"}) {
        triggerMenuEntry(songRow(0), action);
        EXPECT_EQ(screen->toastMessage(), QStringLiteral("Already in queue")) << action;
    }
    EXPECT_EQ(audio->state().playlist.size(), 2u);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("queueCount"))->text(), QStringLiteral("2 songs"));
}

// The search leaves only "Three" visible, as row 0. Tapping it still loads all 3 tracks and starts
// at index 2, its place in the full playlist. queueSuccess lines up a successful loadTrack reply
// so that play follows.
TEST_F(PlaylistScreenTest, PlayNowLoadsTheWholePlaylistAndPlaysTheTappedPosition)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two"),
                                                           makeTrack("t3", "Three")});
    screen->openPlaylist(id);
    auto* field = screen->findChild<SearchField*>(QStringLiteral("songSearchField"));
    typeText(field, QStringLiteral("three"));
    host.queueSuccess("loadTrack", true);
    clickWidget(songRow(0));
    ASSERT_TRUE(waitUntil([&]() { return methodsSent().size() >= 2; }));
    EXPECT_EQ(audio->state().playlist.size(), 3u);
    EXPECT_EQ(audio->state().currentTrackIndex, 2);
    EXPECT_EQ(methodsSent(), (std::vector<QString>{QStringLiteral("loadTrack"), QStringLiteral("play")}));
}

// With nothing loaded, the first click replaces the queue with Mix, announces its song count and
// starts at index 0.
TEST_F(PlaylistScreenTest, PlayAllLoadsThisPlaylistOnlyWhenNothingIsPausedOrPlaying)
{
    const QString other = addPlaylist(QStringLiteral("Other"), {makeTrack("o1", "Elsewhere")});
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two")});
    screen->openPlaylist(id);
    auto* playAll = screen->findChild<QToolButton*>(QStringLiteral("playAllButton"));
    EXPECT_EQ(playAll->toolTip(), QStringLiteral("Play now"));
    host.queueSuccess("loadTrack", true);
    playAll->click();
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Now playing 2 songs"));
    ASSERT_TRUE(waitUntil([&]() { return methodsSent().size() == 2; }));
    EXPECT_EQ(audio->state().currentTrackIndex, 0);

    // A song of another playlist, paused after it played: the button resumes it.
    audio->loadPlaylistTracks(playlist(other).tracks);
    host.queueSuccess("loadTrack", true);
    QCoro::waitFor(audio->playTrack(0));
    // The position event gives the loaded track a duration of 100, so it counts as having played.
    // It is not playing, so it counts as paused.
    sendAudioEvent({{"type", "position"}, {"deck", "main"}, {"position", 10.0}, {"duration", 100.0}});
    ASSERT_TRUE(waitUntil([&]() { return audio->state().durationSec == 100.0; }));
    // Clears the recorded calls so that only what the next click sends is compared.
    host.clearCalls();
    playAll->click();
    ASSERT_TRUE(waitUntil([&]() { return !methodsSent().empty(); }));
    EXPECT_EQ(methodsSent(), std::vector<QString>{QStringLiteral("play")});
    // Resuming leaves the other playlist's single track in the queue; Mix is not loaded.
    EXPECT_EQ(audio->state().playlist.size(), 1u);

    // Once playback is reported, the button's tooltip turns to "Pause" and a click sends only
    // pause.
    sendAudioEvent({{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", true}});
    ASSERT_TRUE(waitUntil([&]() { return audio->state().isPlaying; }));
    EXPECT_EQ(playAll->toolTip(), QStringLiteral("Pause"));
    host.clearCalls();
    playAll->click();
    ASSERT_TRUE(waitUntil([&]() { return !methodsSent().empty(); }));
    EXPECT_EQ(methodsSent(), std::vector<QString>{QStringLiteral("pause")});
}

// An empty queue shows a hint, disables the clear button and reports "Queue is empty" in its count
// label.
TEST_F(PlaylistScreenTest, QueuePanelPlaysRemovesAndClears)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One", "Ann"), makeTrack("t2", "Two")});
    screen->openPlaylist(id);
    auto* hint = screen->findChild<QLabel*>(QStringLiteral("queueEmptyHint"));
    auto* clear = screen->findChild<QToolButton*>(QStringLiteral("clearQueueButton"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("queueCount"))->text(), QStringLiteral("Queue is empty"));

    audio->loadPlaylistTracks(playlist(id).tracks);
    QApplication::processEvents();
    auto rows = screen->songsPanel()->queuePanel()->rows();
    ASSERT_EQ(rows.size(), 2u);
    // The second row's subtitle is expected to be "#2", its 1-based queue position.
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("queueRowSubtitle"))->text(), QStringLiteral("#2"));
    host.queueSuccess("loadTrack", true);
    clickWidget(rows[1]);
    ASSERT_TRUE(waitUntil([&]() { return methodsSent().size() == 2; }));
    EXPECT_EQ(audio->state().currentTrackIndex, 1);
    // Rows stay in place when only the current entry changed.
    EXPECT_EQ(screen->songsPanel()->queuePanel()->rows(), rows);
    EXPECT_TRUE(rows[1]->isCurrent());

    host.clearCalls();
    // Removing the playing entry announces its title and sends stop, which leaves one entry in the
    // queue.
    rows[1]->removeButton()->click();
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Removed \"Two\""));
    ASSERT_TRUE(waitUntil([&]() { return !methodsSent().empty(); }));
    EXPECT_EQ(methodsSent(), std::vector<QString>{QStringLiteral("stop")});
    EXPECT_EQ(audio->state().playlist.size(), 1u);

    auto* queueField = screen->findChild<SearchField*>(QStringLiteral("queueSearchField"));
    // The no-match text repeats the queue query.
    typeText(queueField, QStringLiteral("nothing"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("queueNoMatchesText"))->text(),
              QStringLiteral("No matches: nothing"));
    host.clearCalls();
    // Clearing empties the queue, resets the queue search field and its query, and sends stop.
    clear->click();
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Queue cleared"));
    EXPECT_TRUE(audio->state().playlist.empty());
    EXPECT_TRUE(screen->queueSearchQuery().isEmpty());
    EXPECT_TRUE(queueField->text().isEmpty());
    ASSERT_TRUE(waitUntil([&]() { return !methodsSent().empty(); }));
    EXPECT_EQ(methodsSent(), std::vector<QString>{QStringLiteral("stop")});
}

// Each case starts Mix with the first alreadyHeld tracks of the queue q1, q2, q3. Importing skips
// those tracks and adds the rest, so the playlist ends with 3 tracks every time. The toast wording
// follows the counts: with 1 held it reads "Added 2 · skipped 1 duplicate", in the singular.
TEST_F(PlaylistScreenTest, ImportNowPlayingReportsAddedAndSkippedDuplicates)
{
    const std::vector<AudioTrack> queue{makeTrack("q1", "A"), makeTrack("q2", "B"), makeTrack("q3", "C")};
    struct Case {
        int alreadyHeld;
        const char* toast;
    };
    for (const auto& testCase : {Case{2, "Added 1 · skipped 2 duplicates"}, Case{1, "Added 2 · skipped 1 duplicate"},
                                 Case{0, "Added 3 songs to playlist"}}) {
        // Every case adds a new playlist named Mix and works only on the id it returns.
        const QString id = addPlaylist(QStringLiteral("Mix"),
                                       std::vector<AudioTrack>(queue.begin(), queue.begin() + testCase.alreadyHeld));
        audio->loadPlaylistTracks(queue);
        screen->openPlaylist(id);
        screen->findChild<QToolButton*>(QStringLiteral("addSongsButton"))->click();
        auto* sheet = screen->findChild<BottomSheet*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("addSongsSheetTitle"))->text(),
                  QStringLiteral("Add to \"Mix\""));
        auto* option = sheet->findChild<QWidget*>(QStringLiteral("importNowPlayingOption"));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->findChild<QLabel*>(QStringLiteral("addOptionSubtitle"))->text(),
                  QStringLiteral("Add the 3 songs from the current queue"));
        clickWidget(option);
        EXPECT_EQ(screen->toastMessage(), QString::fromUtf8(testCase.toast));
        EXPECT_EQ(playlist(id).tracks.size(), 3u);
        pumpEvents(10);
        // Choosing an option closes the sheet once pending events have run.
        EXPECT_EQ(screen->findChild<BottomSheet*>(), nullptr);
    }
}

// HOME points at a temporary folder and XDG_CONFIG_HOME is unset for the scope of each case.
// forgetFolders drops any remembered folder, so the start folder comes from home: ~/Music when it
// exists, otherwise home itself.
TEST_F(PlaylistScreenTest, AddSongsOpensQtsOwnDialogInTheMusicFolderOrHome)
{
    const struct {
        const char* name;
        bool hasMusicFolder;
    } cases[] = {{"with ~/Music", true}, {"without ~/Music", false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (entry.hasMusicFolder) {
            ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Music")));
        }
        const test::ScopedEnvironment homeVariable("HOME", home.path().toUtf8());
        const test::ScopedEnvironment configVariable("XDG_CONFIG_HOME", std::nullopt);
        FilePicker::forgetFolders();

        // The case flag goes into the name so the two iterations create differently named
        // playlists.
        screen->openPlaylist(addPlaylist(QStringLiteral("Mix %1").arg(entry.hasMusicFolder)));
        screen->findChild<QToolButton*>(QStringLiteral("addSongsButton"))->click();
        auto* sheet = screen->findChild<BottomSheet*>();
        ASSERT_NE(sheet, nullptr);
        clickWidget(sheet->findChild<QWidget*>(QStringLiteral("pickAudioFilesOption")));
        ASSERT_TRUE(waitUntil([&]() { return screen->filePicker() && screen->filePicker()->isVisible(); }));
        QFileDialog* picker = screen->filePicker();
        // Qt's own dialog, not the native one, is used, so its options and folder can be read.
        // ExistingFiles allows several existing files to be picked at once.
        EXPECT_TRUE(picker->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(picker->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(picker->directory().absolutePath(),
                  entry.hasMusicFolder ? home.path() + QStringLiteral("/Music") : home.path());
        // Rejecting closes the picker, and the screen then stops reporting it.
        picker->reject();
        EXPECT_TRUE(waitUntil([&]() { return screen->filePicker() == nullptr; }));
    }
}

// An empty playlist shows its empty state and hides Play all. With the fixture's queue still
// empty, the add sheet offers file picking but not importing from the queue. Escape closes the
// sheet.
TEST_F(PlaylistScreenTest, TheAddSheetOffersOnlyPickingWhileTheQueueIsEmpty)
{
    const QString id = addPlaylist(QStringLiteral("Mix"));
    screen->openPlaylist(id);
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("emptySongs"))->isVisible());
    EXPECT_FALSE(screen->findChild<QToolButton*>(QStringLiteral("playAllButton"))->isVisible());
    screen->findChild<QPushButton*>(QStringLiteral("emptySongsAddButton"))->click();
    auto* sheet = screen->findChild<BottomSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("pickAudioFilesOption")), nullptr);
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("importNowPlayingOption")), nullptr);
    pressKey(sheet, Qt::Key_Escape);
    pumpEvents(10);
    EXPECT_EQ(screen->findChild<BottomSheet*>(), nullptr);
}

// The first toast starts at about 0 ms and the second at about 1000 ms. A clear before 2900 ms but
// no sooner than kToastDurationMs shows that the first timer cleared the second message. A timer
// restarted by the second toast would fire near 1000 ms plus the duration.
TEST_F(PlaylistScreenTest, EachToastClearsAfterItsOwnTime)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Two")});
    screen->openPlaylist(id);
    QElapsedTimer clock;
    clock.start();
    triggerMenuEntry(songRow(0), "addToQueueAction");
    pumpEvents(1000);
    triggerMenuEntry(songRow(1), "addToQueueAction");
    EXPECT_EQ(screen->toastMessage(), QStringLiteral("Added to queue: Two"));
    ASSERT_TRUE(waitUntil([&]() { return !screen->toastMessage().has_value(); }, 3000));
    // Cleared by the first toast's timer, not 2.2 s after the second.
    EXPECT_LT(clock.elapsed(), 2900);
    EXPECT_GE(clock.elapsed(), PlaylistScreen::kToastDurationMs);
    EXPECT_TRUE(snackBarText().isEmpty());
}

// A failed loadTrack reply becomes a toast naming the song. It does not become a playback error,
// and the queue stays on index 1 without playing.
TEST_F(PlaylistScreenTest, AFileThatCannotOpenShowsTheMessageAndTheQueueStaysOnIt)
{
    const QString id = addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One"), makeTrack("t2", "Lost Song")});
    screen->openPlaylist(id);
    host.queueSuccess("loadTrack", false);
    clickWidget(songRow(1));
    ASSERT_TRUE(waitUntil([&]() { return screen->toastMessage().has_value(); }));
    EXPECT_EQ(*screen->toastMessage(),
              QStringLiteral("Couldn't open \"Lost Song\". The file may be missing or in an unsupported format."));
    EXPECT_FALSE(audio->state().playbackError.has_value());
    EXPECT_EQ(audio->state().currentTrackIndex, 1);
    EXPECT_FALSE(audio->state().isPlaying);
}

// The screen is built before the playlist is added, so the count label reflects a library change
// made after construction. No documents callback is given here.
TEST_F(PlaylistScreenTest, ThaiTextsAreShownInTheThaiLocale)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    PlaylistScreen::Environment environment;
    PlaylistScreen thai(*audio, *library, environment);
    addPlaylist(QStringLiteral("Mix"), {makeTrack("t1", "One")});
    EXPECT_EQ(thai.findChild<QLabel*>(QStringLiteral("playlistsTitle"))->text(), QStringLiteral("เพลย์ลิสต์"));
    EXPECT_EQ(thai.findChild<QLabel*>(QStringLiteral("playlistsCount"))->text(), QStringLiteral("1 เพลย์ลิสต์"));
    EXPECT_EQ(thai.findChild<QToolButton*>(QStringLiteral("newPlaylistButton"))->toolTip(),
              QStringLiteral("เพลย์ลิสต์ใหม่"));
}

}  // namespace
}  // namespace vlm::app::testing
