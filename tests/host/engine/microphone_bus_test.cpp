#include "audio/engine/audio_engine.h"
#include "audio/pcm_ring.h"
#include "engine_fixture.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

namespace vlm {
namespace {

constexpr double kMusicPeak = 0.2;

struct Setting {
    const char* name;
    unsigned int source;
    double playlistVolume;
    bool muted;
    bool sidechain;
    double sidechainAmount;
    double micGain;
    double micBoost;
    // Expected amplitudes: the music in absolute terms, the voice relative to the first row.
    double music;
    double voice;
};

double medianAmplitude(const std::int16_t* samples, std::size_t count, double frequency)
{
    std::vector<double> pieces;
    for (std::size_t start = 0; start + 9600 <= count; start += 9600)
        pieces.push_back(test::toneAmplitude(samples + start, 9600, 2, 0, frequency));
    std::nth_element(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(pieces.size() / 2), pieces.end());
    return pieces[pieces.size() / 2];
}

double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// Both null devices run: the render device at 10 ms blocks, the microphone looping a 1 kHz
// tone; a tap copies the program bus into a ring that the test reads.
TEST(MicrophoneBus, SourcesVolumeMuteBoostAndSidechainShapeTheProgramBus)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string voice = folder.filePath(QStringLiteral("voice.wav")).toStdString();
    const std::string music = folder.filePath(QStringLiteral("music.wav")).toStdString();
    test::writeWav(voice, test::sineMono(48000, 1000.0, 0.2), 1);
    test::writeWav(music, test::sineStereo(48000, 440.0, kMusicPeak), 2);
    const test::ScopedEnvironment audio("VELMORANT_AUDIO", "null");
    const test::ScopedEnvironment microphone("VELMORANT_NULL_MIC", voice);
    const test::ScopedEnvironment noOutputFile("VELMORANT_NULL_OUT", std::nullopt);

    AudioEngine engine;
    std::atomic<double> micLevel{0.0};
    engine.onMicVu = [&micLevel](double level) { micLevel.store(level); };
    auto ring = std::make_unique<PcmRing>();
    ASSERT_TRUE(engine.startRenderDevice());
    ASSERT_TRUE(engine.micEnable(true));
    ASSERT_TRUE(engine.padLoad(0, music));
    engine.padSetLooping(0, true);
    engine.padTrigger(0);
    const int tap = engine.addPcmTap([&ring](const std::int16_t* samples, std::uint32_t frames, std::uint32_t,
                                             std::uint32_t channels) { ring->push(samples, std::size_t{frames} * channels); });

