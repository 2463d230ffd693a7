/*
 * Tests WavWriter, which writes 16-bit PCM samples to a new WAV file after a 44-byte header and
 * keeps the header's two size fields in step with the data. A writer is opened on a path that must
 * not exist yet and then takes samples. refreshHeader can rewrite the header mid-recording so that
 * a cut-off file stays playable, and finalize or the destructor closes the writer. The tests
 * compare the bytes with a hand-built header, cross-check with soxi and ffprobe, and cover
 * saturating size fields, refused opens, use after closing and a disk that fills up.
 */
#include "recorder/wav_writer.h"
#include "wav_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace vlm {
namespace {

using testing::expectedStereoHeader;
using testing::readFileBytes;
using testing::readUint32;
using testing::runTool;

// One second of stereo whose values differ in both bytes, so byte order shows.
std::vector<std::int16_t> oneSecondOfStereo()
{
    // 96000 samples are 48000 stereo frames, one second at 48 kHz.
    std::vector<std::int16_t> samples(96000);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples[index] = static_cast<std::int16_t>(static_cast<std::uint16_t>(index * 2654435761u >> 16));
    }
    return samples;
}

// Builds the expected on-disk form of the first count samples: low byte first, then high byte.
QByteArray littleEndianBytes(const std::vector<std::int16_t>& samples, std::size_t count)
{
    QByteArray bytes;
    for (std::size_t index = 0; index < count; ++index) {
        const auto value = static_cast<std::uint16_t>(samples[index]);
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
    }
    return bytes;
}

TEST(WavWriter, HeaderIsExactAfterOpenRefreshAndFinalize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("take.wav");
    const auto samples = oneSecondOfStereo();
    WavWriter writer;
    ASSERT_TRUE(writer.open(path, 48000, 2));
    // Right after open, the header is already on disk with both size fields at zero.
    EXPECT_EQ(readFileBytes(path), expectedStereoHeader(0, 0));

    ASSERT_TRUE(writer.write(samples.data(), 60000));
    // 30000 frames of two 16-bit samples are 120000 data bytes, so the RIFF field reads 120000 +
    // 36 = 120036.
    ASSERT_TRUE(writer.refreshHeader());
    // Read while still open: this is what a killed process leaves behind.
    QByteArray onDisk = readFileBytes(path);
    EXPECT_EQ(onDisk.left(44), expectedStereoHeader(120036, 120000));
    EXPECT_EQ(onDisk.size(), 44 + 120000);
    // soxi -s counts samples per channel: 120000 bytes / 4 bytes per frame = 30000.
    EXPECT_EQ(runTool("soxi", {"-s", path}).text, "30000") << "a file cut short must still play";

    // The other 36000 samples make 96000 in all, which is 192000 data bytes and a RIFF size of
    // 192036.
    ASSERT_TRUE(writer.write(samples.data() + 60000, 36000));
    ASSERT_TRUE(writer.finalize());
    EXPECT_FALSE(writer.isOpen());
    onDisk = readFileBytes(path);
    ASSERT_EQ(onDisk.size(), 44 + 192000);
    EXPECT_EQ(onDisk.left(44), expectedStereoHeader(192036, 192000));
    // The RIFF size counts everything after its own first 8 bytes, and the data size counts
    // everything after the 44-byte header.
    EXPECT_EQ(readUint32(onDisk, 4), static_cast<std::uint32_t>(onDisk.size() - 8));
    EXPECT_EQ(readUint32(onDisk, 40), static_cast<std::uint32_t>(onDisk.size() - 44));
    EXPECT_EQ(onDisk.mid(44), littleEndianBytes(samples, samples.size()));
    EXPECT_EQ(writer.dataBytes(), 192000u);
}

TEST(WavWriter, EmptyRecordingIsAPlayableHeaderOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("empty.wav");
    WavWriter writer;
    ASSERT_TRUE(writer.open(path, 48000, 2));
    ASSERT_TRUE(writer.finalize());
    // With no samples, the data size stays at 0 and the RIFF size is 36, the header length less 8.
    EXPECT_EQ(readFileBytes(path), expectedStereoHeader(36, 0));
}

