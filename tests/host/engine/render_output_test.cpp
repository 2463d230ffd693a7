#include "audio/engine/audio_engine.h"
#include "engine_fixture.h"
#include "support/every_source_scene.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {
namespace {

// FNV-1a over the samples' bytes.
class SampleHash {
public:
    void add(const std::int16_t* samples, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint16_t>(samples[i]);
            for (const std::uint16_t byte : {static_cast<std::uint16_t>(value & 0xFF), static_cast<std::uint16_t>(value >> 8)})
                _value = (_value ^ byte) * 0x100000001B3ULL;
        }
    }
    std::uint64_t value() const { return _value; }

private:
    std::uint64_t _value = 0xCBF29CE484222325ULL;
};

constexpr int kBlocks = 2400;

struct RenderedHashes {
    std::uint64_t device = 0;
    std::uint64_t programWithMicrophone = 0;
    std::uint64_t programWithoutMicrophone = 0;
    // Blocks with the microphone on whose program bus differs from the device output.
    int voicedBlocks = 0;
};

// Every source at once, loud enough that the soft clip's knee works in most blocks, with the
// null microphone and ducking, odd block lengths and changes between blocks; then the
// microphone off, where the program bus is the device output again.
RenderedHashes renderScene(const std::string& folder)
{
    const std::string track = folder + "/track.wav";
    const std::string deck = folder + "/deck.wav";
    const std::string pad = folder + "/pad.wav";
    const std::string voice = folder + "/voice.wav";
    test::writeWav(track, test::sineStereo(48000 * 7, 440.0, 0.6), 2);
    test::writeWav(deck, test::sineStereo(48000 * 12, 330.0, 0.45), 2);
    test::writeWav(pad, test::sineStereo(17760, 880.0, 0.3), 2);
    test::writeWav(voice, test::sineMono(48000, 210.0, 0.5), 1);
    const test::ScopedEnvironment audio{"VELMORANT_AUDIO", "null"};
    const test::ScopedEnvironment microphone{"VELMORANT_NULL_MIC", voice.c_str()};
    const test::ScopedEnvironment noOutputFile{"VELMORANT_NULL_OUT", std::nullopt};

    AudioEngine engine;
    test::playEverySource(engine, track, deck, pad);
    engine.setSidechain(true, 0.6);
    engine.setMicGain(1.5);
    std::vector<std::int16_t> program(960);
    engine.addPcmTap([&program](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t) {
        std::copy_n(samples, std::size_t{frames} * 2, program.begin());
    });
    RenderedHashes hashes;
    if (!engine.micEnable(true))
        return hashes;
    SampleHash device;
    SampleHash withMicrophone;
    SampleHash withoutMicrophone;
    std::vector<std::int16_t> output(960);
    for (int block = 0; block < kBlocks; ++block) {
        if (block % 700 == 0) {
            engine.play();
            engine.deckPlay(0);
            engine.deckPlay(1);
            for (int index = 0; index < 16; index += 3)
                engine.padTrigger(index);
        }
        if (block % 900 == 450)
            engine.setPlaylistVolume(block % 1800 == 450 ? 0.6 : 1.0);
        if (block % 1100 == 550)
            engine.setCrossfader(block % 2200 == 550 ? 0.2 : 0.5);
        if (block == kBlocks / 2)
            engine.micEnable(false);
        const std::uint32_t frames = block % 13 == 12 ? 479 : 480;
        engine.renderBlock(output.data(), frames);
        device.add(output.data(), std::size_t{frames} * 2);
        (block < kBlocks / 2 ? withMicrophone : withoutMicrophone).add(program.data(), std::size_t{frames} * 2);
        if (block < kBlocks / 2 && !std::equal(output.begin(), output.begin() + std::ptrdiff_t{frames} * 2, program.begin()))
            ++hashes.voicedBlocks;
    }
    hashes.device = device.value();
    hashes.programWithMicrophone = withMicrophone.value();
    hashes.programWithoutMicrophone = withoutMicrophone.value();
    return hashes;
}

// The device output and the program bus without the microphone keep the samples of the render
// that mixed and interpolated one frame at a time. The program bus with the microphone
// is held to the first render that read the null microphone in its own blocks (before that the
// microphone ran on a thread of its own, and no two runs matched).
TEST(RenderOutput, EverySourceAtOnceKeepsItsSamples)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const RenderedHashes hashes = renderScene(folder.path().toStdString());
    // The microphone is heard in the program bus in every block while it is on.
    EXPECT_EQ(kBlocks / 2, hashes.voicedBlocks);
    EXPECT_EQ(0xB8596A0028C79999ULL, hashes.device);
    EXPECT_EQ(0x0877229B0A333D99ULL, hashes.programWithoutMicrophone);
    EXPECT_EQ(0xBBC113C2F445D8B9ULL, hashes.programWithMicrophone);
}

}  // namespace
}  // namespace vlm
