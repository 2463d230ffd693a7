/*
 * Drives AudioEngine one block at a time through renderBlock and checks the interleaved 16-bit
 * stereo it writes, together with the callbacks it raises. The areas covered are track end and
 * restart, seeking, level and position reports, pads, decks, the crossfader, the program bus and
 * PCM taps. Each test writes small constant or ramp clips at 48 kHz into its own temporary folder,
 * loads them, and compares output samples with expectedSample, which mirrors the scaling from clip
 * sample to device sample. Callbacks are caught in local vectors, so the number of blocks rendered
 * before each check is what places an event.
 */
#include "audio/engine/audio_engine.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vlm {
namespace {

// 480 frames at the 48 kHz rate the fixture writes is 10 ms; the frame counts worked out in the
// tests below are multiples of it.
constexpr std::uint32_t kBlock = 480;

std::vector<std::int16_t> render(AudioEngine& engine, std::uint32_t frames = kBlock)
{
    // Filling with 0x5555 first means any sample the engine leaves unwritten reads as neither
    // silence nor a clip value; frames * 2 samples because output is interleaved stereo.
    std::vector<std::int16_t> output(std::size_t{frames} * 2, 0x5555);
    engine.renderBlock(output.data(), frames);
    return output;
}

// The device sample for a clip sample played at full volume through the neutral chain.
int expectedSample(std::int16_t clipSample, double gain = 1.0)
{
    // Scales to the unit range by 32768 and back by 32767, truncating toward zero: 8000 gives 8000
    // * 32767 / 32768 = 7999.76, so 7999, and -8000 gives -7999. Tests compare with a tolerance of
    // 1, or 2 where two sources are summed.
    return static_cast<int>(std::trunc(clipSample / 32768.0 * gain * 32767.0));
}

// Gives each test its own temporary folder for the clips it writes; QTemporaryDir removes it when
// the fixture is destroyed.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_temporary.isValid()); }

    std::string file(const std::string& name, const std::vector<std::int16_t>& samples, int channels = 2)
    {
        const std::string path = _folder + "/" + name;
        test::writeWav(path, samples, channels);
        return path;
    }

    QTemporaryDir _temporary;
    // Must stay declared after _temporary: members initialize in declaration order, so the path is
    // read only once the directory exists.
    std::string _folder = _temporary.path().toStdString();
};

TEST_F(EngineTest, TrackEndRaisesStateThenCompleteOnceFromTheBlockThatRunsPastIt)
{
    AudioEngine engine;
    std::vector<std::string> events;
    engine.onPlaybackState = [&](bool playing) { events.push_back(playing ? "playing" : "stopped"); };
    engine.onTrackComplete = [&] { events.push_back("complete"); };
    engine.onPosition = [&](double position, double duration) {
        events.push_back("position " + std::to_string(position) + " " + std::to_string(duration));
    };
    // 1000 frames last 1000 / 48000 s; loading and playing report position 0 with that duration,
    // then the playing state.
    ASSERT_TRUE(engine.loadTrack(file("track.wav", test::constantStereo(1000, 8000, -8000))));
    engine.play();
    EXPECT_EQ(events, (std::vector<std::string>{"position 0.000000 " + std::to_string(1000 / 48000.0), "playing"}));
    events.clear();

    // Blocks one and two cover frames 0..959, all inside the clip, so no event is raised.
    render(engine);
    render(engine);
    EXPECT_TRUE(events.empty());
    // The third block covers frames 960..1439 and runs past frame 999, so it raises stopped and
    // then complete, each once.
    const auto last = render(engine);
    EXPECT_EQ(events, (std::vector<std::string>{"stopped", "complete"}));
    // Frames 960..999 still sound; the rest of the block is silent.
    EXPECT_NEAR(last[2 * 39], expectedSample(8000), 1);
    EXPECT_NEAR(last[2 * 39 + 1], expectedSample(-8000), 1);
    EXPECT_EQ(last[2 * 40], 0);
    EXPECT_EQ(last[2 * 479 + 1], 0);

    // A play after the end starts the clip again from its first frame.
    events.clear();
    engine.play();
    // The restart raises only the playing state, with no position report.
    EXPECT_NEAR(render(engine)[0], expectedSample(8000), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"playing"}));

    // Events from the seek itself are cleared; from frame 0 the clip again needs three blocks to
    // run out.
    engine.seek(0.0);
    events.clear();
    EXPECT_NEAR(render(engine)[0], expectedSample(8000), 1);
    render(engine);
    render(engine);
    EXPECT_EQ(events, (std::vector<std::string>{"stopped", "complete"}));
}

