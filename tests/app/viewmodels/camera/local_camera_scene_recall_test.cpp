/*
 * Tests of scene recall on a Main that has two paired nodes. Starting a scene live or on preview
 * walks its quick slots in turn and sends select, live and preview commands through the recording
 * transport. Stop-all turns live off before preview on each switched-on node. A status report or
 * hello that crossed a command is held back until CommandedSwitches::kTrustMs has passed or the
 * node has confirmed the command. Each test drives the view model, flattens the sent commands with
 * commandTrail, and checks that trail against the program node and active scene. Tests move
 * monotonicMs forward so that later reports count as the node's own word.
 */
#include "program_scene_fixture.h"

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// A Main with paired nodes P and Q, both fresh and idle.
template <class Transport = RecordingTransport>
struct RecallMainWith : SceneMainWith<Transport> {
    // Pairs P and Q with the pair helper's default switches, then empties the command list so each
    // test's trail holds only what the test itself causes.
    RecallMainWith()
    {
        this->pair("node-p", "10.77.0.2");
        this->pair("node-q", "10.77.0.3");
        this->transport.commands.clear();
    }

    // A scene whose two quick slots name P's and Q's cameras, with nothing on program.
    std::string twoSlotScene(const std::string& name)
    {
        // Fills slots 0 and 1 on a fresh fixture and returns the saved scene's id; nothing is on
        // program yet, so the scene stores no program source.
        this->viewModel->setQuickPreset(0, "node-p", "node-p-cam");
        this->viewModel->setQuickPreset(1, "node-q", "node-q-cam");
        return this->saveScene(name);
    }
};

using RecallMain = RecallMainWith<>;

// Each slot is selected and then cut live; the next slot is selected while the previous node is
// still live, so the previous node's live and preview go off only just before the next node goes
// live.
TEST(LocalCameraSceneRecall, StartingLiveCutsEverySlotInTurnAndEndsOnTheLast)
{
    RecallMain fixture;
    const std::string id = fixture.twoSlotScene("Two cameras");
    finish(fixture.viewModel->startPresetLive(id));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p select node-p-cam", "node-p live on", "node-q select node-q-cam",
                                        "node-p live off", "node-p preview off", "node-q live on"}));
    // The last slot cut stays on program, together with its slot's camera and the scene as the
    // active one.
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
    EXPECT_EQ(fixture.state().programCamera()->id, "node-q-cam");
    EXPECT_EQ(fixture.state().activePresetId, id);
}

// While a live command is fresh, an older status report can't undo it; once the trust window has
// passed, reports decide again.
TEST(LocalCameraSceneRecall, AStatusThatCrossedTheLiveCommandDoesNotLoseTheProgram)
{
    RecallMain fixture;
    const std::string id = fixture.twoSlotScene("Two cameras");
    finish(fixture.viewModel->startPresetLive(id));
    ASSERT_EQ(fixture.state().programNodeId, "node-q");
    // Q's report of its camera selection, written before it went live, arrives after the Main
    // sent it live: the command stands.
    const QString mainId = QString::fromStdString(fixture.ownId());
    // q is sent unchanged from heardNode, and the later check shows that this counts as a report
    // of Q not live.
    LocalCameraNode q = heardNode("node-q", "10.77.0.3");
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-q", q});
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
    EXPECT_TRUE(fixture.state().remoteNodes.find("node-q")->liveEnabled);
    // Later, a report that Q is off is Q's own word and takes it off program.
    fixture.monotonicMs += CommandedSwitches::kTrustMs + 1;
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-q", q});
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
    // Its next report that it is live puts it back.
    q.liveEnabled = true;
    q.previewEnabled = true;
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-q", q});
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
    EXPECT_EQ(fixture.state().programCamera()->id, "node-q-cam");
    // A live report while another node is on program changes nothing.
    LocalCameraNode p = heardNode("node-p", "10.77.0.2");
    p.liveEnabled = true;
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-p", p});
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
}

