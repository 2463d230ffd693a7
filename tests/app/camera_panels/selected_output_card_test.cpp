#include "views/screens/camera/output/selected_output_card.h"

#include "camera_state_fixture.h"
#include "l10n/app_localizations.h"
#include "support/wait_until.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/output/breakpoint_row.h"
#include "views/screens/camera/output/production_action_bar.h"
#include "views/screens/camera/output/production_monitor_tile.h"
#include "views/screens/camera/output/program_stream_viewport.h"
#include "views/screens/camera/output/remote_camera_dock.h"
#include "views/screens/camera/output/remote_camera_dock_item.h"
#include "views/screens/camera/output/url_row.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::CameraStateFixture;

class SelectedOutputCardTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::overrideActiveLocale(QLocale(QLocale::English)); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    SelectedOutputActions recording()
    {
        auto flag = [](bool on) { return on ? std::string("on") : std::string("off"); };
        return {.onRefreshDiscovery = [this]() { calls.push_back("refresh"); },
                .onSelectNode = [this](const std::string& id) { calls.push_back("select " + id); },
                .onSelectCamera = [this](const std::string& node, const std::string& camera) {
                    calls.push_back("camera " + node + " " + camera);
                },
                .onSetMic = [this, flag](const std::string& id, bool on) { calls.push_back("mic " + id + " " + flag(on)); },
                .onSetPreview = [this, flag](const std::string& id, bool on) {
                    calls.push_back("preview " + id + " " + flag(on));
                },
                .onSetLive = [this, flag](const std::string& id, bool on) { calls.push_back("live " + id + " " + flag(on)); },
                .onCutToProgram = [this](const std::string& id) { calls.push_back("cut " + id); }};
    }

    // The call a button makes, "disabled" when it cannot be pressed.
    std::string press(QPushButton* button)
    {
        if (!button->isEnabled())
            return "disabled";
        calls.clear();
        button->click();
        return calls.empty() ? "nothing" : calls.front();
    }

    std::vector<std::string> calls;
};

std::string tileNode(const ProductionMonitorTile* tile)
{
    return tile->config().node ? tile->config().node->id : std::string("none");
}

TEST_F(SelectedOutputCardTest, TheTargetsOfTheTruthTable)
{
    struct Row {
        const char* situation;
        std::function<void(CameraStateFixture&)> arrange;
        std::string programNode;
        QString programStatus;
        std::string previewNode;
        QString previewStatus;
        QString micLabel;
        std::string mic;
        QString previewLabel;
        std::string preview;
        std::string cut;
        QString liveLabel;
        std::string live;
    };
    const Row rows[] = {
        {"nothing selected", [](CameraStateFixture&) {}, "none", "Program", "none", "Selected output", "Start mic",
         "disabled", "Start preview", "disabled", "disabled", "Go live", "disabled"},
        {"A selected, idle", [](CameraStateFixture& f) { f.state.selectedNodeId = "A"; }, "none", "Program", "A",
         "Selected output", "Start mic", "mic A on", "Start preview", "preview A on", "disabled", "Go live", "live A on"},
        {"A selected and previewing",
         [](CameraStateFixture& f) {
             f.state.selectedNodeId = "A";
             f.node("A").previewEnabled = true;
         },
         "none", "Program", "A", "Preview", "Start mic", "mic A on", "Stop preview", "preview A off", "cut A", "Go live",
         "live A on"},
        {"A selected and idle, B previewing",
         [](CameraStateFixture& f) {
             f.state.selectedNodeId = "A";
             f.node("B").previewEnabled = true;
         },
         "none", "Program", "B", "Preview", "Start mic", "mic A on", "Stop preview", "preview B off", "cut B", "Go live",
         "live A on"},
        {"A on program and live, A selected",
         [](CameraStateFixture& f) {
             f.state.selectedNodeId = "A";
             f.state.programNodeId = "A";
             LocalCameraNode& a = f.node("A");
             a.liveEnabled = true;
             a.micEnabled = true;
         },
         "A", "Live", "none", "Selected output", "Stop mic", "mic A off", "Start preview", "disabled", "disabled",
         "Stop live", "live A off"},
        {"A on program and live, B selected, idle",
         [](CameraStateFixture& f) {
             f.state.selectedNodeId = "B";
             f.state.programNodeId = "A";
             f.node("A").liveEnabled = true;
         },
         "A", "Live", "B", "Selected output", "Start mic", "mic B on", "Start preview", "preview B on", "disabled",
         "Stop live", "live A off"},
    };
    for (const Row& row : rows) {
        CameraStateFixture fixture;
        fixture.node("A");
        fixture.node("B");
        row.arrange(fixture);
        SelectedOutputCard card;
        card.setValues(fixture.state, true, QStringLiteral("2 nodes"), recording());
        SCOPED_TRACE(row.situation);
        EXPECT_EQ(tileNode(card.programTile()), row.programNode);
        EXPECT_EQ(card.programTile()->config().statusLabel, row.programStatus);
        EXPECT_EQ(tileNode(card.previewTile()), row.previewNode);
        EXPECT_EQ(card.previewTile()->config().statusLabel, row.previewStatus);
        if (row.previewNode == "none") {
            EXPECT_EQ(card.previewTile()->caption(),
                      QStringLiteral("Select a paired camera node to control its active camera."));
        }
        ProductionActionBar* bar = card.actionBar();
        EXPECT_EQ(bar->micButton()->toolTip(), row.micLabel);
        EXPECT_EQ(press(bar->micButton()), row.mic);
        EXPECT_EQ(bar->previewButton()->toolTip(), row.previewLabel);
        EXPECT_EQ(press(bar->previewButton()), row.preview);
        EXPECT_EQ(press(bar->cutButton()), row.cut);
        EXPECT_EQ(bar->liveButton()->toolTip(), row.liveLabel);
        EXPECT_EQ(press(bar->liveButton()), row.live);
        EXPECT_EQ(card.selectedChip()->isHidden(), !fixture.state.selectedNodeId.has_value());
    }
}