TEST_F(EngineTest, SeekPastTheEndEndsThePlayingTrackInTheNextBlock)
{
    AudioEngine engine;
    int completions = 0;
    engine.onTrackComplete = [&] { ++completions; };
    ASSERT_TRUE(engine.loadTrack(file("track.wav", test::constantStereo(48000, 1000, 1000))));
    engine.play();
    render(engine);
    // 5 s is past the 1 s clip, so the next block is silent from its first frame and completion is
    // raised exactly once.
    engine.seek(5.0);
    EXPECT_EQ(render(engine)[0], 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(EngineTest, PlayAtTheEndStartsAgainFromTheFirstFrame)
{
    struct Case {
        const char* name;
        void (*reachEnd)(AudioEngine&);
    };
    // Each case leaves the engine at or past the clip's end in a different way; four blocks are
    // 1920 frames, well past the 1000-frame clip.
    const Case cases[] = {
        {"played to its end", [](AudioEngine& e) { e.play(); for (int i = 0; i < 4; ++i) render(e); }},
        {"paused, then sought to the end", [](AudioEngine& e) { e.seek(1000 / 48000.0); render(e); }},
        {"sought far past the end while playing", [](AudioEngine& e) { e.play(); render(e); e.seek(1e12); render(e); }},
        {"paused at the end", [](AudioEngine& e) { e.play(); for (int i = 0; i < 4; ++i) render(e); e.pause(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioEngine engine;
        int completions = 0;
        engine.onTrackComplete = [&] { ++completions; };
        ASSERT_TRUE(engine.loadTrack(file("track.wav", test::constantStereo(1000, 8000, -8000))));
        c.reachEnd(engine);
        // Cases differ in whether completion has already fired, so the count is taken here and
        // only the restart's own completion is checked.
        const int completionsBefore = completions;

        engine.play();
        const auto block = render(engine);
        EXPECT_NEAR(block[0], expectedSample(8000), 1);
        EXPECT_NEAR(block[1], expectedSample(-8000), 1);
        // The restarted clip plays to its end once more.
        render(engine);
        render(engine);
        EXPECT_EQ(completions, completionsBefore + 1);
    }
}

TEST_F(EngineTest, LevelsEvery4800FramesAndPositionsEvery6000RoundedUpToBlocks)
{
    AudioEngine engine;
    std::vector<int> vuBlocks;
    std::vector<std::pair<int, double>> positions;
    int block = 0;
    engine.onVu = [&](double, double) { vuBlocks.push_back(block); };
    engine.onPosition = [&](double position, double) { positions.emplace_back(block, position); };
    // 96000 frames is two seconds, so the track still plays through all 26 blocks (12480 frames).
    ASSERT_TRUE(engine.loadTrack(file("track.wav", test::constantStereo(96000, 6000, 6000))));
    // Drops any position reported while loading, so only reports made during rendering are
    // counted.
    positions.clear();
    engine.play();
    for (block = 1; block <= 26; ++block)
        render(engine);
    // Levels come every 4800 frames, exactly 10 blocks, so after blocks 10 and 20.
    EXPECT_EQ(vuBlocks, (std::vector<int>{10, 20}));
    // 6000 frames are reached in the 13th block of 480 frames (6240 frames).
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].first, 13);
    EXPECT_DOUBLE_EQ(positions[0].second, 6240 / 48000.0);
    // The second report falls in block 26, at 12480 frames.
    EXPECT_EQ(positions[1].first, 26);

    // No positions while nothing plays, but levels go on.
    engine.pause();
    positions.clear();
    for (block = 27; block <= 60; ++block)
        render(engine);
    EXPECT_TRUE(positions.empty());
    // Blocks 30, 40, 50 and 60 add four level reports to the two earlier ones.
    EXPECT_EQ(vuBlocks.size(), 6u);
}

TEST_F(EngineTest, LevelFollowsTheBlockPeakWithAttackAndRelease)
{
    AudioEngine engine;
    double left = -1.0;
    engine.onVu = [&](double level, double) { left = level; };
    ASSERT_TRUE(engine.loadTrack(file("track.wav", test::constantStereo(48000, 16384, 0))));
    engine.play();
    // 4800 frames in one block: one attack from 0 towards a peak of 0.5.
    render(engine, 4800);
    // Left peaks at 16384 / 32768 = 0.5; the attack moves 0.6 of the way from 0, giving 0.3.
    EXPECT_NEAR(left, 0.6 * (16384 / 32768.0), 1e-3);
    render(engine, 4800);
    // A second attack from 0.3 toward 0.5: 0.6 * 0.5 + 0.4 * 0.3 = 0.42.
    EXPECT_NEAR(left, 0.6 * 0.5 + 0.4 * 0.3, 1e-3);
    engine.pause();
    render(engine, 4800);
    // Paused, the peak is 0 and the release keeps 0.85 of the level: 0.85 * 0.42 = 0.357.
    EXPECT_NEAR(left, 0.85 * (0.6 * 0.5 + 0.4 * 0.3), 1e-3);
}

TEST_F(EngineTest, PadStatesAscendAsPadsStartAndEnd)
{
    AudioEngine engine;
    std::vector<std::vector<int>> reports;
    engine.onPadState = [&](const std::vector<int>& pads) { reports.push_back(pads); };
    ASSERT_TRUE(engine.padLoad(3, file("long.wav", test::constantStereo(1500, 1000, 1000))));
    ASSERT_TRUE(engine.padLoad(1, file("short.wav", test::constantStereo(600, 2000, 2000))));
    // Pad 16 is rejected, and so is a missing file, which leaves pad 2 empty.
    EXPECT_FALSE(engine.padLoad(16, file("other.wav", test::constantStereo(10, 1, 1))));
    EXPECT_FALSE(engine.padLoad(2, _folder + "/missing.wav"));

    render(engine);
    engine.padTrigger(2);  // empty pad: nothing
    render(engine);
    engine.padTrigger(3);
    engine.padTrigger(1);
    const auto both = render(engine);
    // Pads sum: 1000 + 2000 = 3000 in the first frame.
    EXPECT_NEAR(both[0], expectedSample(3000), 1);
    render(engine);  // pad 1 ends inside this block (frame 600)
    render(engine);
    render(engine);  // pad 3 ends (frame 1500)
    render(engine);
    // Reports come only when the sounding set changes, and they list pads in ascending order, 1
    // before 3, though pad 3 was triggered first; blocks where nothing starts or ends add none.
    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{}, {1, 3}, {3}, {}}));
}

