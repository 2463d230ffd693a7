/*
 * Plays generated tone files through the real host and measures the sound that comes out. It
 * checks that the crossfader, speed, pitch, SYNC and filter change each deck's level and
 * frequency, and that the ten-second and restart buttons move the time shown. It also checks that
 * a deck playing to its end shows paused and stops polling, and that a file that is not audio
 * leaves the loaded track playable. The fixture loads and starts both tones, and setSlider maps a
 * 0..1 fraction onto DeckSlider's steps. Levels are compared in decibels against each deck heard
 * alone.
 */
#include "dj_render_rig.h"

#include "views/screens/dj/deck_buttons.h"
#include "views/screens/dj/deck_slider.h"
#include "views/screens/dj/jog_wheel.h"
#include "views/screens/dj/mixer_strip.h"
#include "views/widgets/overlay/snack_bar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace vlm::test {
namespace {

using app::DeckSlider;

// sendEvent delivers the double-click at once, on this thread. The rows use it to return a slider
// to its default before the next change, as the 1.00× speed text after each reset shows.
void doubleClick(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonDblClick, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Seconds shown by an "m:ss" label.
int shownSeconds(const QLabel* label)
{
    // "1:05" gives 65; any text without exactly one colon gives -1, which fails every later
    // comparison.
    const QStringList parts = label->text().split(QLatin1Char(':'));
    return parts.size() == 2 ? parts[0].toInt() * 60 + parts[1].toInt() : -1;
}

class DjDecksOnTheHost : public DjRenderRig {
protected:
    // Both tone files loaded from the queue (A at 100 BPM, B at 128) and playing.
    void startBothPlaying()
    {
        start();
        queue({track(QStringLiteral("tone-a"), QStringLiteral("Tone A 440"), toneA, 100.0),
               track(QStringLiteral("tone-b"), QStringLiteral("Tone B 660"), toneB, 128.0)});
        loadFromQueue(QStringLiteral("A"), 0);
        loadFromQueue(QStringLiteral("B"), 1);
        click(panel(QStringLiteral("A"))->transport()->playButton());
        click(panel(QStringLiteral("B"))->transport()->playButton());
        ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.isPlaying && vm().state().deckB.isPlaying; }));
    }

    void setSlider(DeckSlider* slider, double fraction)
    {
        // lround picks the nearest step, so a fraction such as 2/3 lands on a whole slider value.
        slider->slider()->setValue(static_cast<int>(std::lround(fraction * DeckSlider::kSteps)));
    }
};

