/*
 * Pins down, sample for sample, how decoded audio is brought to the engine's 48 kHz format: the
 * 32767/32768 scaling, duplicating and averaging channels, rounding frame counts and linear
 * interpolation between source frames. Some tests go all the way from a WAV built by sox through
 * loadPcmClip. Others hand a DecodedAudio straight to convertDecodedAudio and compare the output
 * vector it fills. scaled() is the reference for the scaling the expectations use.
 */
#include "audio/decoding/engine_format_conversion.h"
#include "audio/decoding/pcm_clip_loader.h"
#include "fixture_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlm {
namespace {

using test::FixtureFolder;

QByteArray bytesOf(const std::vector<std::int16_t>& samples)
{
    // Copies the samples' bytes in host byte order, two bytes per sample; makeWav tells sox to
    // read them as little-endian.
    return QByteArray(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size() * 2));
}

// Writes raw little-endian samples and wraps them in a WAV with sox.
bool makeWav(FixtureFolder& folder, const QString& name, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    return folder.writeBytes(name + ".raw", bytesOf(samples))
        && folder.run("sox", {"-t", "raw", "-e", "signed", "-b", "16", "-L", "-r", QString::number(rate), "-c",
                              QString::number(channels), name + ".raw", name + ".wav"});
}

// Scaling on the conversion path, exactly: s x 32767 / 32768 truncated toward zero.
std::int16_t scaled(int sample)
{
    // Integer division truncates toward zero: -32768 gives -32767, 32767 gives 32766, and 1 or -1
    // give 0.
    return static_cast<std::int16_t>(sample * 32767 / 32768);
}

TEST(EngineFormatConversion, MonoAt48kIsScaledAndDuplicated)
{
    FixtureFolder folder;
    const std::vector<std::int16_t> source = {-32768, 32767, 0, 1, -1, 16384, -16385, 12345};
    ASSERT_TRUE(makeWav(folder, "mono", 48000, 1, source)) << folder.lastError().toStdString();
    const auto clip = loadPcmClip(folder.path("mono.wav"));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frames, static_cast<std::int64_t>(source.size()));
    // Frame 0 comes from -32768 and frame 1 from 32767, and index 2 is frame 1's left channel, so
    // these two checks pin both ends of scaled() directly.
    EXPECT_EQ(clip->samples[0], -32767);
    EXPECT_EQ(clip->samples[2], 32766);
    for (std::size_t frame = 0; frame < source.size(); ++frame) {
        SCOPED_TRACE(source[frame]);
        EXPECT_EQ(clip->samples[frame * 2], scaled(source[frame]));
        EXPECT_EQ(clip->samples[frame * 2 + 1], scaled(source[frame]));
    }
}

TEST(EngineFormatConversion, FrameCountsRoundToTheNearest48kFrame)
{
    FixtureFolder folder;
    // Each expected count is frames x 48000 / rate rounded to the nearest integer. For example, 6
    // frames at 44100 give 6.53, so 7; 7 at 22050 give 15.24, so 15; 3 at 96000 give exactly 1.5,
    // which becomes 2.
    const struct {
        int rate;
        std::size_t frames;
        std::int64_t expected;
    } cases[] = {
        {44100, 1, 1}, {44100, 3, 3}, {44100, 6, 7}, {44100, 44100, 48000}, {22050, 7, 15}, {96000, 3, 2}, {8000, 1000, 6000},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.frames << " frames at " << row.rate);
        // Left samples climb from 1000 and right ones fall from -1000 with the index, so each
        // sample differs from the others and a swapped channel or frame would show.
        std::vector<std::int16_t> source(row.frames * 2);
        for (std::size_t index = 0; index < source.size(); ++index)
            source[index] = static_cast<std::int16_t>(index % 2 == 0 ? 1000 + index : -1000 - index);
        const QString name = QString("f%1_%2").arg(row.rate).arg(row.frames);
        ASSERT_TRUE(makeWav(folder, name, row.rate, 2, source)) << folder.lastError().toStdString();
        const auto clip = loadPcmClip(folder.path(name + ".wav"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frames, row.expected);
        ASSERT_EQ(clip->samples.size(), static_cast<std::size_t>(row.expected) * 2);
        // The first frame is the first source frame; the last output frames lean on the last
        // source frame and never past it.
        EXPECT_EQ(clip->samples[0], scaled(source[0]));
        EXPECT_EQ(clip->samples[1], scaled(source[1]));
        // The last-frame check applies only below 48 kHz, where the output has more frames than
        // the source and its tail rests on the last source frame.
        if (row.rate < 48000) {
            EXPECT_EQ(clip->samples[clip->samples.size() - 2], scaled(source[source.size() - 2]));
            EXPECT_EQ(clip->samples.back(), scaled(source.back()));
        }
    }
}