TEST_F(EngineTest, LoopingPadWrapsWithoutGapAndRetriggerRestarts)
{
    AudioEngine engine;
    std::vector<std::int16_t> ramp;
    // 100 frames rising by 100 per frame on both sides, so each sample tells its clip frame.
    for (int i = 0; i < 100; ++i) {
        ramp.push_back(static_cast<std::int16_t>(100 * i));
        ramp.push_back(static_cast<std::int16_t>(100 * i));
    }
    ASSERT_TRUE(engine.padLoad(0, file("ramp.wav", ramp)));
    engine.padSetLooping(0, true);
    engine.padTrigger(0);
    const auto first = render(engine);
    // Frame 100 and frame 0 hold the same clip frame: the loop restarts at once.
    EXPECT_EQ(first[2 * 100], first[0]);
    // Frame 199 is clip frame 99, value 9900, after one full wrap.
    EXPECT_NEAR(first[2 * 199], expectedSample(9900), 1);
    for (int i = 0; i < 30; ++i)
        render(engine);
    // After 31 blocks, 14880 frames, the loop sits at clip frame 80; only a restart from frame 0
    // makes the next block equal the first sample for sample.
    engine.padTrigger(0);
    const auto restarted = render(engine);
    EXPECT_EQ(restarted, first);
    engine.padStop(0);
    EXPECT_EQ(render(engine)[0], 0);
}