// A report that matches the command ends the trust window at once, so the report at 215 counts
// without any clock advance.
TEST(LocalCameraSceneRecall, AReportThatAgreesWithTheCommandEndsTheWaitForIt)
{
    RecallMain fixture;
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    const QString mainId = QString::fromStdString(fixture.ownId());
    LocalCameraNode q = heardNode("node-q", "10.77.0.3");
    q.liveEnabled = true;
    q.previewEnabled = true;
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-q", q});
    // Within the window, but after Q confirmed: Q going off on its own counts.
    q.liveEnabled = false;
    fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-q", q});
    EXPECT_FALSE(fixture.state().remoteNodes.find("node-q")->liveEnabled);
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
}

// On preview no live command is sent: each slot is selected and previewed, and the previous node's
// preview goes off before the next one's goes on.
TEST(LocalCameraSceneRecall, StartingOnPreviewPreviewsEverySlotInTurn)
{
    RecallMain fixture;
    const std::string id = fixture.twoSlotScene("Two cameras");
    finish(fixture.viewModel->startPresetPreview(id));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p select node-p-cam", "node-p preview on", "node-q select node-q-cam",
                                        "node-p preview off", "node-q preview on"}));
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
}

// Because Q was on program when the scene was saved, the scene stores a program source, and recall
// cuts only that source and ignores slot 0's P.
TEST(LocalCameraSceneRecall, TheProgramSourceIsCutInsteadOfTheSlots)
{
    RecallMain fixture;
    fixture.viewModel->setQuickPreset(0, "node-p", "node-p-cam");
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    const std::string id = fixture.saveScene("Q on program");
    ASSERT_TRUE(fixture.state().savedPresets.front().programSource.has_value());
    // Q is taken off again so that the recall has to send the live command itself.
    finish(fixture.viewModel->setRemoteLive("node-q", false));
    fixture.transport.commands.clear();
    finish(fixture.viewModel->startPresetLive(id));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-q select node-q-cam", "node-q live on"}));
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
}

// Once P is unpaired the stored program source can't be reached; a preview recall leaves the
// program source alone and logs nothing, while a live recall logs the source as unavailable and
// sends no command.
TEST(LocalCameraSceneRecall, AnUnavailableProgramSourceIsLoggedOnlyWhenGoingLive)
{
    RecallMain fixture;
    finish(fixture.viewModel->setRemoteLive("node-p", true));
    const std::string id = fixture.saveScene("P on program");
    finish(fixture.viewModel->unpairRemoteNode("node-p"));
    fixture.transport.commands.clear();
    finish(fixture.viewModel->startPresetPreview(id));
    EXPECT_FALSE(hasLogLine(fixture.state(), "Scene source: node unavailable."));
    finish(fixture.viewModel->startPresetLive(id));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Scene source: node unavailable."));
    EXPECT_TRUE(fixture.transport.commands.empty());
}

// With P unheard for 10.5 s the recall calls P's desk stale by name and sends nothing.
TEST(LocalCameraSceneRecall, AStaleProgramSourceIsNamed)
{
    RecallMain fixture;
    finish(fixture.viewModel->setRemoteLive("node-p", true));
    const std::string id = fixture.saveScene("P on program");
    fixture.transport.commands.clear();
    fixture.monotonicMs += 10'500;
    finish(fixture.viewModel->startPresetLive(id));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Scene source: node-p desk is stale."));
    EXPECT_TRUE(fixture.transport.commands.empty());
}

