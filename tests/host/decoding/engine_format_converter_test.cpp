/*
 * Checks the streaming EngineFormatConverter, which takes source frames in pieces and writes 48
 * kHz output into a vector given at construction. Its output is compared with two references:
 * convertDecodedAudio applied to the whole buffer, and interpolatedByHand, which computes each
 * stereo output frame directly. Piece sizes as small as one frame show whether the state kept
 * between append calls leaves a seam. Every run is append calls followed by finish. The last tests
 * check that loadPcmClip, which converts while decoding, matches the whole-file
 * convertToEngineFormat, and that a set cancel flag makes it return no clip.
 */
#include "audio/decoding/engine_format_conversion.h"
#include "audio/decoding/engine_format_converter.h"
#include "audio/decoding/pcm_clip_loader.h"
#include "fixture_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace vlm {
namespace {

using test::FixtureFolder;

// A loud, uneven signal that reaches both ends of the 16-bit range, so that clamping,
// interpolation and the channel mapping all show in the result.
std::vector<std::int16_t> unevenSignal(std::uint64_t frames, std::uint32_t channels)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // An amplitude of 40000 overshoots the 16-bit range, so the clamp below puts samples at
        // both -32768 and 32767. The index x index modulo 7919 argument makes the phase jump
        // irregularly from sample to sample instead of tracing a smooth sine.
        const double value = 40000.0 * std::sin(0.0137 * static_cast<double>(index * index % 7919));
        samples[index] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
    return samples;
}

// The conversion of a whole buffer at once, as the existing decode tables check it.
std::vector<std::int16_t> wholeConversion(const std::vector<std::int16_t>& samples, std::uint32_t rate,
                                          std::uint32_t channels, std::uint32_t outputChannels)
{
    DecodedAudio decoded;
    decoded.sampleRate = rate;
    decoded.channels = channels;
    decoded.samples = samples;
    std::vector<std::int16_t> output;
    // EXPECT rather than ASSERT, because fatal assertions cannot be used in a function that
    // returns a value; a failed conversion hands back an empty vector, which then fails the
    // caller's comparison.
    EXPECT_TRUE(convertDecodedAudio(std::move(decoded), outputChannels, output));
    return output;
}