TEST_F(SelectedOutputCardTest, ANodeThatCannotBeCommandedGetsNoEnabledButton)
{
    struct Case {
        const char* name;
        std::function<void(CameraStateFixture&)> arrange;
        bool enabled;
    };
    const Case cases[] = {
        {"fresh at exactly 10 s", [](CameraStateFixture& f) { f.node("A").lastSeenMs = CameraStateFixture::kNow - 10000; },
         true},
        {"stale at 10.001 s", [](CameraStateFixture& f) { f.node("A").lastSeenMs = CameraStateFixture::kNow - 10001; },
         false},
        {"empty pair token", [](CameraStateFixture& f) { f.node("A").pairToken = ""; }, false},
        {"transport down", [](CameraStateFixture& f) { f.state.isTransportRunning = false; }, false},
    };
    for (const Case& item : cases) {
        CameraStateFixture fixture;
        fixture.node("A").previewEnabled = true;
        fixture.state.selectedNodeId = "A";
        item.arrange(fixture);
        SelectedOutputCard card;
        card.setValues(fixture.state, fixture.state.isTransportRunning, QString(), recording());
        ProductionActionBar* bar = card.actionBar();
        for (QPushButton* button : {bar->micButton(), bar->previewButton(), bar->cutButton(), bar->liveButton()})
            EXPECT_EQ(button->isEnabled(), item.enabled) << item.name << " " << button->toolTip().toStdString();
        EXPECT_EQ(card.previewTile()->viewport()->config().canWatch, item.enabled) << item.name;
    }
}

TEST_F(SelectedOutputCardTest, ThisDevicesEntryIsControlledEvenWithTheTransportDown)
{
    CameraStateFixture fixture;
    fixture.addLocalCamera("local-cam", "Desk");
    fixture.state.selectedNodeId = fixture.state.localNodeId;
    fixture.state.isTransportRunning = false;
    SelectedOutputCard card;
    card.setValues(fixture.state, false, QString(), recording());
    EXPECT_EQ(press(card.actionBar()->previewButton()), "preview main-id on");
    EXPECT_TRUE(card.previewTile()->config().isLocal);
    EXPECT_EQ(card.previewTile()->sourceLine(), QStringLiteral("Device camera - front"));
}