// Each of the three preset actions logs its own "not found" line for an unknown id.
TEST(LocalCameraSceneRecall, RefusalsOfRoleAndUnknownScenes)
{
    {
        SCOPED_TRACE("unknown scene");
        RecallMain fixture;
        finish(fixture.viewModel->startPresetLive("none"));
        finish(fixture.viewModel->startPresetPreview("none"));
        finish(fixture.viewModel->stopAllInPreset("none"));
        for (const char* line : {"Cannot start preset live: not found.", "Cannot start preset preview: not found.",
                                 "Cannot stop preset: not found."})
            EXPECT_TRUE(hasLogLine(fixture.state(), line)) << line;
    }
    {
        SCOPED_TRACE("off role");
        // A plain CameraFixture is not in Main mode, so all three actions are refused with the
        // same line, logged once for each call.
        CameraFixture fixture;
        fixture.createLoaded();
        finish(fixture.viewModel->startPresetLive("any"));
        finish(fixture.viewModel->startPresetPreview("any"));
        finish(fixture.viewModel->stopAllInPreset("any"));
        EXPECT_EQ(timesLogged(fixture.state().logs, "Preset actions are available in Main mode only."), 3);
    }
}

// Recall restores the look and layout from the scene but keeps the current moment: fade, standby,
// clock mode and countdown. The aspect comes from the scene unless it is locked.
TEST(LocalCameraSceneRecall, RecallKeepsTheMomentAndTheLockedAspect)
{
    for (const bool aspectLocked : {false, true}) {
        SCOPED_TRACE(aspectLocked);
        SceneMain fixture;
        fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.logoEnabled = true,
                                                              .clockMode = ProgramClockMode::clock,
                                                              .filter = ProgramFilter::warm,
                                                              .aspect = ProgramAspect::square1x1}));
        fixture.viewModel->setProgramLayoutSlot(0, "node-x", "cam-x");
        fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::grid);
        const std::string id = fixture.saveScene("Square");
        fixture.viewModel->setProgramLayoutMode(CameraPresetLayoutMode::single);
        fixture.viewModel->clearProgramLayoutSlot(0);
        // These values stand for the moment after the save; the moment fields must survive the
        // recall, and the look fields must give way to the scene's.
        fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.fadeToBlack = true,
                                                              .clockMode = ProgramClockMode::countdown,
                                                              .countdownEndMs = 42'000,
                                                              .standbyEnabled = true,
                                                              .aspect = ProgramAspect::portrait9x16}));
        // The second argument locks the aspect, so portrait9x16 stays when it is true.
        fixture.viewModel->applyPreset(id, aspectLocked);
        const LocalCameraVmState& state = fixture.state();
        EXPECT_TRUE(state.programFx.fadeToBlack);
        EXPECT_TRUE(state.programFx.standbyEnabled);
        EXPECT_EQ(state.programFx.clockMode, ProgramClockMode::countdown);
        EXPECT_EQ(state.programFx.countdownEndMs, 42'000);
        EXPECT_EQ(state.programFx.filter, ProgramFilter::warm);
        EXPECT_TRUE(state.programFx.logoEnabled);
        EXPECT_EQ(state.programFx.aspect, aspectLocked ? ProgramAspect::portrait9x16 : ProgramAspect::square1x1);
        EXPECT_EQ(state.programLayoutMode, CameraPresetLayoutMode::grid);
        EXPECT_EQ(state.programLayoutSlot(0), (ProgramLayoutSlot{"node-x", "cam-x", ""}));
        EXPECT_EQ(state.activePresetId, id);
    }
}

// A stored scene with three empty slots, grid layout and no fx: recall adopts its three slots, but
// the layout stays single and the live mono filter stays.
TEST(LocalCameraSceneRecall, ASceneStoredWithoutALookSetsOnlyItsSlots)
{
    CountingPreferences preferences;
    CameraPreset stored;
    stored.id = "scene-old";
    stored.name = "Old";
    stored.sceneSlots = {CameraPresetSlot{}, CameraPresetSlot{}, CameraPresetSlot{}};
    stored.layoutMode = CameraPresetLayoutMode::grid;
    // Written as a JSON array under the saved-presets key before the fixture loads, so it is read
    // as the stored library.
    preferences.setString(LocalCameraStore::kSavedPresets,
                          QString::fromStdString(nlohmann::ordered_json::array({stored.toJson()}).dump()));
    CameraFixture fixture(&preferences);
    fixture.createLoaded();
    fixture.viewModel->setProgramFx(ProgramFx{}.copyWith({.filter = ProgramFilter::mono}));
    fixture.viewModel->applyPreset("scene-old");
    EXPECT_EQ(fixture.state().activePresetId, "scene-old");
    EXPECT_EQ(fixture.state().quickPresets.size(), 3u);
    EXPECT_EQ(fixture.state().programLayoutMode, CameraPresetLayoutMode::single);
    EXPECT_EQ(fixture.state().programFx.filter, ProgramFilter::mono);
}