TEST(WavWriter, ExternalReadersAgreeWithTheHeader)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("second.wav");
    const auto samples = oneSecondOfStereo();
    {
        WavWriter writer;
        ASSERT_TRUE(writer.open(path, 48000, 2));
        ASSERT_TRUE(writer.write(samples.data(), samples.size()));
        // The destructor finalises a writer that is still open.
    }
    // If soxi or ffprobe is missing, the test fails with the tool's error output rather than being
    // skipped.
    const auto soxi = runTool("soxi", {"-V1", path});
    ASSERT_TRUE(soxi.hasRun) << "soxi is needed for this check: " << soxi.text.toStdString();
    EXPECT_EQ(runTool("soxi", {"-r", path}).text, "48000");
    EXPECT_EQ(runTool("soxi", {"-c", path}).text, "2");
    EXPECT_EQ(runTool("soxi", {"-b", path}).text, "16");
    EXPECT_EQ(runTool("soxi", {"-s", path}).text, "48000");
    EXPECT_EQ(runTool("soxi", {"-e", path}).text, "Signed Integer PCM");

    const auto probe = runTool("ffprobe", {"-v", "error", "-show_entries",
                                           "stream=codec_name,sample_rate,channels,duration_ts", "-of",
                                           "default=noprint_wrappers=1", path});
    ASSERT_TRUE(probe.hasRun) << "ffprobe is needed for this check: " << probe.text.toStdString();
    // The 48000 frames written show up as duration_ts 48000.
    EXPECT_EQ(probe.text.toStdString(), "codec_name=pcm_s16le\nsample_rate=48000\nchannels=2\nduration_ts=48000");
}

TEST(WavWriter, SizeFieldsSaturateAtFourGibibytes)
{
    struct Case {
        std::uint64_t dataBytes;
        std::uint32_t riffSize;
        std::uint32_t dataSize;
    };
    // Both fields are capped at 0xFFFFFFFF. For example, 0x100000000 - 35 data bytes plus 36 would
    // pass 32 bits, so the RIFF field saturates while the data field still holds its exact value.
    const Case cases[] = {
        {0, 36, 0},
        {192000, 192036, 192000},
        {0xFFFFFFFFull - 36, 0xFFFFFFFFu, 0xFFFFFFFFu - 36},
        {0x100000000ull - 35, 0xFFFFFFFFu, 0xFFFFFFFFu - 34},
        {0xFFFFFFFFull, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0x100000000ull, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0x10000000000ull, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.dataBytes);
        // header is static and builds the 44 bytes from a byte count and the format alone, without
        // any file.
        const auto header = WavWriter::header(scenario.dataBytes, 48000, 2);
        const QByteArray bytes(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
        EXPECT_EQ(bytes, expectedStereoHeader(scenario.riffSize, scenario.dataSize));
    }
}

TEST(WavWriter, HeaderFollowsTheFormatParameters)
{
    // For mono at 44100 Hz, the byte rate is 44100 × 1 channel × 2 bytes = 88200, and the block
    // align is 1 × 2 = 2.
    const auto header = WavWriter::header(100, 44100, 1);
    const QByteArray bytes(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    EXPECT_EQ(readUint32(bytes, 24), 44100u);
    EXPECT_EQ(readUint32(bytes, 28), 88200u);           // byte rate
    EXPECT_EQ(bytes.mid(22, 2), QByteArray("\x01\x00", 2));  // channels
    EXPECT_EQ(bytes.mid(32, 2), QByteArray("\x02\x00", 2));  // block align
}

TEST(WavWriter, OpenRefusesWhatItCannotCreateNew)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath("existing.wav");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    struct Case {
        const char* name;
        QString path;
        std::uint32_t sampleRate;
        std::uint16_t channels;
        int errorNumber;
    };
    // An existing file fails with EEXIST, so open never overwrites. A sample rate of 0xFFFFFFFF ×
    // 2 channels × 2 bytes no longer fits the 32-bit byte-rate field, so it is refused with
    // EINVAL.
    const Case cases[] = {
        {"existing file", existing, 48000, 2, EEXIST},
        {"missing folder", folder.filePath("absent/take.wav"), 48000, 2, ENOENT},
        {"empty path", QString(), 48000, 2, ENOENT},
        {"no channels", folder.filePath("a.wav"), 48000, 0, EINVAL},
        {"no sample rate", folder.filePath("b.wav"), 0, 2, EINVAL},
        {"byte rate past 32 bits", folder.filePath("c.wav"), 0xFFFFFFFFu, 2, EINVAL},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.name);
        WavWriter writer;
        EXPECT_FALSE(writer.open(scenario.path, scenario.sampleRate, scenario.channels));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_EQ(writer.errorNumber(), scenario.errorNumber);
        EXPECT_FALSE(writer.errorText().isEmpty());
        const std::int16_t sample = 1;
        // After a refused open, writing and finalizing both fail.
        EXPECT_FALSE(writer.write(&sample, 1));
        EXPECT_FALSE(writer.finalize());
    }
    EXPECT_EQ(readFileBytes(existing), QByteArray("keep me"));
    // Only the file that was there before remains, so refused opens in a valid folder leave no
    // empty file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"existing.wav"});
}