TEST(EngineFormatConverter, PiecesGiveTheSameSamplesAsTheWholeBuffer)
{
    // Rows cover upsampling and downsampling, mono widened to stereo, six channels folded to
    // stereo and stereo folded to mono; the last row has only three frames, sent one at a time.
    const struct {
        std::uint32_t rate;
        std::uint32_t channels;
        std::uint32_t outputChannels;
        std::uint64_t frames;
        std::vector<std::uint64_t> pieces;
    } cases[] = {
        {44100, 2, 2, 5000, {1152}},
        {44100, 2, 2, 5000, {1, 1, 2, 3, 1024}},
        {22050, 1, 2, 3001, {7}},
        {8000, 2, 2, 997, {1}},
        {96000, 2, 2, 4099, {1000, 1}},
        {192000, 2, 2, 4099, {3, 512}},
        {48000, 1, 2, 2000, {333}},
        {48000, 6, 2, 2000, {100}},
        {44100, 6, 2, 2222, {1, 999}},
        {44100, 2, 1, 1500, {64}},
        {11025, 2, 2, 3, {1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.channels << " to " << row.outputChannels
                                        << " channels, first piece " << row.pieces.front());
        const std::vector<std::int16_t> source = unevenSignal(row.frames, row.channels);
        const std::vector<std::int16_t> expected = wholeConversion(source, row.rate, row.channels, row.outputChannels);

        std::vector<std::int16_t> output;
        EngineFormatConverter converter(row.rate, row.channels, row.outputChannels, output);
        std::uint64_t sent = 0;
        for (std::size_t piece = 0; sent < row.frames; ++piece) {
            // Piece sizes cycle through the row's list, and the last piece is cut to what remains:
            // 5000 frames in pieces of {1152} go as four pieces of 1152 and one of 392.
            const std::uint64_t frames = std::min(row.pieces[piece % row.pieces.size()], row.frames - sent);
            // The source pointer moves by whole frames, so each piece starts on the channel-0
            // sample of its first frame.
            ASSERT_TRUE(converter.append(source.data() + sent * row.channels, frames));
            sent += frames;
        }
        ASSERT_TRUE(converter.finish());
        EXPECT_EQ(output.size(), expected.size());
        EXPECT_TRUE(output == expected);
    }
}

// Output frame i sits at source position i x rate / 48000; between its source frame and the
// next (the last one past the end) each channel goes in a straight line, is held to -1..1 and
// scaled by 32767 toward zero.
std::vector<std::int16_t> interpolatedByHand(const std::vector<std::int16_t>& source, std::uint32_t rate,
                                             std::uint32_t channels, std::uint64_t outputFrames)
{
    // Index of the last source frame. Both neighbours are clamped to it, so output frames past the
    // source's end hold its final value instead of reading beyond the vector.
    const std::uint64_t last = source.size() / channels - 1;
    const double step = static_cast<double>(rate) / 48000.0;
    std::vector<std::int16_t> output;
    for (std::uint64_t index = 0; index < outputFrames; ++index) {
        // At 44100 Hz the step is 0.91875, so output frame 3 sits at 2.75625: base 2, next 3,
        // fraction about 0.756.
        const double position = static_cast<double>(index) * step;
        const std::uint64_t base = std::min(static_cast<std::uint64_t>(std::floor(position)), last);
        const std::uint64_t next = std::min(base + 1, last);
        // The blend below is done in float, so the expected samples carry float rounding, and the
        // test compares them for exact equality.
        const auto fraction = static_cast<float>(position - static_cast<double>(base));
        for (std::uint32_t channel = 0; channel < 2; ++channel) {
            // A mono source feeds its one channel to both output channels; a two-channel source
            // gives each output channel its own.
            const std::uint32_t taken = std::min(channel, channels - 1);
            const float from = source[base * channels + taken] / 32768.0f;
            const float to = source[next * channels + taken] / 32768.0f;
            // Clamped to -1..1 before scaling, so 32767 / 32768 gives trunc(0.99997 x 32767) =
            // 32766, and -1.0 gives -32767.
            const float value = std::min(std::max(from + (to - from) * fraction, -1.0f), 1.0f);
            output.push_back(static_cast<std::int16_t>(std::trunc(value * 32767.0f)));
        }
    }
    return output;
}

TEST(EngineFormatConverter, EveryStereoFrameIsTheLineBetweenItsTwoSourceFrames)
{
    const struct {
        std::uint32_t rate;
        std::uint32_t channels;
        std::uint64_t frames;
        std::uint64_t piece;
    } cases[] = {
        {44100, 2, 20011, 1152}, {44100, 1, 9001, 1024}, {22050, 2, 5003, 5}, {32000, 1, 7777, 4096},
        {96000, 2, 9999, 960}, {48000, 1, 10007, 3}, {8000, 2, 1001, 1001}, {44100, 2, 3, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.channels << " channels, " << row.frames
                                        << " frames in pieces of " << row.piece);
        const std::vector<std::int16_t> source = unevenSignal(row.frames, row.channels);
        std::vector<std::int16_t> output;
        EngineFormatConverter converter(row.rate, row.channels, 2, output);
        for (std::uint64_t sent = 0; sent < row.frames; sent += row.piece) {
            const std::uint64_t frames = std::min(row.piece, row.frames - sent);
            ASSERT_TRUE(converter.append(source.data() + sent * row.channels, frames));
        }
        ASSERT_TRUE(converter.finish());
        const std::vector<std::int16_t> expected = interpolatedByHand(
            source, row.rate, row.channels, EngineFormatConverter::outputFramesFor(row.frames, row.rate));
        ASSERT_EQ(output.size(), expected.size());
        // Counting every mismatch, instead of one EXPECT per sample, keeps a broken row to a
        // single failure message; std::mismatch then reports the index of the first difference.
        std::size_t differing = 0;
        for (std::size_t index = 0; index < output.size(); ++index)
            differing += output[index] != expected[index] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "first at "
                                 << std::mismatch(output.begin(), output.end(), expected.begin()).first
                - output.begin();
    }
}

TEST(EngineFormatConverter, NothingAppendedGivesNothing)
{
    // Pre-filled, so the check shows that finish clears the vector when no frame was appended.
    std::vector<std::int16_t> output = {5};
    EngineFormatConverter converter(44100, 2, 2, output);
    EXPECT_FALSE(converter.finish());
    EXPECT_TRUE(output.empty());
}

TEST(EngineFormatConverter, ALoadConvertedWhileDecodingMatchesTheWholeFileConversion)
{
    FixtureFolder folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* file;
        QStringList encoder;
    } cases[] = {
        {"tone44.mp3", {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k"}},
        {"tone96.flac", {"-ar", "96000", "-c:a", "flac"}},
        {"tone22.wav", {"-ar", "22050", "-ac", "1", "-c:a", "pcm_s16le"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(folder.run("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                                     "aevalsrc=0.9*sin(2*PI*440*t)|0.9*sin(2*PI*660*t):d=3"}
                                             + row.encoder + QStringList{row.file}))
            << folder.lastError().toStdString();
        std::vector<std::int16_t> whole;
        // Both paths decode the same file. Equal sample vectors show that converting piece by
        // piece while decoding gives the whole-file result; the frame count is the stereo sample
        // count halved.
        ASSERT_TRUE(convertToEngineFormat(folder.path(row.file), 2, whole));
        const auto clip = loadPcmClip(folder.path(row.file));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frames, static_cast<std::int64_t>(whole.size() / 2));
        EXPECT_TRUE(clip->samples == whole);
    }
}

TEST(EngineFormatConverter, ACancelledLoadGivesNoClip)
{
    FixtureFolder folder;
    ASSERT_TRUE(folder.run("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "tone.flac"}))
        << folder.lastError().toStdString();
    // loadPcmClip reads the flag itself: while it is false the load succeeds, and once set it
    // makes the same file yield no clip.
    std::atomic<bool> cancelled{false};
    EXPECT_NE(loadPcmClip(folder.path("tone.flac"), &cancelled), nullptr);
    cancelled.store(true);
    EXPECT_EQ(loadPcmClip(folder.path("tone.flac"), &cancelled), nullptr);
}

}  // namespace
}  // namespace vlm