TEST_F(SelectedOutputCardTest, TheDockListsPairedCamerasAndTapsSelectNodeThenCamera)
{
    CameraStateFixture fixture;
    LocalCameraNode& a = fixture.node("A");
    a.cameras.push_back(CameraStateFixture::camera("cam-A2", "Wide A"));
    fixture.node("B");
    LocalCameraNode& unpaired = fixture.node("C");
    unpaired.isPaired = false;
    fixture.node("D").lastSeenMs = CameraStateFixture::kNow - 10001;
    SelectedOutputCard card;
    card.setValues(fixture.state, true, QString(), recording());
    RemoteCameraDock* dock = card.dock();
    ASSERT_FALSE(dock->isHidden());
    EXPECT_EQ(dock->countText(), QStringLiteral("4"));
    EXPECT_EQ(dock->item("C", "cam-C"), nullptr);

    calls.clear();
    dock->item("A", "cam-A")->tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"select A"}));
    calls.clear();
    dock->item("A", "cam-A2")->tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"select A", "camera A cam-A2"}));
    calls.clear();
    dock->item("D", "cam-D")->tap();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dock->item("D", "cam-D")->values().canSelect);

    // A new state updates the same items in place.
    RemoteCameraDockItem* kept = dock->item("A", "cam-A");
    fixture.state.selectedNodeId = "A";
    card.setValues(fixture.state, false, QString(), recording());
    EXPECT_EQ(dock->item("A", "cam-A"), kept);
    EXPECT_EQ(kept->chipText(), QStringLiteral("Selected output"));
    EXPECT_FALSE(kept->values().canSelect);
}

TEST_F(SelectedOutputCardTest, ProgramSwitchesKeepTheMonitorsViewports)
{
    CameraStateFixture fixture;
    fixture.node("A").liveEnabled = true;
    fixture.node("B");
    fixture.state.programNodeId = "A";
    SelectedOutputCard card;
    card.setValues(fixture.state, true, QString(), recording());
    ProgramStreamViewport* program = card.programTile()->viewport();
    QWidget* shown = program->content();
    fixture.state.nowMs += 3000;
    card.setValues(fixture.state, true, QString(), recording());
    EXPECT_EQ(program->content(), shown);
    EXPECT_EQ(card.programTile()->viewport(), program);
}

TEST_F(SelectedOutputCardTest, CopyTakesTheStoredAddressWhileTheRowMasksItsSecrets)
{
    CameraStateFixture fixture;
    fixture.node("A").cameras.front().streamUrl = "http://admin:s3cret@127.0.0.1:9/live.mjpg?token=t0ken&x=1";
    fixture.state.selectedNodeId = "A";
    SelectedOutputCard card;
    card.setValues(fixture.state, true, QString(), recording());
    UrlRow* row = card.previewTile()->urlRow();
    ASSERT_FALSE(row->isHidden());
    EXPECT_FALSE(row->shownText().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(row->shownText(), QStringLiteral("http://***@127.0.0.1:9/live.mjpg?token=***&x=1"));
    row->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("http://admin:s3cret@127.0.0.1:9/live.mjpg?token=t0ken&x=1"));
}

TEST_F(SelectedOutputCardTest, ButtonsAndMonitorsFollowTheirBreakpoints)
{
    struct Case {
        int width;
        bool buttonsInARow;
        bool monitorsSideBySide;
    };
    const Case cases[] = {{720, true, true}, {719, true, false}, {640, true, false}, {639, false, false}};
    for (const Case& item : cases) {
        ProductionActionBar bar;
        bar.resize(item.width, 200);
        bar.show();
        ASSERT_TRUE(test::waitUntil([&] { return bar.isVisible(); }));
        test::pumpEvents(20);
        EXPECT_EQ(bar.isOneRow(), item.buttonsInARow) << item.width;
        BreakpointRow monitors(SelectedOutputCard::kMonitorsBreakpoint, 12);
        monitors.resize(item.width, 400);
        monitors.show();
        test::pumpEvents(20);
        EXPECT_EQ(monitors.isRow(), item.monitorsSideBySide) << item.width;
    }
}

}  // namespace
}  // namespace vlm::app