TEST_F(DjDecksOnTheHost, MixerSpeedPitchSyncAndFilterShapeTheRealSound)
{
    startBothPlaying();
    QSlider* crossfader = screen->mixer()->slider();
    auto* deckA = panel(QStringLiteral("A"));

    // The crossfader at each end gives the reference amplitude of each deck heard alone; every
    // later level is relative to these.
    crossfader->setValue(0);
    const auto aloneA = measure({kToneA, kToneB});
    crossfader->setValue(app::MixerStrip::kSteps);
    const auto aloneB = measure({kToneA, kToneB});
    ASSERT_GT(aloneA[0], 0.05) << "deck A is not heard";
    ASSERT_GT(aloneB[1], 0.05) << "deck B is not heard";

    struct Row {
        const char* name;
        std::function<void()> action;
        double frequencyA;
        // Level of deck A's tone and of B's 660 Hz against each deck alone; below -40 means
        // silent; none where A's tone is at 660 Hz too.
        double levelA;
        std::optional<double> levelB;
        QString speedText;
    };
    // The rows run in order on one live session, so each starts from the state the previous row
    // left. Speed 1.5 moves A's 440 Hz to 660 Hz, onto B's tone, so B is not checked there. Pitch
    // +12 doubles 440 to 880 Hz. SYNC sets A to 128/100 = 1.28×, giving 563.2 Hz. The crossfader
    // at 0.5 puts both decks at -3.01 dB, the 0.7071 amplitude of an equal-power fade.
    const Row rows[] = {
        {"crossfader 0", [&]() { crossfader->setValue(0); }, kToneA, 0.0, -99.0, QStringLiteral("1.00×")},
        {"crossfader 0.5", [&]() { crossfader->setValue(app::MixerStrip::kSteps / 2); }, kToneA, -3.01, -3.01,
         QStringLiteral("1.00×")},
        {"crossfader 1", [&]() { crossfader->setValue(app::MixerStrip::kSteps); }, kToneA, -99.0, 0.0,
         QStringLiteral("1.00×")},
        {"speed 1.5 on A",
         [&]() {
             crossfader->setValue(0);
             setSlider(deckA->speedSlider(), 2.0 / 3.0);
         },
         660.0, 0.0, std::nullopt, QStringLiteral("1.50×")},
        {"pitch +12 on A",
         [&]() {
             doubleClick(deckA->speedSlider()->slider());
             setSlider(deckA->pitchSlider(), 1.0);
         },
         880.0, 0.0, -99.0, QStringLiteral("1.00×")},
        {"SYNC of A at 100 BPM to B at 128",
         [&]() {
             doubleClick(deckA->pitchSlider()->slider());
             click(deckA->syncButton());
         },
         kToneA * 1.28, 0.0, -99.0, QStringLiteral("1.28×")},
        {"filter 0 on A",
         [&]() {
             doubleClick(deckA->speedSlider()->slider());
             setSlider(deckA->filterSlider(), 0.0);
         },
         kToneA, -12.9, -99.0, QStringLiteral("1.00×")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.action();
        // The amplitudes come back in the order of the frequencies asked for.
        const auto levels = measure({row.frequencyA, kToneB});
        EXPECT_EQ(deckA->speedSlider()->valueLabel(), row.speedText);
        const double levelA = decibels(levels[0] / aloneA[0]);
        const double levelB = decibels(levels[1] / aloneB[1]);
        // The levels are printed on every run so a drift can be seen before it fails the 0.5 dB
        // tolerance.
        std::printf("%-34s A %.1f Hz %+6.2f dB   B 660 Hz %+6.2f dB\n", row.name, row.frequencyA, levelA, levelB);
        // -99 in a row means "silent", so it is checked as below -40 dB and not as a target.
        if (row.levelA < -40) {
            EXPECT_LT(levelA, -40.0);
        } else {
            EXPECT_NEAR(levelA, row.levelA, 0.5);
        }
        if (row.levelB && *row.levelB < -40) {
            EXPECT_LT(levelB, -40.0);
        } else if (row.levelB) {
            EXPECT_NEAR(levelB, *row.levelB, 0.5);
        }
    }
    // The last row left the filter fully down and the speed reset by double-click.
    EXPECT_EQ(deckA->filterSlider()->valueLabel(), QStringLiteral("LP 100%"));
    EXPECT_NEAR(vm().state().deckA.speed, 1.0, 1e-9);
}

TEST_F(DjDecksOnTheHost, RestartAndTenSecondJumpsMoveThePositionShown)
{
    startBothPlaying();
    auto* deckA = panel(QStringLiteral("A"));
    // Waiting past 1 s makes the start time a real playback position.
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.positionSec > 1.0; }, 4000));
    const int before = shownSeconds(deckA->elapsedLabel());
    click(deckA->transport()->forward10Button());
    ASSERT_TRUE(waitUntil([&]() { return shownSeconds(deckA->elapsedLabel()) >= before + 10; }));
    // The upper bound allows about two seconds of play while waiting for the label.
    EXPECT_LE(shownSeconds(deckA->elapsedLabel()), before + 12);
    pumpEvents(600);
    // The 600 ms pause shows that the host keeps the new place instead of snapping back to the old
    // one.
    const int afterForward = shownSeconds(deckA->elapsedLabel());
    EXPECT_GE(afterForward, before + 10) << "the host plays on from the new place";
    click(deckA->transport()->back10Button());
    // It must land at least 9 s back, which allows a second of playback.
    ASSERT_TRUE(waitUntil([&]() { return shownSeconds(deckA->elapsedLabel()) <= afterForward - 9; }));
    click(deckA->transport()->restartButton());
    ASSERT_TRUE(waitUntil([&]() { return shownSeconds(deckA->elapsedLabel()) <= 1; }));
    pumpEvents(600);
    EXPECT_LE(shownSeconds(deckA->elapsedLabel()), 2);
    // The restart check runs on a tone longer than 59 s, so the -m:ss remaining text stays
    // non-zero.
    EXPECT_GT(vm().state().deckA.durationSec, 59.0);
    EXPECT_TRUE(deckA->remainingLabel()->text().startsWith(QLatin1Char('-'))) << deckA->remainingLabel()->text().toStdString();
}

