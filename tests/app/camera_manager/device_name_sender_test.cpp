#include "support/wait_until.h"
#include "views/screens/camera/manager/device_name_sender.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlm::app {
namespace {

TEST(DeviceNameSenderTest, TypingSendsTheFirstEditAtOnceAndTheLastWhenEditingEnds)
{
    QStringList sent;
    DeviceNameSender sender([&](const QString& text) { sent.append(text); });
    const QString typed = QStringLiteral("  Stage left  ");
    for (int length = 1; length <= typed.size(); ++length)
        sender.edited(typed.left(length));
    // Keystrokes within one interval are held back, not each sent.
    EXPECT_EQ(sent, QStringList{" "});
    sender.finish();
    EXPECT_EQ(sent, (QStringList{" ", typed}));
    // Nothing is left to send twice.
    sender.finish();
    EXPECT_EQ(sent.size(), 2);
}

TEST(DeviceNameSenderTest, TheIntervalSendsTheLatestEditWithoutWaitingForTheEnd)
{
    QStringList sent;
    DeviceNameSender sender([&](const QString& text) { sent.append(text); });
    sender.edited(QStringLiteral("A"));
    sender.edited(QStringLiteral("Ab"));
    sender.edited(QStringLiteral("Abc"));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return sent.size() == 2; }));
    EXPECT_EQ(sent, (QStringList{"A", "Abc"}));
}

TEST(DeviceNameSenderTest, GoingSendsTheEditStillWaiting)
{
    QStringList sent;
    auto sender = std::make_unique<DeviceNameSender>([&](const QString& text) { sent.append(text); });
    sender->edited(QStringLiteral("B"));
    sender->edited(QStringLiteral("Bo"));
    sender.reset();
    EXPECT_EQ(sent, (QStringList{"B", "Bo"}));
}

}  // namespace
}  // namespace vlm::app