TEST_F(EngineTest, CrossfaderGivesEqualPowerGains)
{
    struct Case {
        double position;
        double gainA;
        double gainB;
    };
    // Gains are equal-power: at 0.5 each side gets sqrt(0.5), so the squares sum to 1, and
    // positions below 0 or above 1 act like 0 and 1.
    const Case cases[] = {{0.0, 1.0, 0.0}, {0.5, std::sqrt(0.5), std::sqrt(0.5)}, {1.0, 0.0, 1.0},
                          {-3.0, 1.0, 0.0}, {9.0, 0.0, 1.0}};
    const std::string deckA = file("a.wav", test::constantStereo(4000, 8000, 8000));
    // Deck B is silent on the left, so the left sample isolates deck A's gain while the right
    // holds both decks.
    const std::string deckB = file("b.wav", test::constantStereo(4000, 0, 12000));
    for (const Case& c : cases) {
        AudioEngine engine;
        ASSERT_TRUE(engine.deckLoad(0, deckA));
        ASSERT_TRUE(engine.deckLoad(1, deckB));
        engine.setCrossfader(c.position);
        engine.deckPlay(0);
        engine.deckPlay(1);
        const auto output = render(engine);
        // Index 100 is frame 50 left and 101 its right; the tolerance of 2 covers two truncated
        // terms.
        EXPECT_NEAR(output[100], expectedSample(8000, c.gainA), 2) << c.position;
        EXPECT_NEAR(output[101], expectedSample(8000, c.gainA) + expectedSample(12000, c.gainB), 2) << c.position;
    }
}

TEST_F(EngineTest, DeckRateIsSpeedTimesTwoToThePitchOverTwelve)
{
    struct Case {
        double speed;
        double pitch;
        double rate;
    };
    // The last case expects 0.25 * 0.5, so speed 0.1 acts as 0.25 and pitch -40 as -12 semitones;
    // 4.0 with +12 shows that a rate of 8 is allowed.
    const Case cases[] = {{1.0, 0.0, 1.0}, {0.5, 12.0, 1.0}, {4.0, 12.0, 8.0}, {1.0, -12.0, 0.5},
                          {1.5, 7.0, 1.5 * std::pow(2.0, 7.0 / 12.0)}, {0.1, -40.0, 0.25 * 0.5}};
    // Left rises by 10 per frame, so the interpolated value tells the exact position.
    std::vector<std::int16_t> ramp;
    for (int i = 0; i < 3000; ++i) {
        ramp.push_back(static_cast<std::int16_t>(10 * i));
        ramp.push_back(0);
    }
    const std::string path = file("ramp.wav", ramp);
    for (const Case& c : cases) {
        AudioEngine engine;
        ASSERT_TRUE(engine.deckLoad(1, path));
        // Crossfader 1 gives deck 1 full gain.
        engine.setCrossfader(1.0);
        engine.deckSetSpeed(1, c.speed);
        engine.deckSetPitch(1, c.pitch);
        engine.deckPlay(1);
        const auto output = render(engine, 100);
        // After 100 frames the deck has moved 100 * rate clip frames, read back in seconds.
        EXPECT_NEAR(engine.deckGetState(1).position, 100 * c.rate / 48000.0, 1e-6) << c.speed << " " << c.pitch;
        // Frame 37 reads the clip at 37 * rate, which on the ramp is 370 * rate: at 1.5 *
        // 2^(7/12), about 2.247, that is about 831 before the 32767 / 32768 scaling.
        EXPECT_NEAR(output[2 * 37], expectedSample(0, 1.0) + 10.0 * 37 * c.rate * 32767.0 / 32768.0, 1.5)
            << c.speed << " " << c.pitch;
    }
}

TEST_F(EngineTest, DeckStopsOneFrameBeforeItsEndAndKeepsItsPosition)
{
    AudioEngine engine;
    ASSERT_TRUE(engine.deckLoad(0, file("a.wav", test::constantStereo(300, 8000, 8000))));
    ASSERT_TRUE(engine.deckLoad(1, file("one.wav", test::constantStereo(1, 8000, 8000))));
    engine.setCrossfader(0.0);
    engine.deckPlay(0);
    const auto output = render(engine);
    // Frame 298 still sounds, but frame 299, the clip's last, is already silent, and the position
    // stays at 299 frames.
    EXPECT_NEAR(output[2 * 298], expectedSample(8000), 1);
    EXPECT_EQ(output[2 * 299], 0);
    EXPECT_DOUBLE_EQ(engine.deckGetState(0).position, 299 / 48000.0);
    EXPECT_DOUBLE_EQ(engine.deckGetState(0).duration, 300 / 48000.0);
    EXPECT_DOUBLE_EQ(engine.deckGetState(1).duration, 1 / 48000.0);
    // Deck 2 has no clip and cannot load one, so its duration reads 0.
    EXPECT_DOUBLE_EQ(engine.deckGetState(2).duration, 0.0);
    EXPECT_FALSE(engine.deckLoad(2, _folder + "/a.wav"));
    // Seeking 1.5 s into a 300-frame clip lands on its end, 300 frames, not on the 299 where
    // playing stopped.
    engine.deckSeek(0, 1.5);
    render(engine);
    EXPECT_DOUBLE_EQ(engine.deckGetState(0).position, 300 / 48000.0);
}