    const Setting settings[] = {
        {"mixed", 0, 1.0, false, false, 0.0, 1.0, 1.0, kMusicPeak, 1.0},
        {"mic", 1, 1.0, false, false, 0.0, 1.0, 1.0, 0.0, 1.0},
        {"playlist", 2, 1.0, false, false, 0.0, 1.0, 1.0, kMusicPeak, 0.0},
        {"playlist volume 0.5", 0, 0.5, false, false, 0.0, 1.0, 1.0, kMusicPeak / 2, 1.0},
        {"muted", 0, 1.0, true, false, 0.0, 1.0, 1.0, kMusicPeak, 0.0},
        {"gain 2", 0, 1.0, false, false, 0.0, 2.0, 1.0, kMusicPeak, 2.0},
        {"boost 0.5 stays 1", 0, 1.0, false, false, 0.0, 1.0, 0.5, kMusicPeak, 1.0},
        {"sidechain 1, clamped voice", 2, 1.0, false, true, 1.0, 4.0, 8.0, 0.0, 0.0},
        {"sidechain 0.5, clamped voice", 2, 1.0, false, true, 0.5, 4.0, 8.0, kMusicPeak / 2, 0.0},
    };
    double voiceReference = 0.0;
    std::vector<std::int16_t> samples(96000);
    for (const Setting& setting : settings) {
        engine.setProgramSource(setting.source);
        engine.setPlaylistVolume(setting.playlistVolume);
        engine.setMicMuted(setting.muted);
        engine.setSidechain(setting.sidechain, setting.sidechainAmount);
        engine.setMicGain(setting.micGain);
        engine.setMicBoost(setting.micBoost);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        while (ring->pop(samples.data(), samples.size()) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(550));
        const std::size_t count = ring->pop(samples.data(), samples.size());
        ASSERT_GE(count, 3u * 9600) << setting.name;
        // Medians over 100 ms pieces keep the figures steady on a loaded machine.
        const double musicLevel = medianAmplitude(samples.data(), count, 440.0);
        const double voiceLevel = medianAmplitude(samples.data(), count, 1000.0);
        if (voiceReference == 0.0) {
            voiceReference = voiceLevel;
            // The voice chain lifts 1 kHz only slightly.
            EXPECT_NEAR(decibels(voiceLevel / 0.2), 0.0, 1.5);
        }
        if (setting.music > 0.0)
            EXPECT_NEAR(decibels(musicLevel / setting.music), 0.0, 1.0) << setting.name;
        else
            EXPECT_LT(musicLevel, 0.002) << setting.name;
        if (setting.voice > 0.0)
            EXPECT_NEAR(decibels(voiceLevel / (voiceReference * setting.voice)), 0.0, 1.0) << setting.name;
        else
            EXPECT_LT(voiceLevel, 0.002) << setting.name;
        // Muted or not, the microphone's level keeps moving.
        EXPECT_GT(micLevel.load(), 0.1) << setting.name;
    }
    engine.removePcmTap(tap);
    EXPECT_TRUE(engine.micEnable(false));
    EXPECT_EQ(micLevel.load(), 0.0);
}

std::size_t threadCount()
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                  std::filesystem::directory_iterator()));
}

// The null devices, with the null microphone looping a 1 kHz voice and no output file.
struct NullVoice {
    static std::string written(const QTemporaryDir& folder)
    {
        const std::string path = folder.filePath(QStringLiteral("voice.wav")).toStdString();
        if (folder.isValid())
            test::writeWav(path, test::sineMono(48000, 1000.0, 0.2), 1);
        return path;
    }

    const QTemporaryDir folder;
    const std::string path = written(folder);
    const bool isWritten = folder.isValid() && std::filesystem::exists(path);
    const test::ScopedEnvironment audio{"VELMORANT_AUDIO", "null"};
    const test::ScopedEnvironment microphone{"VELMORANT_NULL_MIC", path};
    const test::ScopedEnvironment noOutputFile{"VELMORANT_NULL_OUT", std::nullopt};
};

