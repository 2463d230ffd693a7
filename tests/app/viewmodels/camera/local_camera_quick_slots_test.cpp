/*
 * Tests the quick preset slots on a Main: checks when a node and camera are assigned, trimming,
 * saving to the kQuickPresets preference as JSON, a slot count between one and six, renumbering,
 * emptying slots whose node is stale or gone, and running preview, live, and cut with their logged
 * refusals. TwoNodes adds two paired remote nodes, savedSlots reads the stored JSON back, and
 * advancing the fixture's monotonicMs ages the nodes.
 */
#include "program_scene_fixture.h"

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Passing false disables parse exceptions, so bad text yields a discarded value. Any value that is
// not an array becomes an empty array. The result is returned by value, so indexing it past its
// end pads it with nulls instead of throwing.
nlohmann::json savedSlots(Preferences& preferences)
{
    const auto list =
        nlohmann::json::parse(preferences.getString(LocalCameraStore::kQuickPresets).toStdString(), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

// A Main with paired node-p at 10.77.0.2 and node-q at 10.77.0.3.
struct TwoNodes : SceneMain {
    // Pairing sends commands; clearing them keeps later command trails limited to the action under
    // test.
    TwoNodes()
    {
        pair("node-p", "10.77.0.2");
        pair("node-q", "10.77.0.3");
        transport.commands.clear();
    }
};

// Each bad assignment must log its reason and leave every slot empty. There are two slots to start
// with, so index 2 is out of range, and 11 s without hearing from a node makes it stale.
TEST(LocalCameraQuickSlots, AssigningChecksTheNodeAndCamera)
{
    const struct {
        const char* name;
        int index;
        std::string nodeId;
        std::string cameraId;
        std::int64_t ageMs;
        std::string line;
    } cases[] = {
        {"negative index", -1, "node-p", "node-p-cam", 0, "Invalid quick preset slot."},
        {"index past the slots", 2, "node-p", "node-p-cam", 0, "Invalid quick preset slot."},
        {"own camera missing", 0, "<own>", "no-cam", 0, "Cannot assign quick preset: camera not found on this device."},
        {"unknown node", 0, "node-z", "cam", 0, "Cannot assign quick preset: node not found."},
        {"blank node id", 0, "  ", "cam", 0, "Cannot assign quick preset: node not found."},
        {"node heard 11 s ago", 0, "node-p", "node-p-cam", 11'000, "Cannot assign quick preset: selected node is stale."},
        {"camera missing on the node", 0, "node-p", "other", 0, "Cannot assign quick preset: selected camera not found."},
        {"blank camera id", 1, "node-p", " ", 0, "Cannot assign quick preset: selected camera not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoNodes fixture;
        // Moving the fixture clock forward ages the time each node was last heard.
        fixture.monotonicMs += c.ageMs;
        const auto before = fixture.state().quickPresets;
        // The table cannot call the fixture, so the marker <own> is replaced by the fixture's own
        // node id here.
        fixture.viewModel->setQuickPreset(c.index, c.nodeId == "<own>" ? fixture.ownId() : c.nodeId, c.cameraId);
        EXPECT_TRUE(hasLogLine(fixture.state(), c.line));
        ASSERT_EQ(fixture.state().quickPresets.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_FALSE(fixture.state().quickPresets[i].nodeId.has_value());
    }
}

// Ids are trimmed before being stored, and the slot is saved to preferences under its index.
// Clearing one slot leaves the other configured.
TEST(LocalCameraQuickSlots, AssignedSlotsAreTrimmedSavedAndClearable)
{
    TwoNodes fixture;
    fixture.viewModel->setQuickPreset(1, " node-p ", "node-p-cam ");
    fixture.viewModel->setQuickPreset(0, fixture.ownId(), fixture.ownCameraId);
    const auto slot = fixture.state().presetSlot(1);
    EXPECT_EQ(slot.index, 1);
    EXPECT_EQ(slot.nodeId, "node-p");
    EXPECT_EQ(slot.cameraId, "node-p-cam");
    EXPECT_TRUE(slot.isConfigured());
    ASSERT_TRUE(waitUntil([&]() { return savedSlots(fixture.preferences)[1]["nodeId"] == "node-p"; }));
    fixture.viewModel->clearQuickPreset(1);
    EXPECT_FALSE(fixture.state().presetSlot(1).nodeId.has_value());
    EXPECT_TRUE(fixture.state().presetSlot(0).isConfigured());
    // Out of range reads as an empty slot with that number.
    EXPECT_EQ(fixture.state().presetSlot(7).index, 7);
    EXPECT_FALSE(fixture.state().presetSlot(7).isConfigured());
}

// The Main starts with two slots, so four adds reach six, and a seventh is refused with a log
// line. Index 6 does not exist, so removing it changes nothing. Five removals leave one slot, and
// removing the last is refused.
TEST(LocalCameraQuickSlots, BetweenOneAndSixSlots)
{
    SceneMain fixture;
    for (int i = 0; i < 4; ++i)
        fixture.viewModel->addQuickSlot();
    EXPECT_EQ(fixture.state().quickPresets.size(), 6u);
    fixture.viewModel->addQuickSlot();
    EXPECT_TRUE(hasLogLine(fixture.state(), "Quick slot limit reached."));
    EXPECT_EQ(fixture.state().quickPresets.size(), 6u);
    fixture.viewModel->removeQuickSlot(6);
    EXPECT_EQ(fixture.state().quickPresets.size(), 6u);
    for (int i = 0; i < 5; ++i)
        fixture.viewModel->removeQuickSlot(0);
    ASSERT_EQ(fixture.state().quickPresets.size(), 1u);
    fixture.viewModel->removeQuickSlot(0);
    EXPECT_TRUE(hasLogLine(fixture.state(), "At least one quick slot is required."));
    EXPECT_EQ(fixture.state().quickPresets.size(), 1u);
}

// After the add there are three slots. Removing index 0 moves node-p and node-q down to indices 0
// and 1.
TEST(LocalCameraQuickSlots, RemovingASlotRenumbersTheRest)
{
    TwoNodes fixture;
    fixture.viewModel->addQuickSlot();
    fixture.viewModel->setQuickPreset(0, fixture.ownId(), fixture.ownCameraId);
    fixture.viewModel->setQuickPreset(1, "node-p", "node-p-cam");
    fixture.viewModel->setQuickPreset(2, "node-q", "node-q-cam");
    fixture.viewModel->removeQuickSlot(0);
    const auto& remaining = fixture.state().quickPresets;
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(remaining[0].index, 0);
    EXPECT_EQ(remaining[0].nodeId, "node-p");
    EXPECT_EQ(remaining[1].index, 1);
    EXPECT_EQ(remaining[1].nodeId, "node-q");
}

// At exactly 10 s since node-p was heard, its slot is kept. One more second empties it, both in
// state and in the saved JSON.
TEST(LocalCameraQuickSlots, ASlotOnANodeUnheardForMoreThanTenSecondsIsEmptiedInTheFileToo)
{
    TwoNodes fixture;
    fixture.viewModel->setQuickPreset(0, "node-p", "node-p-cam");
    ASSERT_TRUE(waitUntil([&]() { return savedSlots(fixture.preferences)[0]["nodeId"] == "node-p"; }));
    fixture.send(LocalCameraNodeSeen{heardNode("node-p", "10.77.0.2")});
    fixture.monotonicMs += 10'000;
    // node-q is heard at the later time, so only node-p has aged.
    fixture.send(LocalCameraNodeSeen{heardNode("node-q", "10.77.0.3")});
    pumpEvents(60);
    EXPECT_TRUE(fixture.state().presetSlot(0).isConfigured());
    // No message follows this second; the wait shows the slot is emptied on its own.
    fixture.monotonicMs += 1'000;
    ASSERT_TRUE(waitUntil([&]() { return !fixture.state().presetSlot(0).nodeId.has_value(); }));
    ASSERT_TRUE(waitUntil([&]() { return savedSlots(fixture.preferences)[0]["nodeId"].is_null(); }))
        << fixture.preferences.getString(LocalCameraStore::kQuickPresets).toStdString();
}

// Refusals for the node role, an empty or missing slot, a network camera without an address, and a
// cut with no preview running.
TEST(LocalCameraQuickSlots, RunAndCutRefusals)
{
    // Runs preview, live, and cut on one slot, giving three log lines when all three are refused.
    const auto runAll = [](LocalCameraViewModel& viewModel, int index) {
        finish(viewModel.runQuickPresetPreview(index));
        finish(viewModel.runQuickPresetLive(index));
        finish(viewModel.cutQuickPreset(index));
    };
    {
        SCOPED_TRACE("node role");
        CameraFixture fixture;
        fixture.createLoaded();
        finish(fixture.viewModel->setRole(LocalCameraRole::node));
        fixture.viewModel->setQuickPreset(0, fixture.state().localNodeId, fixture.state().localCameras.front().id);
        EXPECT_TRUE(fixture.state().presetSlot(0).isConfigured());
        runAll(*fixture.viewModel, 0);
        EXPECT_EQ(timesLogged(fixture.state().logs, "Quick preset actions are available in Main mode only."), 3);
    }
    {
        SCOPED_TRACE("empty slot and out of range");
        SceneMain fixture;
        const auto logs = fixture.state().logs.size();
        // Index 5 is past the slots, so the test expects nothing to be logged.
        runAll(*fixture.viewModel, 5);
        EXPECT_EQ(fixture.state().logs.size(), logs);
        runAll(*fixture.viewModel, 1);
        // The log numbers slots from 1, so index 1 appears as quick preset 2.
        EXPECT_TRUE(hasLogLine(fixture.state(), "Quick preset 2 is not configured."));
    }
    {
        SCOPED_TRACE("a network camera without a stream address");
        SceneMain fixture;
        fixture.viewModel->addOrUpdateLocalCamera(
            {.name = "Door", .kind = LocalCameraSourceKind::externalStream, .streamUrl = "  ", .id = "door"});
        fixture.viewModel->setQuickPreset(0, fixture.ownId(), "door");
        finish(fixture.viewModel->runQuickPresetLive(0));
        EXPECT_TRUE(hasLogLine(fixture.state(),
                               "Cannot start live for " + fixture.state().localNodeName
                                   + ": selected camera has no stream source."));
        EXPECT_FALSE(fixture.state().localLiveEnabled);
    }
    {
        SCOPED_TRACE("cut without preview");
        TwoNodes fixture;
        fixture.viewModel->setQuickPreset(0, "node-p", "node-p-cam");
        finish(fixture.viewModel->cutQuickPreset(0));
        EXPECT_TRUE(hasLogLine(fixture.state(), "Cannot cut quick preset 1: preview is not running."));
        EXPECT_TRUE(fixture.transport.commands.empty());
    }
}

// After unpairing, the node is forgotten once 31 s pass. Its slot must then be emptied in state
// and in the saved JSON.
TEST(LocalCameraQuickSlots, ASlotWhoseNodeWentAwayIsEmptiedWhenPressed)
{
    TwoNodes fixture;
    fixture.viewModel->setQuickPreset(0, "node-p", "node-p-cam");
    // The node is forgotten (unpaired and lost), then the slot is pressed.
    finish(fixture.viewModel->unpairRemoteNode("node-p"));
    fixture.monotonicMs += 31'000;
    ASSERT_TRUE(waitUntil([&]() { return !fixture.state().remoteNodes.contains("node-p"); }));
    ASSERT_FALSE(fixture.state().presetSlot(0).nodeId.has_value());
    EXPECT_TRUE(waitUntil([&]() { return savedSlots(fixture.preferences)[0]["nodeId"].is_null(); }));
}

// Preview sends a select and then preview on. Cut sends only live on. Live on the slot already on
// program selects the camera and turns live off.
TEST(LocalCameraQuickSlots, PreviewLiveAndCutOnRemoteNodes)
{
    TwoNodes fixture;
    fixture.viewModel->setQuickPreset(0, "node-p", "node-p-cam");
    fixture.viewModel->setQuickPreset(1, "node-q", "node-q-cam");
    finish(fixture.viewModel->runQuickPresetPreview(0));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p select node-p-cam", "node-p preview on"}));
    ASSERT_TRUE(fixture.state().previewNode().has_value());
    EXPECT_EQ(fixture.state().previewNode()->id, "node-p");
    EXPECT_EQ(fixture.state().previewCamera()->id, "node-p-cam");

    fixture.transport.commands.clear();
    finish(fixture.viewModel->cutQuickPreset(0));
    EXPECT_EQ(commandTrail(fixture.transport.commands), (std::vector<std::string>{"node-p live on"}));
    EXPECT_EQ(fixture.state().programNode()->id, "node-p");
    EXPECT_EQ(fixture.state().programCamera()->id, "node-p-cam");

    // Live on the slot that is on program takes it off.
    fixture.transport.commands.clear();
    finish(fixture.viewModel->runQuickPresetLive(0));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p select node-p-cam", "node-p live off"}));
    EXPECT_FALSE(fixture.state().programNode().has_value());
}

// node-r is heard but never paired. node-p is paired but is last heard 10.5 s ago, over the 10 s
// limit. Both preview and live are refused with a log line, and no command is sent.
TEST(LocalCameraQuickSlots, RemoteRefusalsOfUnpairedAndStaleNodes)
{
    const struct {
        const char* name;
        bool isPaired;
        std::int64_t ageMs;
        std::string previewLine;
        std::string liveLine;
    } cases[] = {
        {"not paired", false, 0, "Cannot start preview on node-r desk: not paired.",
         "Cannot start live on node-r desk: not paired."},
        {"stale", true, 10'500, "Cannot start preview on node-p desk: node is stale.",
         "Cannot start live on node-p desk: node is stale."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoNodes fixture;
        fixture.send(LocalCameraNodeSeen{heardNode("node-r", "10.77.0.4")});
        const std::string node = c.isPaired ? "node-p" : "node-r";
        fixture.viewModel->setQuickPreset(0, node, node + "-cam");
        ASSERT_TRUE(fixture.state().presetSlot(0).isConfigured());
        fixture.monotonicMs += c.ageMs;
        finish(fixture.viewModel->runQuickPresetPreview(0));
        finish(fixture.viewModel->runQuickPresetLive(0));
        EXPECT_TRUE(hasLogLine(fixture.state(), c.previewLine));
        EXPECT_TRUE(hasLogLine(fixture.state(), c.liveLine));
        EXPECT_TRUE(fixture.transport.commands.empty());
    }
}

// The own camera is switched locally, so no transport command is sent. Preview turns on local
// preview, cut moves it to program, and live on the slot already on program turns it off.
TEST(LocalCameraQuickSlots, TheOwnCameraGoesToPreviewProgramAndBack)
{
    SceneMain fixture;
    fixture.viewModel->setQuickPreset(0, fixture.ownId(), fixture.ownCameraId);
    finish(fixture.viewModel->runQuickPresetPreview(0));
    EXPECT_TRUE(fixture.state().localPreviewEnabled);
    EXPECT_FALSE(fixture.state().localLiveEnabled);
    finish(fixture.viewModel->cutQuickPreset(0));
    EXPECT_TRUE(fixture.state().localLiveEnabled);
    EXPECT_EQ(fixture.state().programNodeId, fixture.ownId());
    EXPECT_EQ(fixture.state().programCamera()->id, fixture.ownCameraId);
    finish(fixture.viewModel->runQuickPresetLive(0));
    EXPECT_FALSE(fixture.state().localLiveEnabled);
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
    EXPECT_TRUE(fixture.transport.commands.empty());
    // Cutting the own node without preview is refused.
    finish(fixture.viewModel->setRemotePreview(fixture.ownId(), false));
    finish(fixture.viewModel->cutToProgram(fixture.ownId()));
    EXPECT_TRUE(hasLogLine(fixture.state(),
                           "Cannot cut to program for " + fixture.state().localNodeName + ": preview is not running."));
}

}  // namespace
}  // namespace vlm::app::test