TEST_F(EngineTest, DeckSeekLandsWithinTheClip)
{
    struct Case {
        double seconds;
        double expected;
    };
    const double duration = 4800 / 48000.0;
    // Seeks clamp to 0..duration; 1e308 and 4.6e18 s times 48000 far exceed a 64-bit frame count
    // and still land on the end.
    const Case cases[] = {
        {0.05, 0.05},       {-3.0, 0.0},      {duration, duration}, {duration + 1e-3, duration},
        {1e308, duration},  {4.6e18, duration}, {-1e308, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        AudioEngine engine;
        ASSERT_TRUE(engine.deckLoad(0, file("deck.wav", test::constantStereo(4800, 8000, 8000))));
        engine.deckSeek(0, c.seconds);
        render(engine);
        EXPECT_DOUBLE_EQ(engine.deckGetState(0).position, c.expected);
        // From the end it plays nothing and stays there; from anywhere else it moves on.
        engine.deckPlay(0);
        render(engine);
        EXPECT_LE(engine.deckGetState(0).position, duration);
    }
}

TEST_F(EngineTest, PlaylistVolumeAndSourceShapeOnlyTheProgramBus)
{
    struct Case {
        unsigned int source;
        double playlistVolume;
        double busGain;
    };
    // Without a microphone in use, only the music's share shows.
    const Case cases[] = {{0, 1.0, 1.0}, {0, 0.5, 0.5}, {2, 0.25, 0.25}, {1, 1.0, 0.0}, {7, 0.5, 0.5}};
    const std::string pad = file("pad.wav", test::constantStereo(48000, 8000, 8000));
    for (const Case& c : cases) {
        AudioEngine engine;
        std::vector<std::int16_t> bus;
        // The tap receives the program bus as 48 kHz stereo and keeps only the latest block.
        const int id = engine.addPcmTap([&](const std::int16_t* samples, std::uint32_t frames, std::uint32_t rate,
                                            std::uint32_t channels) {
            EXPECT_EQ(rate, 48000u);
            EXPECT_EQ(channels, 2u);
            bus.assign(samples, samples + std::size_t{frames} * channels);
        });
        // The first tap of a fresh engine gets id 1.
        EXPECT_EQ(id, 1);
        ASSERT_TRUE(engine.padLoad(0, pad));
        engine.setProgramSource(c.source);
        engine.setPlaylistVolume(c.playlistVolume);
        engine.padTrigger(0);
        const auto device = render(engine);
        ASSERT_EQ(bus.size(), 2u * kBlock);
        // The device output ignores source and playlist volume; only the bus is scaled, with
        // source 1 removing the music and 0, 2 and 7 scaling it by the playlist volume.
        EXPECT_NEAR(device[10], expectedSample(8000), 1);
        EXPECT_NEAR(bus[10], expectedSample(8000, c.busGain), 1) << c.source << " " << c.playlistVolume;
    }
}

TEST_F(EngineTest, TapsRunInOrderOfAdditionAndARemovedTapIsNotCalled)
{
    AudioEngine engine;
    std::vector<int> calls;
    std::vector<int> ids;
    for (int tap = 1; tap <= 3; ++tap)
        ids.push_back(engine.addPcmTap([&calls, tap](const std::int16_t*, std::uint32_t, std::uint32_t,
                                                     std::uint32_t) { calls.push_back(tap); }));
    // Ids count up from 1 in order of addition.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    render(engine);
    engine.removePcmTap(2);
    // Removing id 42, never issued, changes nothing.
    engine.removePcmTap(42);
    render(engine);
    // Id 2 is not reused, and the empty callback added here puts no entry in calls.
    EXPECT_EQ(engine.addPcmTap({}), 4);
    render(engine);
    // Three renders: all three taps, then 1 and 3 twice, each time in order of addition.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3, 1, 3}));
}

}  // namespace
}  // namespace vlm
