#include "platform/audio_bridge.h"
#include "support/fake_host.h"
#include "support/finish_task.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// The host's answer to "padLoad" says whether the pad now holds the sound; anything but a
// true bool, or a failed call, counts as no, and an answer of the wrong kind is reported.
TEST(PadLoadAnswer, TheBridgePassesOnWhetherThePadHoldsTheSound)
{
    const struct {
        const char* name;
        std::optional<engine::EncodableValue> answer;
        bool holds;
        std::size_t reportedFailures;
    } rows[] = {
        {"true", engine::EncodableValue(true), true, 0},
        {"false", engine::EncodableValue(false), false, 0},
        {"null", engine::EncodableValue(), false, 1},
        {"an error", std::nullopt, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeHost host;
        AudioBridge bridge(&host.appMessenger(), true);
        std::size_t failures = 0;
        auto subscription = bridge.callFailures().subscribe([&failures](const ChannelFailure&) { ++failures; });
        if (row.answer)
            host.queueSuccess("padLoad", *row.answer);
        else
            host.queueReply("padLoad", engine::MethodError{"DECODE", "cannot decode", {}});
        const CallOutcome outcome = test::finish(bridge.padLoad(1, QStringLiteral("/pads/a.wav")));
        EXPECT_EQ(padHoldsSound(outcome), row.holds);
        EXPECT_EQ(failures, row.reportedFailures);
    }
}

// Without the native stack the stand-in holds a sound only from a file that exists.
TEST(PadLoadAnswer, TheStandInHoldsOnlyExistingFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath(QStringLiteral("a.wav"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AudioBridge bridge(nullptr, false);
    EXPECT_TRUE(padHoldsSound(test::finish(bridge.padLoad(0, existing))));
    EXPECT_FALSE(padHoldsSound(test::finish(bridge.padLoad(0, folder.filePath(QStringLiteral("gone.wav"))))));
}

}  // namespace
}  // namespace vlm::app