// A scene saved with the camera off: recall sets the local camera off and sends only P's live off;
// it sends no preview off and cuts nothing for the Q slot.
TEST(LocalCameraSceneRecall, ASceneWithTheCameraOffTakesTheProgramNodeOffAndCutsNothing)
{
    RecallMain fixture;
    fixture.viewModel->setQuickPreset(0, "node-q", "node-q-cam");
    fixture.viewModel->setLocalMainCameraOff(true);
    const std::string id = fixture.saveScene("Dark");
    fixture.viewModel->setLocalMainCameraOff(false);
    finish(fixture.viewModel->setRemoteLive("node-p", true));
    fixture.transport.commands.clear();
    finish(fixture.viewModel->startPresetLive(id));
    EXPECT_EQ(commandTrail(fixture.transport.commands), (std::vector<std::string>{"node-p live off"}));
    EXPECT_TRUE(fixture.state().localCameraOff);
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
}

// The own camera is in slot 0 of three slots, which addQuickSlot makes possible; stop-all must
// turn each switched-on source's live off before its preview.
TEST(LocalCameraSceneRecall, StopAllTurnsLiveOffBeforePreviewOnEachNode)
{
    RecallMain fixture;
    fixture.viewModel->addQuickSlot();
    fixture.viewModel->setQuickPreset(0, fixture.ownId(), fixture.ownCameraId);
    fixture.viewModel->setQuickPreset(1, "node-p", "node-p-cam");
    fixture.viewModel->setQuickPreset(2, "node-q", "node-q-cam");
    const std::string id = fixture.saveScene("All");
    finish(fixture.viewModel->setRemoteLive(fixture.ownId(), true));
    // The nodes report: P live and previewing, Q previewing.
    LocalCameraNode p = heardNode("node-p", "10.77.0.2");
    p.liveEnabled = true;
    p.previewEnabled = true;
    fixture.send(LocalCameraNodeStatusReceived{QString::fromStdString(fixture.ownId()), "token-node-p", p});
    LocalCameraNode q = heardNode("node-q", "10.77.0.3");
    q.previewEnabled = true;
    fixture.send(LocalCameraNodeStatusReceived{QString::fromStdString(fixture.ownId()), "token-node-q", q});
    fixture.transport.commands.clear();

    std::vector<std::pair<bool, bool>> ownSwitches;
    // The lambda runs in listening's context, so the connection ends when listening goes out of
    // scope at the end of the test.
    QObject listening;
    QObject::connect(fixture.viewModel.get(), &StateNotifierBase::changed, &listening, [&]() {
        const std::pair<bool, bool> now{fixture.state().localLiveEnabled, fixture.state().localPreviewEnabled};
        // Only changes of the own pair are recorded, so repeated change signals with the same
        // switches add no entry.
        if (ownSwitches.empty() || ownSwitches.back() != now)
            ownSwitches.push_back(now);
    });
    // Seeds the trail with the starting state; the expected trail shows own live going off first,
    // then own preview.
    ownSwitches.push_back({fixture.state().localLiveEnabled, fixture.state().localPreviewEnabled});
    finish(fixture.viewModel->stopAllInPreset(id));
    EXPECT_EQ(ownSwitches, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {false, false}}));
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-p live off", "node-p preview off", "node-q preview off"}));
    EXPECT_TRUE(hasLogLine(fixture.state(), "Stopped all in preset \"All\"."));
}

