#include "audio/engine/audio_engine.h"
#include "engine_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlm {
namespace {

constexpr std::uint32_t kIdleTestBlock = 480;
// 200 ms of silence come before the engine counts as idle.
constexpr int kQuietBlocks = 20;

bool isSilent(const std::vector<std::int16_t>& block)
{
    return std::all_of(block.begin(), block.end(), [](std::int16_t sample) { return sample == 0; });
}

class EngineIdleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_temporary.isValid()); }

    std::string file(const std::string& name, const std::vector<std::int16_t>& samples, int channels = 2)
    {
        const std::string path = _temporary.path().toStdString() + "/" + name;
        test::writeWav(path, samples, channels);
        return path;
    }

    // A silent file for the null microphone to loop.
    std::string quietMicrophone() { return file("quiet_microphone.wav", std::vector<std::int16_t>(4800, 0), 1); }

    std::vector<std::int16_t> render(AudioEngine& engine)
    {
        std::vector<std::int16_t> block(std::size_t{kIdleTestBlock} * 2, 0x5555);
        engine.renderBlock(block.data(), kIdleTestBlock);
        return block;
    }

    QTemporaryDir _temporary;
};

struct TailCase {
    const char* name;
    double reverb;
    double delayMs;
    double delayFeedback;
    double delayMix;
    double bass;
    double treble;
    bool rings;
};

// A 100 ms tone through each effect: the engine turns idle only after the effect's tail has
// died out, and from then on silence in gives exact silence out, so a pause there cuts nothing.
TEST_F(EngineIdleTest, IdleComesOnlyAfterEveryEffectTailHasDiedOutToExactSilence)
{
    const TailCase cases[] = {
        {"dry", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false},
        {"reverb", 0.7, 0.0, 0.0, 0.0, 0.0, 0.0, true},
        {"delay", 0.0, 250.0, 0.6, 0.5, 0.0, 0.0, true},
        {"eq", 0.0, 0.0, 0.0, 0.0, 1.0, -1.0, true},
        {"all three", 0.5, 120.0, 0.8, 0.7, -1.0, 1.0, true},
    };
    const std::string tone = file("tone.wav", test::sineStereo(4800, 440.0, 0.5));
    for (const TailCase& row : cases) {
        SCOPED_TRACE(row.name);
        AudioEngine engine;
        engine.setReverbMix(row.reverb);
        engine.setDelayTime(row.delayMs);
        engine.setDelayFeedback(row.delayFeedback);
        engine.setDelayMix(row.delayMix);
        engine.setEqBass(row.bass);
        engine.setEqTreble(row.treble);
        ASSERT_TRUE(engine.loadTrack(tone));
        engine.play();
        // The tone fills the first ten blocks.
        int lastSounding = -1;
        int idleAt = -1;
        for (int block = 0; block < 12000 && idleAt < 0; ++block) {
            if (!isSilent(render(engine)))
                lastSounding = block;
            if (engine.isRenderIdle())
                idleAt = block;
        }
        ASSERT_GE(idleAt, 0) << "still not idle after two minutes";
        EXPECT_EQ(lastSounding > 10, row.rings) << lastSounding;
        EXPECT_GE(idleAt, lastSounding + kQuietBlocks);
        for (int block = 0; block < 300; ++block) {
            ASSERT_TRUE(isSilent(render(engine))) << "block " << block << " after idle";
            ASSERT_TRUE(engine.isRenderIdle());
        }
    }
}

// One way of starting a sound and its way of stopping it.
struct SoundStart {
    const char* name;
    std::function<void(AudioEngine&)> start;
    std::function<void(AudioEngine&)> stop;
};

// Whatever can sound keeps the engine awake, even while it is silent; once it stops, idle
// follows the quiet blocks.
TEST_F(EngineIdleTest, AnythingThatCanSoundKeepsTheEngineAwake)
{
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    // A microphone that loops a file may sound, even though this one is silent.
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", quietMicrophone());
    const std::string silence = file("silence.wav", test::constantStereo(48000, 0, 0));
    int tap = 0;
    const SoundStart rows[] = {
        {"main player", [&](AudioEngine& e) { e.loadTrack(silence); e.play(); }, [](AudioEngine& e) { e.pause(); }},
        {"deck", [&](AudioEngine& e) { e.deckLoad(1, silence); e.deckPlay(1); }, [](AudioEngine& e) { e.deckPause(1); }},
        {"pad", [&](AudioEngine& e) { e.padLoad(5, silence); e.padTrigger(5); }, [](AudioEngine& e) { e.padStop(5); }},
        {"microphone", [](AudioEngine& e) { e.micEnable(true); }, [](AudioEngine& e) { e.micEnable(false); }},
        {"tap", [&](AudioEngine& e) { tap = e.addPcmTap([](const std::int16_t*, std::uint32_t, std::uint32_t, std::uint32_t) {}); },
         [&](AudioEngine& e) { e.removePcmTap(tap); }},
    };
    for (const SoundStart& row : rows) {
        SCOPED_TRACE(row.name);
        AudioEngine engine;
        row.start(engine);
        for (int block = 0; block < 3 * kQuietBlocks; ++block) {
            ASSERT_TRUE(isSilent(render(engine)));
            ASSERT_FALSE(engine.isRenderIdle()) << "block " << block;
        }
        row.stop(engine);
        int blocks = 0;
        while (!engine.isRenderIdle() && blocks < 10 * kQuietBlocks) {
            render(engine);
            ++blocks;
        }
        EXPECT_EQ(blocks, kQuietBlocks);
    }
}

