/*
 * Widget tests for MusicCard, built on PlaylistFixture's real view models and scripted host. SetUp
 * moves the fixture's audio and library view models into a ProviderContainer, keeps raw pointers
 * to them and places the card in a shown window. Tests fill the queue straight through the model,
 * click rows and buttons, and feed host events with sendAudioEvent. They then check the widgets
 * found by object name and the method calls the fake host recorded. Host replies and events come
 * through the event loop, so checks wait with waitUntil or QCoro::waitFor.
 */
#include "playlist_fixture.h"
#include "platform/memory_preferences.h"
#include "util/provider_container.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/playlist/music_card.h"
#include "views/widgets/scrub_slider.h"
#include "views/widgets/overlay/snack_bar.h"
#include "app/widget_input.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

using test::waitUntil;

class MusicCardTest : public PlaylistFixture {
protected:
    void SetUp() override
    {
        // Must run first: it creates the audio and library objects that the provider lambdas below
        // move out.
        PlaylistFixture::SetUp();
        // The card reads the view models through the container, as in the studio.
        providers.provide<AudioViewModel>([this](ProviderContainer&) { return std::move(audio); });
        // The lambdas move from the fixture's unique_ptrs, leaving them empty once the container
        // has run them; tests use model and libraryModel instead.
        providers.provide<PlaylistLibraryViewModel>([this](ProviderContainer&) { return std::move(library); });
        model = &providers.read<AudioViewModel>();
        libraryModel = &providers.read<PlaylistLibraryViewModel>();
        // The window is larger than the card, so the playlist page test can tell that the page
        // fills the window and not just the card.
        window.resize(900, 700);
        // An empty callback makes the open-playlist button show the card's own playlist page, as
        // one test below relies on.
        card = new MusicCard(providers, {}, &window);
        card->setGeometry(0, 0, 500, 600);
        window.show();
    }

    void TearDown() override
    {
        // The card is destroyed here while the view models, host and locale override of the
        // fixture are all still in place.
        delete card;
        PlaylistFixture::TearDown();
    }

