#include "host/recorder/home_folder.h"
#include "host/recorder/wav_file.h"
#include "recorder/recorder.h"
#include "serving/drain_signal.h"
#include "support/unmixed_program_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vlm {
namespace {

// A level report's worth of frames per block.
constexpr std::uint32_t kFedBlockFrames = 4800;
constexpr std::int16_t kFedSample = 1000;

// The engine as the recorder borrows it, with blocks handed to the tap from the test's thread.
// Its removal lets one more block through the tap first, as the engine's removal waits for a
// block the render thread has already begun.
class HandFedAudio final : public test::UnmixedProgramAudio {
public:
    int addPcmTap(PcmTap tap) override
    {
        _tap = std::move(tap);
        return 1;
    }
    void removePcmTap(int) override
    {
        feed(1);
        _tap = nullptr;
    }
    bool micEnable(bool) override { return true; }

    void feed(int blocks)
    {
        const std::vector<std::int16_t> samples(std::size_t{kFedBlockFrames} * 2, kFedSample);
        for (int block = 0; block < blocks && _tap; ++block) {
            _tap(samples.data(), kFedBlockFrames, 48000, 2);
            _framesFed += kFedBlockFrames;
        }
    }
    std::uint64_t framesFed() const { return _framesFed; }

private:
    PcmTap _tap;
    std::uint64_t _framesFed = 0;
};

TEST(Recorder, StopWritesEveryBlockTheRecordingsLevelsCounted)
{
    testing::TemporaryHome home;
    HandFedAudio audio;
    DrainSignal renderReports([] {});
    std::vector<RecorderEventRecord> records;
    Recorder recorder(audio, renderReports, [&records](RecorderEventRecord record) { records.push_back(record); });
    ASSERT_TRUE(recorder.start());
    ASSERT_FALSE(records.empty());
    const QString path = QString::fromStdString(records.front().filePath);
    audio.feed(10);
    recorder.stop();

    const QByteArray file = testing::readFileBytes(path);
    ASSERT_GE(file.size(), 44);
    EXPECT_EQ(static_cast<std::uint64_t>(file.size() - 44) / 4, audio.framesFed());
    const auto levels = std::count_if(records.begin(), records.end(), [](const RecorderEventRecord& record) {
        return record.kind == RecorderEventKind::level && record.left > 0.0;
    });
    EXPECT_EQ(static_cast<std::uint64_t>(levels), audio.framesFed() / kFedBlockFrames);
    EXPECT_EQ(testing::readUint32(file, 40), audio.framesFed() * 4);
}

}  // namespace
}  // namespace vlm