// With the output on the null device, the null microphone is read in the render block itself,
// with no thread of its own: the voice starts whole in one block and stays in every block
// until it is turned off. Turned on and off three times, the program bus holds three unbroken
// runs. Its level comes right after the output's, from the same block, so that one wake of the
// UI thread carries both.
TEST(MicrophoneBus, TheNullMicrophoneFillsEveryBlockWhileItIsOn)
{
    const NullVoice voice;
    ASSERT_TRUE(voice.isWritten);

    // Each level report with the number of the block it came from, counted by the tap.
    std::mutex mutex;
    std::vector<std::pair<int, char>> levels;
    std::atomic<int> blocks{0};
    auto note = [&](char kind) {
        const std::lock_guard lock(mutex);
        levels.emplace_back(blocks.load(), kind);
    };
    AudioEngine engine;
    engine.onVu = [&note](double, double) { note('o'); };
    engine.onMicVu = [&note](double level) { note(level > 0.0 ? 'm' : '0'); };
    ASSERT_TRUE(engine.startRenderDevice());
    engine.setProgramSource(1);
    auto ring = std::make_unique<PcmRing>();
    const int tap = engine.addPcmTap([&ring, &blocks](const std::int16_t* samples, std::uint32_t frames, std::uint32_t,
                                                      std::uint32_t channels) {
        ring->push(samples, std::size_t{frames} * channels);
        ++blocks;
    });
    const std::size_t threads = threadCount();
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(engine.micEnable(true));
        EXPECT_EQ(threadCount(), threads);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(engine.micEnable(false));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    engine.removePcmTap(tap);
    {
        const std::lock_guard lock(mutex);
        int microphoneLevels = 0;
        int zeros = 0;
        for (std::size_t at = 0; at < levels.size(); ++at) {
            if (levels[at].second == '0')
                ++zeros;
            if (levels[at].second != 'm')
                continue;
            ++microphoneLevels;
            ASSERT_GT(at, 0u);
            EXPECT_EQ(levels[at - 1], std::make_pair(levels[at].first, 'o')) << "a level of its own at " << at;
        }
        EXPECT_GE(microphoneLevels, 3 * 2);
        // Each turning off gives one zero.
        EXPECT_EQ(zeros, 3);
    }
    std::vector<std::int16_t> samples(10 * 96000);
    const std::size_t count = ring->pop(samples.data(), samples.size());

    constexpr std::size_t kBlockSamples = 480 * 2;
    std::vector<int> runs;
    std::vector<double> voiced;
    bool wasVoiced = false;
    for (std::size_t start = 0; start + kBlockSamples <= count; start += kBlockSamples) {
        const double level = test::toneAmplitude(samples.data() + start, 480, 2, 0, 1000.0);
        const bool isVoiced = level > 0.02;
        if (isVoiced) {
            voiced.push_back(level);
            if (!wasVoiced)
                runs.push_back(0);
            ++runs.back();
        } else {
            EXPECT_LT(level, 0.002) << "a block with part of the voice at " << start / 2;
        }
        wasVoiced = isVoiced;
    }
    ASSERT_EQ(runs.size(), 3u) << "the voice broke off while the microphone was on";
    for (const int blocks : runs)
        EXPECT_GE(blocks, 25);
    std::sort(voiced.begin(), voiced.end());
    const double median = voiced[voiced.size() / 2];
    EXPECT_NEAR(decibels(voiced.front() / median), 0.0, 1.0);
    EXPECT_NEAR(decibels(voiced.back() / median), 0.0, 1.0);
}

// An engine whose owner renders the blocks itself, without a render device and faster than the
// clock (as the render bench does), reads the null microphone in each of those blocks: every
// block of the program bus holds the voice at its full level, and the device output none of it.
TEST(MicrophoneBus, AnEngineRenderedByItsOwnerHearsTheNullMicrophoneInEveryBlock)
{
    const NullVoice voice;
    ASSERT_TRUE(voice.isWritten);

    AudioEngine engine;
    engine.setProgramSource(1);
    std::vector<std::int16_t> program(960);
    const int tap = engine.addPcmTap([&program](const std::int16_t* samples, std::uint32_t frames, std::uint32_t,
                                                std::uint32_t channels) {
        std::copy_n(samples, std::size_t{frames} * channels, program.begin());
    });
    ASSERT_TRUE(engine.micEnable(true));
    std::vector<std::int16_t> output(960);
    std::vector<double> levels;
    for (int block = 0; block < 200; ++block) {
        std::fill(program.begin(), program.end(), std::int16_t{0});
        engine.renderBlock(output.data(), 480);
        EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](std::int16_t sample) { return sample == 0; }))
            << "the microphone in the device output in block " << block;
        levels.push_back(test::toneAmplitude(program.data(), 480, 2, 0, 1000.0));
    }
    EXPECT_TRUE(engine.micEnable(false));
    engine.removePcmTap(tap);
    const double quietest = *std::min_element(levels.begin(), levels.end());
    const double loudest = *std::max_element(levels.begin(), levels.end());
    EXPECT_GT(quietest, 0.02) << "a block without the voice";
    EXPECT_NEAR(decibels(quietest / loudest), 0.0, 1.0);
}

}  // namespace
}  // namespace vlm