    QString labelText(const char* name) const
    {
        // Widgets are looked up by object name, so these tests depend on the card's objectName
        // values.
        return card->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    bool shown(const char* name) const
    {
        return card->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    }

    void loadQueue(int count)
    {
        std::vector<AudioTrack> tracks;
        // Track n gets id "tn", title "Track n" and 60·n seconds; only track 3 has an artist, so
        // the now-playing artist label is tested both shown and hidden.
        for (int index = 1; index <= count; ++index)
            tracks.push_back(makeTrack(QStringLiteral("t%1").arg(index), QStringLiteral("Track %1").arg(index),
                                       index == 3 ? QStringLiteral("Artist Three") : QString(), {}, 60.0 * index));
        model->loadPlaylistTracks(tracks);
    }

    void position(double seconds, double duration)
    {
        sendAudioEvent({{"type", "position"}, {"deck", "main"}, {"position", seconds}, {"duration", duration}});
        // Waits until the model has applied the event; exact comparison works because the same
        // double value is passed through.
        ASSERT_TRUE(waitUntil([&]() { return model->state().positionSec == seconds; }));
    }

    ProviderContainer providers;
    AudioViewModel* model = nullptr;
    PlaylistLibraryViewModel* libraryModel = nullptr;
    QWidget window;
    MusicCard* card = nullptr;
};

TEST_F(MusicCardTest, AnEmptyQueueShowsOnlyTheHeaderAndTheLine)
{
    // With nothing queued the counter is hidden, while the header button and the empty line stay
    // visible.
    EXPECT_FALSE(shown("musicCardCounter"));
    EXPECT_TRUE(shown("openPlaylistButton"));
    EXPECT_EQ(card->findChild<QPushButton*>(QStringLiteral("openPlaylistButton"))->text(),
              QStringLiteral("Open playlist"));
    EXPECT_EQ(labelText("musicCardEmpty"), QStringLiteral("No music queued. Open a playlist to add songs."));
    EXPECT_TRUE(shown("musicCardEmpty"));
    EXPECT_FALSE(shown("musicScrub"));
    EXPECT_FALSE(shown("playPauseButton"));
    EXPECT_FALSE(shown("musicCardQueueList"));
}

TEST_F(MusicCardTest, CounterAndNowPlayingFollowTheCurrentEntry)
{
    loadQueue(5);
    // "0/5" means five entries and no current one yet.
    EXPECT_EQ(labelText("musicCardCounter"), QStringLiteral("0/5"));
    EXPECT_EQ(labelText("musicCardNowTitle"), QStringLiteral("Nothing playing"));
    EXPECT_FALSE(shown("musicCardNowArtist"));
    EXPECT_EQ(card->rows().size(), 5u);

    const auto rows = card->rows();
    // Queues a successful reply for the next loadTrack the card triggers.
    host.queueSuccess("loadTrack", true);
    clickWidget(rows[2]);
    // Clicking the third row makes two host calls, loadTrack first; the counter then shows the
    // one-based position 3/5.
    ASSERT_TRUE(waitUntil([&]() { return host.methodNames().size() == 2; }));
    EXPECT_EQ(host.calls()[0].method, "loadTrack");
    EXPECT_EQ(labelText("musicCardCounter"), QStringLiteral("3/5"));
    EXPECT_EQ(labelText("musicCardNowTitle"), QStringLiteral("Track 3"));
    EXPECT_EQ(labelText("musicCardNowArtist"), QStringLiteral("Artist Three"));
    // The same row widgets remain after the current entry changes, so the list is not rebuilt.
    EXPECT_EQ(card->rows(), rows);
    // The current row shows pausedCircle until the host reports playback, then equalizer; other
    // rows keep the note glyph.
    EXPECT_EQ(rows[2]->glyph(), QStringLiteral("pausedCircle"));
    EXPECT_EQ(rows[0]->glyph(), QStringLiteral("note"));
    sendAudioEvent({{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", true}});
    ASSERT_TRUE(waitUntil([&]() { return model->state().isPlaying; }));
    EXPECT_EQ(rows[2]->glyph(), QStringLiteral("equalizer"));
    // The tooltip names the action the button would take now, so while playing it reads "Pause".
    EXPECT_EQ(card->findChild<QToolButton*>(QStringLiteral("playPauseButton"))->toolTip(), QStringLiteral("Pause"));
}

TEST_F(MusicCardTest, ScrubRangeAndTimesFollowTheDuration)
{
    loadQueue(2);
    host.queueSuccess("loadTrack", true);
    // Blocks until the playTrack coroutine has finished, including the queued loadTrack reply.
    QCoro::waitFor(model->playTrack(0));
    ScrubSlider* scrub = card->scrub();
    EXPECT_FALSE(scrub->slider()->isEnabled());
    // Until a duration arrives the slider is disabled, spans a placeholder maximum of 1.0 and the
    // length shows "--".
    EXPECT_EQ(scrub->maximumSeconds(), 1.0);
    EXPECT_EQ(scrub->lengthText(), QStringLiteral("--"));

    position(30.0, 200.0);
    EXPECT_TRUE(scrub->slider()->isEnabled());
    EXPECT_EQ(scrub->maximumSeconds(), 200.0);
    EXPECT_EQ(scrub->valueSeconds(), 30.0);
    EXPECT_EQ(scrub->positionText(), QStringLiteral("0:30"));
    // 200 s is shown as 3:20 and 30 s as 0:30.
    EXPECT_EQ(scrub->lengthText(), QStringLiteral("3:20"));

    // Past the end the handle sits at the end and the elapsed time shows the duration.
    scrub->setPosition(250.0, 200.0);
    // 250 s against a 200 s duration is clamped to 200.
    EXPECT_EQ(scrub->valueSeconds(), 200.0);
    EXPECT_EQ(scrub->positionText(), QStringLiteral("3:20"));
}

TEST_F(MusicCardTest, DraggingSeeksOnEveryChangeAndPositionsDoNotMoveTheHandle)
{
    loadQueue(1);
    host.queueSuccess("loadTrack", true);
    QCoro::waitFor(model->playTrack(0));
    position(10.0, 100.0);
    // Drops the loadTrack and play calls so only the seeks are counted below.
    host.clearCalls();

    QSlider* slider = card->scrub()->slider();
    // Marks the handle as held without sending mouse events, which the card treats as a drag.
    slider->setSliderDown(true);
    // Slider values are milliseconds: 20000 becomes a seek to 20.0 s, and each change sends its
    // own seek.
    for (int value : {20000, 35000, 50000})
        slider->setValue(value);
    ASSERT_TRUE(waitUntil([&]() { return host.calls().size() == 3; }));
    std::vector<double> seeks;
    for (const auto& call : host.calls()) {
        ASSERT_EQ(call.method, "seek");
        // A seek's arguments are an EncodableMap whose "position" entry holds seconds; find
        // returns a pointer, null when the key is absent.
        const auto* position = std::get<engine::EncodableMap>(call.arguments).find("position");
        ASSERT_NE(position, nullptr);
        seeks.push_back(std::get<double>(*position));
    }
    EXPECT_EQ(seeks, (std::vector<double>{20.0, 35.0, 50.0}));

    // A late position from the host while the handle is held leaves it where the user is.
    sendAudioEvent({{"type", "position"}, {"deck", "main"}, {"position", 12.0}, {"duration", 100.0}});
    ASSERT_TRUE(waitUntil([&]() { return model->state().positionSec == 12.0; }));
    // The held handle stays at 50000 and no further seek is sent.
    EXPECT_EQ(slider->value(), 50000);
    EXPECT_EQ(host.calls().size(), 3u);
    slider->setSliderDown(false);
    position(51.0, 100.0);
    // Once the handle is released, positions move it again: 51.0 s becomes 51000.
    EXPECT_EQ(slider->value(), 51000);
}

TEST_F(MusicCardTest, TransportButtonsDriveTheHost)
{
    loadQueue(3);
    host.queueSuccess("loadTrack", true);
    QCoro::waitFor(model->playTrack(1));
    // Waits for the loadTrack and play of the initial playTrack before the cases start clearing
    // calls.
    ASSERT_TRUE(waitUntil([&]() { return host.calls().size() == 2; }));
    struct Case {
        const char* button;
        const char* tooltip;
        int currentAfter;
        std::vector<std::string> sent;
    };
    // The cases run in order on shared state: Next moves from index 1 to 2, Previous back to 1,
    // then play/pause acts on index 1.
    const std::vector<Case> cases{
        {"nextButton", "Next", 2, {"loadTrack", "play"}},
        {"previousButton", "Previous", 1, {"loadTrack", "play"}},
        // A current track never loaded in this run is loaded again.
        {"playPauseButton", "Play", 1, {"loadTrack", "play"}},
    };
    for (const auto& testCase : cases) {
        host.clearCalls();
        // Each case queues its own successful loadTrack reply, because every case loads a track
        // again.
        host.queueSuccess("loadTrack", true);
        auto* button = card->findChild<QToolButton*>(QString::fromLatin1(testCase.button));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(testCase.tooltip));
        button->click();
        ASSERT_TRUE(waitUntil([&]() { return host.calls().size() == testCase.sent.size(); })) << testCase.button;
        EXPECT_EQ(host.methodNames(), testCase.sent) << testCase.button;
        EXPECT_EQ(model->state().currentTrackIndex, testCase.currentAfter) << testCase.button;
    }
    // Once the host reports playing, play/pause sends only pause, with no load.
    sendAudioEvent({{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", true}});
    ASSERT_TRUE(waitUntil([&]() { return model->state().isPlaying; }));
    host.clearCalls();
    card->findChild<QToolButton*>(QStringLiteral("playPauseButton"))->click();
    ASSERT_TRUE(waitUntil([&]() { return host.calls().size() == 1; }));
    EXPECT_EQ(host.methodNames(), std::vector<std::string>{"pause"});
}

TEST_F(MusicCardTest, OpenPlaylistWithoutACallbackOpensAPageThatItsBackButtonCloses)
{
    card->findChild<QPushButton*>(QStringLiteral("openPlaylistButton"))->click();
    QWidget* page = card->playlistPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("playlistPageTitle"))->text(), QStringLiteral("Playlist"));
    EXPECT_NE(page->findChild<PlaylistScreen*>(), nullptr);
    // The page covers the whole 900×700 window rather than the 500×600 card.
    EXPECT_EQ(page->geometry(), window.rect());
    page->findChild<QToolButton*>(QStringLiteral("playlistPageBack"))->click();
    EXPECT_FALSE(page->isVisible());
    // The back button only hides the page; it is deleted when deferred deletions run, and after
    // that playlistPage() returns nullptr.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card->playlistPage(), nullptr);

    int calls = 0;
    // With a callback, the button calls it once and no page is created.
    MusicCard withCallback(providers, [&calls]() { ++calls; }, &window);
    withCallback.findChild<QPushButton*>(QStringLiteral("openPlaylistButton"))->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(withCallback.playlistPage(), nullptr);
}

TEST_F(MusicCardTest, APlaybackErrorShowsASnackBarAndIsCleared)
{
    loadQueue(2);
    // A false reply makes the load fail.
    host.queueSuccess("loadTrack", false);
    clickWidget(card->rows()[1]);
    ASSERT_TRUE(waitUntil([&]() { return window.findChild<SnackBar*>() != nullptr; }));
    EXPECT_EQ(window.findChild<SnackBar*>()->text(),
              QStringLiteral("Couldn't open \"Track 2\". The file may be missing or in an unsupported format."));
    // The error snack bar has no action button.
    EXPECT_EQ(window.findChild<SnackBar*>()->actionButton(), nullptr);
    // The error is cleared from the model's state once the snack bar is shown.
    EXPECT_FALSE(model->state().playbackError.has_value());
    // The failed track still becomes current, so the counter reads 2/2.
    EXPECT_EQ(labelText("musicCardCounter"), QStringLiteral("2/2"));
}

TEST_F(MusicCardTest, AClickOnTheSeekBarJumpsToThatPlace)
{
    loadQueue(1);
    host.queueSuccess("loadTrack", true);
    QCoro::waitFor(model->playTrack(0));
    position(30.0, 200.0);
    host.clearCalls();

    QSlider* slider = card->scrub()->slider();
    // Clicks three quarters of the way along a 200 s track, which is expected to seek near 150 s.
    clickAt(slider, QPointF(slider->width() * 0.75, slider->height() / 2.0));
    ASSERT_TRUE(waitUntil([&]() { return !host.calls().empty(); }));
    ASSERT_EQ(host.calls().front().method, "seek");
    const auto* seconds = std::get<engine::EncodableMap>(host.calls().front().arguments).find("position");
    ASSERT_NE(seconds, nullptr);
    // Three quarters of the way along the track, give or take the handle's width.
    EXPECT_NEAR(std::get<double>(*seconds), 150.0, 12.0);
}

// For the eye: the card with a queue and the position slider half-way, under build/screenshots/.
TEST_F(MusicCardTest, TheCardPlayingRendersForTheEye)
{
    loadQueue(3);
    host.queueSuccess("loadTrack", true);
    QCoro::waitFor(model->playTrack(1));
    position(61.0, 120.0);
    // Lets layout and painting settle before the card is grabbed.
    test::pumpEvents(30);
    // VELMORANT_BUILD_DIR is a string literal that is joined to "/screenshots" at compile time.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(card->grab().save(folder + QStringLiteral("/music_card_playing.png")));
}

}  // namespace
}  // namespace vlm::app::testing