TEST(WavWriter, ClosedWriterTakesNoMoreSamples)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("closed.wav");
    const auto samples = oneSecondOfStereo();
    WavWriter writer;
    ASSERT_TRUE(writer.open(path, 48000, 2));
    ASSERT_TRUE(writer.write(samples.data(), 4));
    ASSERT_TRUE(writer.finalize());
    // After finalize, the writer refuses samples and header refreshes; the file keeps its 44 bytes
    // plus 4 samples × 2 bytes.
    EXPECT_FALSE(writer.write(samples.data(), 4));
    EXPECT_FALSE(writer.refreshHeader());
    EXPECT_EQ(readFileBytes(path).size(), 44 + 8);
}

// A tmpfs of a few pages, mounted for the test and unmounted whatever happens.
class TinyFilesystem {
public:
    // Mounting needs privilege; on failure, the errno text is kept for the skip message.
    explicit TinyFilesystem(const QString& mountPoint) : _mountPoint(QFile::encodeName(mountPoint))
    {
        if (::mount("tmpfs", _mountPoint.constData(), "tmpfs", 0, "size=64k") == 0) {
            _isMounted = true;
        } else {
            _error = std::strerror(errno);
        }
    }
    ~TinyFilesystem()
    {
        // MNT_DETACH unmounts lazily, so teardown does not fail if the file is still held open.
        if (_isMounted) {
            ::umount2(_mountPoint.constData(), MNT_DETACH);
        }
    }
    bool isMounted() const { return _isMounted; }
    const std::string& error() const { return _error; }

private:
    QByteArray _mountPoint;
    bool _isMounted = false;
    std::string _error;
};

TEST(WavWriter, FullDiskIsReportedAndLeavesAMatchingHeader)
{
    // Without root the mount cannot be attempted, so the test is skipped and says so.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a tiny tmpfs needs root; the full-disk check did not run";
    }
    QTemporaryDir folder;
    const QString mountPoint = folder.filePath("full");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    TinyFilesystem filesystem(mountPoint);
    if (!filesystem.isMounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << filesystem.error() << "); the full-disk check did not run";
    }
    const QString path = mountPoint + "/full.wav";
    const auto samples = oneSecondOfStereo();
    WavWriter writer;
    ASSERT_TRUE(writer.open(path, 48000, 2));

    // Odd-sized blocks so that the disk fills in the middle of a frame.
    std::size_t accepted = 0;
    bool hasFailed = false;
    // 100 rounds of 4801 samples would be 960200 bytes, far past the 64 KiB filesystem, so a
    // failure must come.
    for (int round = 0; round < 100 && !hasFailed; ++round) {
        // The read start wraps every 48000 samples, so start plus 4801 stays inside the
        // 96000-sample buffer.
        hasFailed = !writer.write(samples.data() + accepted % 48000, 4801);
        accepted += 4801;
    }
    ASSERT_TRUE(hasFailed) << "a 64 KiB filesystem must run out of space";
    EXPECT_TRUE(writer.hasFailed());
    EXPECT_EQ(writer.errorNumber(), ENOSPC);
    // Once a write has failed, later writes, header refreshes and finalize all return false, and
    // the writer ends up closed.
    EXPECT_FALSE(writer.write(samples.data(), 2)) << "a failed writer stays failed";
    EXPECT_FALSE(writer.refreshHeader());
    EXPECT_FALSE(writer.finalize()) << "an incomplete file must not be reported as complete";
    EXPECT_FALSE(writer.isOpen());

    const QByteArray onDisk = readFileBytes(path);
    ASSERT_GT(onDisk.size(), 44);
    const std::uint32_t dataSize = readUint32(onDisk, 40);
    EXPECT_EQ(dataSize, static_cast<std::uint32_t>(onDisk.size() - 44));
    EXPECT_EQ(readUint32(onDisk, 4), static_cast<std::uint32_t>(onDisk.size() - 8));
    // Since 4801 is odd, blocks split frames; the data size must still be a multiple of 4 bytes,
    // and dataBytes must agree with it.
    EXPECT_EQ(dataSize % 4, 0u) << "the file ends on a whole stereo frame";
    EXPECT_EQ(writer.dataBytes(), dataSize);
    EXPECT_GT(dataSize, 32768u) << "the samples written before the disk filled stay in the file";
    // The samples are the start of what was written, in order.
    QByteArray written;
    // Rebuilds the expected stream block by block, with the same wrapping offsets as the writes,
    // until it covers dataSize.
    for (std::size_t offset = 0; static_cast<std::uint32_t>(written.size()) < dataSize; offset += 4801) {
        written += littleEndianBytes(std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(offset % 48000),
                                                               samples.begin() + static_cast<std::ptrdiff_t>(offset % 48000 + 4801)),
                                     4801);
    }
    EXPECT_EQ(onDisk.mid(44), written.left(static_cast<qsizetype>(dataSize)));
    // soxi must report dataSize / 4 frames, matching the header that was left on disk.
    EXPECT_EQ(runTool("soxi", {"-s", path}).text, QString::number(dataSize / 4));
}

}  // namespace
}  // namespace vlm
