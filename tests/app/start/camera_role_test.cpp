/*
 * Checks how the local camera view model reads and writes its node id and role through the
 * preferences store the fixture supplies. A saved role is taken up on load but counts as chosen
 * only after setRole, which also writes the role back. A missing node id is made once as a UUID
 * and kept for later view models.
 */
#include "start_fixture.h"

#include <QUuid>

namespace vlm::app::testing {
namespace {

using CameraRoleTest = StartFixture;

TEST_F(CameraRoleTest, ASavedRoleIsReadButNotChosenUntilSetRole)
{
    preferences.setString(LocalCameraViewModel::kNodeIdKey, QStringLiteral("saved-node"));
    preferences.setString(LocalCameraViewModel::kRoleKey, QStringLiteral("node"));
    EXPECT_EQ(camera().state().localNodeId, QStringLiteral("saved-node"));
    EXPECT_EQ(camera().state().role, LocalCameraRole::node);
    // A role read from the preferences does not count as chosen this launch.
    EXPECT_FALSE(camera().state().roleChosenThisLaunch);

    camera().setRole(LocalCameraRole::main);
    EXPECT_EQ(camera().state().role, LocalCameraRole::main);
    EXPECT_TRUE(camera().state().roleChosenThisLaunch);
    // setRole stores the role under the role key as its text form.
    EXPECT_EQ(preferences.getString(LocalCameraViewModel::kRoleKey), QStringLiteral("main"));
}

TEST_F(CameraRoleTest, MakesANodeIdOnceAndReadsAnUnknownRoleAsOff)
{
    // A role string the model does not know is read as off and written back as "off".
    preferences.setString(LocalCameraViewModel::kRoleKey, QStringLiteral("director"));
    // The node id is made asynchronously, so the test waits until it appears.
    ASSERT_TRUE(test::waitUntil([&]() { return !camera().state().localNodeId.isEmpty(); }));
    const QString made = camera().state().localNodeId;
    EXPECT_FALSE(QUuid::fromString(made).isNull());
    EXPECT_EQ(preferences.getString(LocalCameraViewModel::kNodeIdKey), made);
    EXPECT_EQ(camera().state().role, LocalCameraRole::off);
    EXPECT_EQ(preferences.getString(LocalCameraViewModel::kRoleKey), QStringLiteral("off"));

    // A second model over the same preferences reuses the stored id and makes no new one.
    LocalCameraViewModel again(preferences);
    ASSERT_TRUE(test::waitUntil([&]() { return !again.state().localNodeId.isEmpty(); }));
    EXPECT_EQ(again.state().localNodeId, made);
}

}  // namespace
}  // namespace vlm::app::testing