TEST(EngineFormatConversion, InterpolatesBetweenNeighbouringFrames)
{
    // 24 kHz to 48 kHz: every odd output frame lies halfway between two source frames.
    DecodedAudio decoded;
    decoded.sampleRate = 24000;
    decoded.channels = 2;
    // Three source frames at 24 kHz give six output frames. Frame 1 is halfway from 0 to 16384,
    // which is 0.25 of full scale, and 0.25 x 32767 = 8191.75 truncates to 8191. Frame 3 right
    // lies between -0.5 and -1.0, so -0.75 x 32767 = -24575.25 gives -24575. Frame 5 has no next
    // source frame and repeats frame 4.
    decoded.samples = {0, 0, 16384, -16384, 32767, -32768};
    std::vector<std::int16_t> output;
    ASSERT_TRUE(convertDecodedAudio(std::move(decoded), 2, output));
    const std::vector<std::int16_t> expected = {
        0, 0, 8191, -8191, 16383, -16383, 24574, -24575, 32766, -32767, 32766, -32767,
    };
    EXPECT_EQ(output, expected);
}

TEST(EngineFormatConversion, MonoOutputTakesTheTruncatedMean)
{
    // The expected values fit taking the integer mean first, truncated, and scaling after. For
    // example, 101 and 100 average to 100, which scales to 99, and -3 with 2 average to 0, not -1.
    const struct {
        std::int16_t left;
        std::int16_t right;
        std::int16_t expected;
    } cases[] = {
        {-3, 2, 0}, {32767, 32767, 32766}, {-32768, -32767, -32766}, {101, 100, 99}, {-101, -100, -99},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.left << ", " << row.right);
        DecodedAudio decoded;
        decoded.sampleRate = 48000;
        decoded.channels = 2;
        decoded.samples = {row.left, row.right};
        std::vector<std::int16_t> output;
        ASSERT_TRUE(convertDecodedAudio(std::move(decoded), 1, output));
        EXPECT_EQ(output, std::vector<std::int16_t>{row.expected});
    }
}

TEST(EngineFormatConversion, NothingToConvertFails)
{
    // Six channels with only two samples hold no whole frame, which fails just as an empty buffer
    // does.
    const struct {
        const char* description;
        std::vector<std::int16_t> samples;
        std::uint32_t channels;
        std::uint32_t outputChannels;
    } cases[] = {
        {"no samples", {}, 2, 2},
        {"no channels", {1, 2}, 0, 2},
        {"no output channels", {1, 2}, 2, 0},
        {"less than one frame", {1, 2}, 6, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.description);
        DecodedAudio decoded;
        decoded.sampleRate = 44100;
        decoded.channels = row.channels;
        decoded.samples = row.samples;
        // Starts non-empty, so the check below shows that failure clears the output instead of
        // leaving it alone.
        std::vector<std::int16_t> output = {7};
        EXPECT_FALSE(convertDecodedAudio(std::move(decoded), row.outputChannels, output));
        EXPECT_TRUE(output.empty());
    }
}

}  // namespace
}  // namespace vlm
