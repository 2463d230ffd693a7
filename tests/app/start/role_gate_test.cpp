#include "start_fixture.h"
#include "views/screens/camera/node_camera_screen.h"
#include "views/start/role_gate.h"
#include "views/start/role_select_screen.h"

#include <QPointer>

namespace vlm::app::testing {
namespace {

using Page = RoleGate::Page;

struct GateCase {
    const char* name;
    LocalCameraRole role;
    bool isLoaded;
    bool chosen;
    Page page;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const GateCase& row, std::ostream* out)
{
    *out << row.name;
}

class RoleGateDecision : public ::testing::TestWithParam<GateCase> {};

TEST_P(RoleGateDecision, FirstMatchingRowWins)
{
    const GateCase& row = GetParam();
    // decide looks only at role, loaded state and whether the role was chosen this launch. Unless
    // loaded, the page is empty, and unless chosen it is the role choice; off gives the role
    // choice even when chosen.
    EXPECT_EQ(RoleGate::decide({row.role, row.isLoaded, row.chosen}), row.page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoleGateDecision,
    ::testing::Values(GateCase{"notLoadedEvenWithAChosenMain", LocalCameraRole::main, false, true, Page::empty},
                      GateCase{"savedMainNotChosenThisRun", LocalCameraRole::main, true, false, Page::roleChoice},
                      GateCase{"savedNodeNotChosenThisRun", LocalCameraRole::node, true, false, Page::roleChoice},
                      GateCase{"node", LocalCameraRole::node, true, true, Page::node},
                      GateCase{"main", LocalCameraRole::main, true, true, Page::main},
                      GateCase{"offAfterAChoice", LocalCameraRole::off, true, true, Page::roleChoice}),
    [](const auto& info) { return std::string(info.param.name); });

class RoleGateTest : public StartFixture {
protected:
    std::unique_ptr<RoleGate> makeGate()
    {
        // The factory the gate calls to build its main page, here a plain named widget parented to
        // the gate.
        auto gate = std::make_unique<RoleGate>(providers, [](QWidget* parent) {
            auto* page = new QWidget(parent);
            page->setObjectName(QStringLiteral("mainStandIn"));
            return page;
        });
        gate->resize(800, 600);
        gate->show();
        return gate;
    }
};

TEST_F(RoleGateTest, ShowsThePageOfEachPublishedCameraState)
{
    ASSERT_TRUE(loadCamera());
    auto gate = makeGate();
    // This publishes a state with no node id and not chosen, which the gate shows as the empty
    // page.
    publish(LocalCameraRole::main, std::string(), false);
    ASSERT_EQ(gate->page(), Page::empty);
    vlm::test::pumpEvents(20);
    const QImage empty = gate->grab().toImage();
    // The empty page fills the whole gate with one colour, checked at a corner and at the centre.
    EXPECT_EQ(empty.pixel(5, 5), RoleGate::kEmptyPageColor);
    EXPECT_EQ(empty.pixel(400, 300), RoleGate::kEmptyPageColor);

    publish(LocalCameraRole::main, "node-1", false);
    EXPECT_NE(qobject_cast<RoleSelectScreen*>(gate->currentPage()), nullptr);

    publish(LocalCameraRole::node, "node-1", true);
    EXPECT_NE(qobject_cast<NodeCameraScreen*>(gate->currentPage()), nullptr);

    publish(LocalCameraRole::main, "node-1", true);
    EXPECT_EQ(gate->currentPage()->objectName(), QStringLiteral("mainStandIn"));

    publish(LocalCameraRole::off, "node-1", true);
    EXPECT_NE(qobject_cast<RoleSelectScreen*>(gate->currentPage()), nullptr);
    // Released pages stay children until deleteReleasedPages runs, so the child counts are read
    // after it.
    deleteReleasedPages();
    // Only the shown page is left once the old ones are gone.
    EXPECT_EQ(gate->findChildren<RoleSelectScreen*>().size(), 1);
    EXPECT_EQ(gate->findChild<QWidget*>(QStringLiteral("mainStandIn")), nullptr);
}

TEST_F(RoleGateTest, KeepsItsPageWhenTheThreeValuesDoNotChange)
{
    ASSERT_TRUE(loadCamera());
    publish(LocalCameraRole::main, "node-1", true);
    auto gate = makeGate();
    QPointer<QWidget> shown = gate->currentPage();
    // Records how many pages have been built, to show that no new page is built below.
    const int builds = gate->buildCount();

    LocalCameraVmState same = camera().state();
    camera().setState(same);
    same.localNodeId = "another-id";
    // The first setState republishes equal values, and the second changes only the node id.
    // Neither changes role, loaded or chosen, so the page must stay.
    camera().setState(same);
    deleteReleasedPages();
    EXPECT_EQ(gate->buildCount(), builds);
    EXPECT_EQ(gate->currentPage(), shown.data());
    EXPECT_FALSE(shown.isNull());
}

TEST_F(RoleGateTest, ShowsTheEmptyPageWhileLoadingThenTheRoleChoiceEvenWithASavedRole)
{
    // A role saved before the camera loads does not skip the role choice, because it was not
    // chosen this launch.
    preferences.setString(kRoleKey, QStringLiteral("node"));
    auto gate = makeGate();
    ASSERT_TRUE(loadCamera());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return gate->page() != Page::empty; }));
    EXPECT_EQ(gate->page(), Page::roleChoice);
    EXPECT_EQ(camera().state().role, LocalCameraRole::node);
    EXPECT_FALSE(camera().state().roleChosenThisLaunch);
}

}  // namespace
}  // namespace vlm::app::testing