TEST_F(EngineIdleTest, MetersReadZeroOnceIdleAndTheWakingBlockStartsWithTheSoundsFirstFrame)
{
    AudioEngine engine;
    std::vector<std::pair<double, double>> levels;
    engine.onVu = [&](double left, double right) { levels.emplace_back(left, right); };
    const std::string ramp = [&] {
        std::vector<std::int16_t> samples;
        for (int frame = 0; frame < 9600; ++frame) {
            samples.push_back(static_cast<std::int16_t>(8000 + frame));
            samples.push_back(static_cast<std::int16_t>(-8000 - frame));
        }
        return file("ramp.wav", samples);
    }();
    ASSERT_TRUE(engine.padLoad(0, ramp));
    engine.padTrigger(0);
    int blocks = 0;
    while (!engine.isRenderIdle() && blocks < 100) {
        render(engine);
        ++blocks;
    }
    ASSERT_FALSE(levels.empty());
    EXPECT_GT(std::max_element(levels.begin(), levels.end())->first, 0.3);
    // The level was still falling when idle came; it reads zero from then on.
    ASSERT_GE(levels.size(), 2u);
    EXPECT_GT(levels[levels.size() - 2].first, 0.0);
    EXPECT_EQ(levels.back(), std::make_pair(0.0, 0.0));

    // The trigger of an idle engine sounds from the clip's first frame in the next block.
    engine.padTrigger(0);
    const auto block = render(engine);
    EXPECT_FALSE(engine.isRenderIdle());
    EXPECT_NEAR(block[0], 8000, 1);
    EXPECT_NEAR(block[1], -8000, 1);
    EXPECT_NEAR(block[2 * 479], 8000 + 479, 1);
    const std::size_t reports = levels.size();
    for (int i = 0; i < 10; ++i)
        render(engine);
    ASSERT_GT(levels.size(), reports);
    EXPECT_GT(levels.back().first, 0.2);
}

// The null microphone without a file gives silence for ever: holding it (as the Main window's
// preview does) lets the engine sleep, while the same microphone looping a silent file keeps it
// awake. Either way its level reads zero.
TEST_F(EngineIdleTest, OnlyAMicrophoneThatMaySoundKeepsTheEngineAwake)
{
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    struct Row {
        const char* name;
        std::optional<std::string> file;
        bool staysAwake;
    };
    const Row rows[] = {
        {"no file", std::nullopt, false},
        {"a silent file", quietMicrophone(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", row.file);
        AudioEngine engine;
        std::vector<double> levels;
        engine.onMicVu = [&](double level) { levels.push_back(level); };
        ASSERT_TRUE(engine.micEnable(true));
        int blocks = 0;
        while (!engine.isRenderIdle() && blocks < 10 * kQuietBlocks) {
            ASSERT_TRUE(isSilent(render(engine)));
            ++blocks;
        }
        EXPECT_EQ(blocks, row.staysAwake ? 10 * kQuietBlocks : kQuietBlocks);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 0.0);
    }
}

// The real engine on the null device: asleep it renders nothing (no level reports come), and
// each way of starting a sound wakes it.
TEST_F(EngineIdleTest, NullDeviceSleepsWhileIdleAndEveryStartWakesIt)
{
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    const test::ScopedEnvironment noOutputFile("VELMORANT_NULL_OUT", std::nullopt);
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", quietMicrophone());
    const std::string tone = file("tone.wav", test::sineStereo(48000, 440.0, 0.5));
    int tap = 0;
    const SoundStart rows[] = {
        {"play", [](AudioEngine& e) { e.play(); }, [](AudioEngine& e) { e.pause(); }},
        {"deck", [](AudioEngine& e) { e.deckPlay(0); }, [](AudioEngine& e) { e.deckPause(0); }},
        {"pad", [](AudioEngine& e) { e.padTrigger(2); }, [](AudioEngine& e) { e.padStop(2); }},
        {"microphone", [](AudioEngine& e) { e.micEnable(true); }, [](AudioEngine& e) { e.micEnable(false); }},
        {"tap", [&](AudioEngine& e) { tap = e.addPcmTap([](const std::int16_t*, std::uint32_t, std::uint32_t, std::uint32_t) {}); },
         [&](AudioEngine& e) { e.removePcmTap(tap); }},
    };
    AudioEngine engine;
    std::atomic<int> reports{0};
    std::atomic<double> lastLevel{-1.0};
    engine.onVu = [&](double left, double) {
        lastLevel.store(left);
        reports.fetch_add(1);
    };
    ASSERT_TRUE(engine.loadTrack(tone));
    ASSERT_TRUE(engine.deckLoad(0, tone));
    ASSERT_TRUE(engine.padLoad(2, tone));
    ASSERT_TRUE(engine.startRenderDevice());
    ASSERT_EQ(engine.renderBackend(), AudioBackend::null);
    const auto waitForSleep = [&] {
        return test::waitUntil([&] {
            const int seen = reports.load();
            test::pumpEvents(250);
            return reports.load() == seen && lastLevel.load() == 0.0;
        }, 5000);
    };
    ASSERT_TRUE(waitForSleep());
    for (const SoundStart& row : rows) {
        SCOPED_TRACE(row.name);
        const int asleep = reports.load();
        row.start(engine);
        EXPECT_TRUE(test::waitUntil([&] { return reports.load() >= asleep + 3; }));
        row.stop(engine);
        EXPECT_TRUE(waitForSleep());
    }
}

}  // namespace
}  // namespace vlm
