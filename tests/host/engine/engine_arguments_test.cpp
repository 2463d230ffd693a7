/*
 * Checks that each engine setter ignores a non-finite, huge or out-of-range argument, and an
 * out-of-range deck or pad index, rather than applying it in some other form. A reference Rig
 * renders 60 blocks untouched. For each bad call, a fresh Rig renders 20 blocks, takes the call
 * and renders 40 more, and both the device output and the tap's program bus must match the
 * reference sample for sample. This relies on rendering being deterministic for identical setup.
 */
#include "audio/engine/audio_engine.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vlm {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Finite, but far beyond any setting's range.
constexpr double kHuge = 1.0e300;

// Main player with every effect, a deck with speed, pitch and filter, a pad and a tap.
struct Rig {
    // Sets every effect away from neutral and starts the main player, a deck and a pad, so a bad
    // value reaching any stage would change what is heard.
    explicit Rig(const std::string& folder)
    {
        // Each Rig writes the same file name again; writeWav replaces it whole.
        const std::string tone = folder + "/tone.wav";
        test::writeWav(tone, test::sineStereo(48000, 440.0, 0.3), 2);
        EXPECT_TRUE(engine.loadTrack(tone));
        EXPECT_TRUE(engine.deckLoad(0, tone));
        EXPECT_TRUE(engine.padLoad(5, tone));
        engine.setEqBass(0.5);
        engine.setReverbMix(0.3);
        engine.setDelayTime(120.0);
        engine.setDelayFeedback(0.4);
        engine.setDelayMix(0.3);
        engine.deckSetSpeed(0, 1.3);
        engine.deckSetPitch(0, 2.0);
        engine.deckSetFilter(0, 0.3);
        engine.setCrossfader(0.4);
        engine.padSetVolume(5, 0.5);
        engine.setPlaylistVolume(0.8);
        engine.setSidechain(true, 0.5);
        // Appends every tap block to bus, taking two samples per frame.
        engine.addPcmTap([this](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t) {
            bus.insert(bus.end(), samples, samples + std::size_t{frames} * 2);
        });
        engine.play();
        engine.deckPlay(0);
        engine.padTrigger(5);
    }

    void render(int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            // 960 samples hold one 480-frame stereo block.
            std::vector<std::int16_t> block(960);
            engine.renderBlock(block.data(), 480);
            device.insert(device.end(), block.begin(), block.end());
        }
    }

    AudioEngine engine;
    std::vector<std::int16_t> device;
    std::vector<std::int16_t> bus;
};

TEST(EngineArguments, NonFiniteAndOutOfRangeValuesLeaveTheSoundUnchanged)
{
    using Call = std::function<void(AudioEngine&)>;
    // The entries cover NaN, both infinities, 1e300 and volume 2, plus indices such as deck 2, 7
    // and -1 and pads 16, -1 and 99.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"volume NaN", [](AudioEngine& e) { e.setVolume(kNan); }},
        {"volume inf", [](AudioEngine& e) { e.setVolume(kInfinity); }},
        {"volume huge", [](AudioEngine& e) { e.setVolume(kHuge); }},
        {"volume 2", [](AudioEngine& e) { e.setVolume(2.0); }},
        {"seek inf", [](AudioEngine& e) { e.seek(kInfinity); }},
        {"seek NaN", [](AudioEngine& e) { e.seek(kNan); }},
        {"eq bass NaN", [](AudioEngine& e) { e.setEqBass(kNan); }},
        {"eq mid -inf", [](AudioEngine& e) { e.setEqMid(-kInfinity); }},
        {"eq treble NaN", [](AudioEngine& e) { e.setEqTreble(kNan); }},
        {"reverb NaN", [](AudioEngine& e) { e.setReverbMix(kNan); }},
        {"delay time inf", [](AudioEngine& e) { e.setDelayTime(kInfinity); }},
        {"delay feedback NaN", [](AudioEngine& e) { e.setDelayFeedback(kNan); }},
        {"delay mix -inf", [](AudioEngine& e) { e.setDelayMix(-kInfinity); }},
        {"deck speed NaN", [](AudioEngine& e) { e.deckSetSpeed(0, kNan); }},
        {"deck pitch inf", [](AudioEngine& e) { e.deckSetPitch(0, kInfinity); }},
        {"deck filter NaN", [](AudioEngine& e) { e.deckSetFilter(0, kNan); }},
        {"deck seek NaN", [](AudioEngine& e) { e.deckSeek(0, kNan); }},
        {"crossfader NaN", [](AudioEngine& e) { e.setCrossfader(kNan); }},
        {"pad volume inf", [](AudioEngine& e) { e.padSetVolume(5, -kInfinity); }},
        {"playlist volume NaN", [](AudioEngine& e) { e.setPlaylistVolume(kNan); }},
        {"sidechain amount NaN", [](AudioEngine& e) { e.setSidechain(true, kNan); }},
        {"mic gain NaN", [](AudioEngine& e) { e.setMicGain(kNan); }},
        {"mic boost huge", [](AudioEngine& e) { e.setMicBoost(-kHuge); }},
        {"deck 2", [](AudioEngine& e) { e.deckSetSpeed(2, 3.0); e.deckPause(-1); e.deckSeek(7, 0.0); }},
        {"pad 16", [](AudioEngine& e) { e.padStop(16); e.padSetVolume(-1, 0.0); e.padTrigger(99); }},
    };
    const QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::string folder = temporary.path().toStdString();
    Rig reference(folder);
    reference.render(60);
    // The call comes after 20 blocks, so it lands while every source is already sounding.
    for (const auto& [name, call] : calls) {
        Rig rig(folder);
        rig.render(20);
        call(rig.engine);
        rig.render(40);
        EXPECT_EQ(rig.device, reference.device) << name;
        EXPECT_EQ(rig.bus, reference.bus) << name;
    }
}

}  // namespace
}  // namespace vlm
