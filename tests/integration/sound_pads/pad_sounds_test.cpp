/*
 * Checks the packaged home pad sounds in two ways. The first test writes each home preset's
 * packaged bytes into a temporary folder under the preset's file name. It decodes them with
 * loadPcmClip and checks length, RMS level and full-scale samples, then asks ffprobe which codec
 * the file holds. The second test runs the Python generator into a temporary folder and compares
 * every WAV preset it makes byte for byte with the packaged asset.
 */
#include "audio/decoding/pcm_clip_loader.h"
#include "models/sound_preset.h"
#include "platform/packaged_assets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vlm {
namespace {

// Every packaged pad sound decodes through the host's decoder into something a pad can use:
// half a second to four seconds, clearly audible, never at full scale.
TEST(PadSounds, EachHomeSoundDecodesWithALengthAndLevelThatSuitAPad)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const app::SoundPreset& preset : app::SoundPreset::homePresets()) {
        SCOPED_TRACE(preset.assetPath.toStdString());
        const auto bytes = app::PackagedAssets::read(preset.assetPath);
        ASSERT_TRUE(bytes.has_value());
        // The file keeps the preset's own name and extension, so the decoder and the codec check
        // at the end both see the real format.
        const QString path = folder.filePath(preset.fileName());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
        file.close();

        const auto clip = loadPcmClip(path.toStdString());
        ASSERT_TRUE(clip);
        // Frames are taken as 48 kHz, so 96000 frames give 2.0 s.
        const double seconds = static_cast<double>(clip->frames) / 48000.0;
        double sum = 0;
        int fullScale = 0;
        for (const std::int16_t sample : clip->samples) {
            sum += static_cast<double>(sample) * sample;
            // Any sample at either int16 extreme counts as clipping and fails the check below.
            fullScale += sample == 32767 || sample == -32768 ? 1 : 0;
        }
        // RMS runs over every interleaved sample of both channels and is scaled by 32768; an RMS
        // of about 1036 gives 20·log10(0.0316) ≈ -30 dBFS, the lower limit.
        const double rmsDb = 20 * std::log10(std::sqrt(sum / static_cast<double>(clip->samples.size())) / 32768.0);
        std::printf("%s: %.2f s, RMS %.1f dBFS\n", qPrintable(preset.fileName()), seconds, rmsDb);
        EXPECT_GE(seconds, 0.5);
        EXPECT_LE(seconds, 4.0);
        EXPECT_GT(rmsDb, -30.0);
        EXPECT_EQ(fullScale, 0);

        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                                QStringLiteral("default=nw=1:nk=1"), path});
        ASSERT_TRUE(probe.waitForFinished(30000));
        const QString codec = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        // An .mp3 must report mp3, and anything else must be 16-bit little-endian PCM.
        EXPECT_EQ(codec, path.endsWith(QStringLiteral(".mp3")) ? QStringLiteral("mp3") : QStringLiteral("pcm_s16le"));
    }
}

// The generator makes the same WAV bytes as the committed files on every run.
TEST(PadSounds, TheGeneratorRemakesTheCommittedWavFilesByteForByte)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess generator;
    generator.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(VELMORANT_SOURCE_DIR "/tools/pad_sounds/make_pad_sounds.py"), folder.path()});
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    int compared = 0;
    for (const app::SoundPreset& preset : app::SoundPreset::homePresets()) {
        if (!preset.fileName().endsWith(QStringLiteral(".wav")))
            continue;
        SCOPED_TRACE(preset.fileName().toStdString());
        QFile made(folder.filePath(preset.fileName()));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        // A preset whose asset cannot be read gives an empty optional, which never equals the
        // bytes that were made.
        EXPECT_EQ(made.readAll(), app::PackagedAssets::read(preset.assetPath));
        ++compared;
    }
    // Only the WAV presets are compared; the MP3 ones are skipped above, and three WAVs are
    // expected.
    EXPECT_EQ(compared, 3);
}

}  // namespace
}  // namespace vlm