TEST(LocalCameraSceneRecall, TwoRecallsStartedTogetherDoNotInterleave)
{
    // Three actions are started before any is finished; the trail shows each running to its end in
    // call order, with no commands of one mixed into another.
    RecallMainWith<SlowCommandTransport> fixture;
    const std::string both = fixture.twoSlotScene("Both");
    // Reuses the same fixture's slots in reverse order, so the second recall starts with Q, which
    // is already on program.
    fixture.viewModel->setQuickPreset(0, "node-q", "node-q-cam");
    fixture.viewModel->setQuickPreset(1, "node-p", "node-p-cam");
    const std::string reversed = fixture.saveScene("Reversed");
    auto first = fixture.viewModel->startPresetLive(both);
    auto second = fixture.viewModel->startPresetLive(reversed);
    auto third = fixture.viewModel->stopAllInPreset(both);
    finish(first);
    finish(second);
    finish(third);
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{// Both: P, then Q.
                                        "node-p select node-p-cam", "node-p live on", "node-q select node-q-cam",
                                        "node-p live off", "node-p preview off", "node-q live on",
                                        // Reversed: Q is on program, so its press takes it off; then P.
                                        "node-q select node-q-cam", "node-q live off", "node-p select node-p-cam",
                                        "node-q preview off", "node-p live on",
                                        // Stop all of Both: P is live and previewing, Q idle.
                                        "node-p live off", "node-p preview off"}));
    // The last action, stop-all of Both, leaves Both as the active scene.
    EXPECT_EQ(fixture.state().activePresetId, both);
    EXPECT_TRUE(hasLogLine(fixture.state(), "Stopped all in preset \"Both\"."));
}

// P went live and off again within one recall. Its reports written along the way arrive in
// order after the recall: the first one, from before the live command, happens to agree with
// where the commands left P, and must not open the door for the next one, which says live.
TEST(LocalCameraSceneRecall, ReportsOfAnEarlierRecallDoNotSkipTheNextRecallsLiveCommand)
{
    RecallMain fixture;
    const std::string both = fixture.twoSlotScene("Both");
    fixture.viewModel->setQuickPreset(0, "node-q", "node-q-cam");
    fixture.viewModel->setQuickPreset(1, "node-p", "node-p-cam");
    const std::string reversed = fixture.saveScene("Reversed");
    finish(fixture.viewModel->startPresetLive(both));
    ASSERT_EQ(fixture.state().programNodeId, "node-q");

    const QString mainId = QString::fromStdString(fixture.ownId());
    LocalCameraNode p = heardNode("node-p", "10.77.0.2");
    const struct {
        bool isLive;
        bool isPreviewing;
    } pReports[] = {{false, false}, {true, true}};
    // P's reports arrive in the order P wrote them: off from before the first recall's live
    // command, then live and previewing.
    for (const auto& report : pReports) {
        p.liveEnabled = report.isLive;
        p.previewEnabled = report.isPreviewing;
        fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-p", p});
    }
    // Only the first report is taken, because it matches where the commands left P; the live
    // report after it is still held back as older than the commands.
    EXPECT_FALSE(fixture.state().remoteNodes.find("node-p")->liveEnabled);
    EXPECT_FALSE(fixture.state().remoteNodes.find("node-p")->previewEnabled);

    fixture.transport.commands.clear();
    // Recalling Reversed must still send P's live command last, rather than skip it on the
    // strength of the ignored live report.
    finish(fixture.viewModel->startPresetLive(reversed));
    const std::vector<std::string> trail = commandTrail(fixture.transport.commands);
    ASSERT_FALSE(trail.empty());
    EXPECT_EQ(trail.back(), "node-p live on");
    EXPECT_EQ(fixture.state().programNodeId, "node-p");
    // P's reports of the first recall's later commands change nothing now.
    for (const bool isPreviewing : {true, false}) {
        p.liveEnabled = false;
        p.previewEnabled = isPreviewing;
        fixture.send(LocalCameraNodeStatusReceived{mainId, "token-node-p", p});
    }
    EXPECT_EQ(fixture.state().programNodeId, "node-p");
}