TEST_F(DjDecksOnTheHost, ADeckThatPlaysOutShowsPausedAndThePollStops)
{
    const QString shortTone = home.filePath(QStringLiteral("three seconds.wav"));
    // A 3 s tone at kToneB gives a deck that ends quickly.
    ASSERT_TRUE(writeToneWav(shortTone, 3.0, kToneB));
    start();
    loadFile(QStringLiteral("B"), shortTone);
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckB.track.has_value(); }, 5000));
    // Loading a file by path titles it with the file name minus its extension, and its id starts
    // with "deck-B-".
    EXPECT_EQ(panel(QStringLiteral("B"))->titleLabel()->fullText(), QStringLiteral("three seconds"));
    ASSERT_TRUE(vm().state().deckB.track->id.startsWith(QStringLiteral("deck-B-")));
    click(panel(QStringLiteral("B"))->transport()->playButton());
    ASSERT_TRUE(waitUntil([&]() { return vm().state().deckB.isPlaying; }));
    QElapsedTimer sincePlay;
    sincePlay.start();
    auto* jog = panel(QStringLiteral("B"))->jogWheel();
    EXPECT_TRUE(jog->isSpinning());
    ASSERT_TRUE(waitUntil([&]() { return !vm().state().deckB.isPlaying; }, 6000));
    const qint64 pausedAfter = sincePlay.elapsed();
    std::printf("played out 3 s, shown paused after %lld ms\n", static_cast<long long>(pausedAfter));
    // The paused state must show within 750 ms of the tone's end.
    EXPECT_LT(pausedAfter, 3000 + 750);
    EXPECT_FALSE(jog->isSpinning());
    EXPECT_FALSE(panel(QStringLiteral("B"))->transport()->playButton()->isShowingPause());
    EXPECT_NEAR(vm().state().deckB.positionSec, 3.0, 0.02);
    EXPECT_EQ(panel(QStringLiteral("B"))->remainingLabel()->text(), QStringLiteral("-0:00"));
    // The poll is counted only 2 s after the stop, then again one second later; an unchanged count
    // means polling ended.
    pumpEvents(2000);
    const std::size_t polls = callCount("deckGetState");
    pumpEvents(1000);
    EXPECT_EQ(callCount("deckGetState"), polls) << "the poll still runs 2 s after the deck stopped";
}

TEST_F(DjDecksOnTheHost, AFileThatIsNotAudioLeavesTheDeckPlayable)
{
    start();
    // A good track is loaded first so there is something for the failed load to leave in place.
    queue({track(QStringLiteral("tone-a"), QStringLiteral("Tone A 440"), toneA, 0.0)});
    loadFromQueue(QStringLiteral("A"), 0);
    // The .mp3 name is deliberate: the extension alone must not make text pass as audio.
    const QString notAudio = home.filePath(QStringLiteral("x.mp3"));
    {
        QFile file(notAudio);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("This is a text file, not a song.\n");
    }
    loadFile(QStringLiteral("A"), notAudio);
    app::SnackBar* bar = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (bar = screen->window()->findChild<app::SnackBar*>()) != nullptr; }, 5000));
    EXPECT_EQ(bar->text(), QStringLiteral("Could not load \"x.mp3\": not a playable audio file."));
    EXPECT_EQ(panel(QStringLiteral("A"))->titleLabel()->fullText(), QStringLiteral("Tone A 440"));
    click(panel(QStringLiteral("A"))->transport()->playButton());
    // With the crossfader at 0, only deck A is heard, so the 0.2 amplitude comes from the kept
    // track.
    screen->mixer()->slider()->setValue(0);
    const auto levels = measure({kToneA});
    EXPECT_GT(levels[0], 0.2);
}

}  // namespace
}  // namespace vlm::test
