/*
 * Tests how recordings are named and opened. recordingFileName turns a local start time and a
 * sequence number into a file name. openNewRecording opens a WavWriter on the first such name in a
 * folder that is not taken yet. Recordings started within the same second, and files already
 * present under those names, must push the sequence up rather than be overwritten, and a folder
 * that is empty or missing must yield no file at all.
 */
#include "recorder/recording_file_name.h"
#include "recorder/wav_writer.h"
#include "wav_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vlm {
namespace {

using testing::readFileBytes;

// One fixed local start time shared by every test, so that expected names can be written out in
// full.
const QDateTime julyEvening(QDate(2026, 7, 3), QTime(18, 5, 9));

TEST(RecordingFileName, FollowsTheLocalStartTime)
{
    struct Case {
        QDateTime start;
        int sequence;
        const char* name;
    };
    // Sequence 1 adds no suffix and higher numbers add _N; every time field is zero-padded, so
    // midnight reads 000000.
    const Case cases[] = {
        {julyEvening, 1, "velmorant_20260703_180509.wav"},
        {julyEvening, 2, "velmorant_20260703_180509_2.wav"},
        {julyEvening, 13, "velmorant_20260703_180509_13.wav"},
        {QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0)), 1, "velmorant_19991231_000000.wav"},
    };
    for (const Case& scenario : cases) {
        EXPECT_EQ(recordingFileName(scenario.start, scenario.sequence), QString(scenario.name));
    }
}

TEST(RecordingFileName, RecordingsOfOneSecondNeverShareAFile)
{
    QTemporaryDir folder;
    // 4800 samples of 16 bits give the 9600 data bytes checked at the end.
    const std::vector<std::int16_t> samples(4800, 1234);

    WavWriter first;
    const QString firstPath = openNewRecording(first, folder.path(), julyEvening, 48000, 2);
    ASSERT_EQ(firstPath, folder.path() + "/velmorant_20260703_180509.wav");
    ASSERT_TRUE(first.write(samples.data(), samples.size()));
    ASSERT_TRUE(first.finalize());

    WavWriter second;
    const QString secondPath = openNewRecording(second, folder.path(), julyEvening, 48000, 2);
    EXPECT_EQ(secondPath, folder.path() + "/velmorant_20260703_180509_2.wav");
    ASSERT_TRUE(second.finalize());

    EXPECT_EQ(readFileBytes(firstPath).size(), 44 + 9600) << "the earlier recording must not be emptied";
    EXPECT_EQ(readFileBytes(secondPath).size(), 44);
}

TEST(RecordingFileName, UserFilesOfTheSameNameAreKept)
{
    QTemporaryDir folder;
    // Both the plain name and the _2 name are taken, so the next free sequence is 3.
    for (const char* name : {"velmorant_20260703_180509.wav", "velmorant_20260703_180509_2.wav"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("user data");
    }
    WavWriter writer;
    EXPECT_EQ(openNewRecording(writer, folder.path(), julyEvening, 48000, 2),
              folder.path() + "/velmorant_20260703_180509_3.wav");
    EXPECT_EQ(readFileBytes(folder.filePath("velmorant_20260703_180509.wav")), QByteArray("user data"));
    EXPECT_EQ(readFileBytes(folder.filePath("velmorant_20260703_180509_2.wav")), QByteArray("user data"));
}

TEST(RecordingFileName, NoFileWithoutAUsableFolder)
{
    QTemporaryDir folder;
    WavWriter writer;
    // Both an empty folder path and a folder that does not exist give an empty path, and the
    // writer is left closed.
    EXPECT_TRUE(openNewRecording(writer, QString(), julyEvening, 48000, 2).isEmpty());
    EXPECT_TRUE(openNewRecording(writer, folder.filePath("missing"), julyEvening, 48000, 2).isEmpty());
    EXPECT_FALSE(writer.isOpen());
}

}  // namespace
}  // namespace vlm