// A node's hello carries its switches too, and can be written before a command arrives.
TEST(LocalCameraSceneRecall, AHelloThatCrossedTheLiveCommandDoesNotUndoIt)
{
    RecallMain fixture;
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    // A default hello from Q after its live command leaves Q recorded as live, so the later off
    // command is still sent and takes Q off program.
    fixture.send(LocalCameraNodeSeen{heardNode("node-q", "10.77.0.3")});
    EXPECT_TRUE(fixture.state().remoteNodes.find("node-q")->liveEnabled);
    fixture.transport.commands.clear();
    finish(fixture.viewModel->setRemoteLive("node-q", false));
    EXPECT_EQ(commandTrail(fixture.transport.commands), (std::vector<std::string>{"node-q live off"}));
    EXPECT_FALSE(fixture.state().programNodeId.has_value());
}

// Switching the camera off on a scene that is not active only logs the change; on the active scene
// it sets the local camera off and takes the program node off, and switching it back on recuts the
// scene's program source.
TEST(LocalCameraSceneRecall, SwitchingTheCameraOfAScene)
{
    RecallMain fixture;
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    const std::string active = fixture.saveScene("Q live");
    const std::string other = fixture.saveScene("Other");
    fixture.viewModel->applyPreset(active);
    fixture.transport.commands.clear();

    fixture.viewModel->setPresetCameraOff(other, true);
    EXPECT_TRUE(hasLogLine(fixture.state(), "Scene \"Other\" camera turned off."));
    pumpEvents(20);
    EXPECT_FALSE(fixture.state().localCameraOff);
    EXPECT_TRUE(fixture.transport.commands.empty());

    // The effect is asynchronous, so the test waits for localCameraOff before reading the trail.
    fixture.viewModel->setPresetCameraOff(active, true);
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().localCameraOff; }));
    EXPECT_EQ(commandTrail(fixture.transport.commands), (std::vector<std::string>{"node-q live off"}));
    EXPECT_TRUE(fixture.state().savedPresets.front().cameraOff);

    fixture.transport.commands.clear();
    fixture.viewModel->setPresetCameraOff(active, false);
    EXPECT_TRUE(hasLogLine(fixture.state(), "Scene \"Q live\" camera turned on."));
    // Turning the camera back on reselects Q's camera and sends Q live again.
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().programNodeId == "node-q"; }));
    EXPECT_FALSE(fixture.state().localCameraOff);
    EXPECT_EQ(commandTrail(fixture.transport.commands),
              (std::vector<std::string>{"node-q select node-q-cam", "node-q live on"}));
}

// applyPreset restores the slots without sending a command or moving the program node, and binds
// the scene, so a later fx change reaches the saved scene without an update.
TEST(LocalCameraSceneRecall, ApplyBindsTheLookAndLeavesTheProgramCamera)
{
    RecallMain fixture;
    fixture.viewModel->addLowerThird(ProgramLowerThird{.id = "a"});
    const std::string id = fixture.twoSlotScene("Two cameras");
    finish(fixture.viewModel->setRemoteLive("node-q", true));
    // Clearing slot 0 first proves that the apply really restored P into it.
    fixture.viewModel->setQuickPreset(0, std::nullopt, std::nullopt);
    fixture.transport.commands.clear();
    fixture.viewModel->applyPreset(id);
    EXPECT_EQ(fixture.state().quickPresets[0].nodeId, "node-p");
    EXPECT_EQ(fixture.state().programNodeId, "node-q");
    EXPECT_TRUE(fixture.transport.commands.empty());
    fixture.viewModel->setProgramFx(fixture.state().programFx.copyWith({.filter = ProgramFilter::noir}));
    ASSERT_TRUE(waitUntil([&]() { return fixture.state().savedPresets.front().fx->filter == ProgramFilter::noir; }));
}

}  // namespace
}  // namespace vlm::app::test
