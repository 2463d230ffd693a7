#include "views/screens/camera/panels/main_panel.h"

#include "camera_state_fixture.h"
#include "app/widget_input.h"
#include "l10n/app_localizations.h"
#include "views/screens/camera/output/selected_output_card.h"
#include "views/screens/camera/panels/compact_button.h"
#include "views/screens/camera/panels/empty_panel.h"
#include "views/screens/camera/panels/node_list_filter.h"
#include "views/screens/camera/panels/panel_section_header.h"
#include "views/screens/camera/panels/panel_texts.h"
#include "views/screens/camera/panels/remote_camera_row.h"
#include "views/screens/camera/panels/remote_node_action_bar_compact.h"
#include "support/wait_until.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/search_field.h"

#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::CameraStateFixture;

class MainPanelTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::overrideActiveLocale(QLocale(QLocale::English)); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    MainPanelActions recording()
    {
        MainPanelActions actions;
        actions.onSelectNode = [this](const std::string& id) { calls.push_back("select " + id); };
        actions.onPairNode = [this](const LocalCameraNode& node) { calls.push_back("pair " + node.id); };
        actions.onUnpairNode = [this](const LocalCameraNode& node) { calls.push_back("unpair " + node.id); };
        actions.onSelectRemoteCamera = [this](const std::string& node, const std::string& camera) {
            calls.push_back("camera " + node + " " + camera);
        };
        actions.onSetMic = [this](const std::string& id, bool on) { calls.push_back("mic " + id + (on ? " on" : " off")); };
        actions.onSetPreview = [this](const std::string& id, bool on) {
            calls.push_back("preview " + id + (on ? " on" : " off"));
        };
        actions.onSetLive = [this](const std::string& id, bool on) { calls.push_back("live " + id + (on ? " on" : " off")); };
        actions.onCutToProgram = [this](const std::string& id) { calls.push_back("cut " + id); };
        return actions;
    }

    std::vector<std::string> calls;
};

std::vector<std::string> shownIds(const MainPanel& panel)
{
    std::vector<std::string> ids;
    for (RemoteNodePanel* node : panel.nodePanels())
        ids.push_back(node->values().node.id);
    return ids;
}

void typeFilter(MainPanel& panel, const QString& text)
{
    panel.filterField()->setFocus();
    vlm::app::testing::typeText(panel.filterField(), text);
}

TEST(PanelTexts, CountsInEnglishAndThai)
{
    struct Case {
        QLocale::Language language;
        int nodes;
        int paired;
        QString summary;
    };
    const Case cases[] = {
        {QLocale::English, 0, 0, QStringLiteral("No nodes  ·  No paired nodes")},
        {QLocale::English, 1, 1, QStringLiteral("1 node  ·  1 paired node")},
        {QLocale::English, 4, 2, QStringLiteral("4 nodes  ·  2 paired nodes")},
        {QLocale::Thai, 0, 0, QStringLiteral("ยังไม่พบ Node  ·  ยังไม่มี Node ที่ pair แล้ว")},
        {QLocale::Thai, 1, 1, QStringLiteral("พบ 1 Node  ·  pair แล้ว 1 Node")},
        {QLocale::Thai, 4, 2, QStringLiteral("พบ 4 Node  ·  pair แล้ว 2 Node")},
    };
    for (const Case& item : cases) {
        AppLocalizations::overrideActiveLocale(QLocale(item.language));
        EXPECT_EQ(PanelTexts::summary(item.nodes, item.paired), item.summary);
    }
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    EXPECT_EQ(PanelTexts::localCameraCount(3), QStringLiteral("กล้อง 3 ตัว"));
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    EXPECT_EQ(PanelTexts::localCameraCount(1), QStringLiteral("1 camera"));
    EXPECT_EQ(PanelTexts::localCameraCount(2), QStringLiteral("2 cameras"));
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(NodeListFilter, MatchesNamesAndIdsOfNodesAndCamerasIgnoringCaseWithoutTrimming)
{
    CameraStateFixture fixture;
    fixture.node("stage").cameras.front().name = "wide angle";
    fixture.node("desk").name = "Front Desk";
    fixture.node("booth").cameras.front().id = "cam-xyz";
    const std::vector<LocalCameraNode> nodes = fixture.state.visibleNodes();
    struct Case {
        QString query;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {QString(), {"stage", "desk", "booth"}},
        {QStringLiteral("WIDE"), {"stage"}},
        {QStringLiteral("front"), {"desk"}},
        {QStringLiteral(" desk"), {"desk"}},
        {QStringLiteral(" stage"), {"stage"}},
        {QStringLiteral("stage "), {}},
        {QStringLiteral("XYZ"), {"booth"}},
        {QStringLiteral("node "), {"stage", "booth"}},
        {QStringLiteral("nothing"), {}},
    };
    for (const Case& item : cases) {
        std::vector<std::string> kept;
        for (const LocalCameraNode& node : filterNodes(nodes, item.query))
            kept.push_back(node.id);
        EXPECT_EQ(kept, item.kept) << item.query.toStdString();
    }
}

TEST_F(MainPanelTest, FromFourNodesTheListGetsASummaryAndAFilterThatIsClearedWhenItHides)
{
    CameraStateFixture fixture;
    fixture.addLocalCamera("local-cam", "Desk camera");
    for (const char* id : {"A", "B"})
        fixture.node(id).isPaired = false;
    LocalCameraNode& c = fixture.node("C");
    c.isPaired = false;
    c.cameras.front().name = "wide angle";
    // The panel places the manager's card and owns it from then on.
    MainPanel panel(recording(), new QWidget);
    panel.setCameraState(fixture.state);
    EXPECT_FALSE(panel.filterField()->isHidden());
    EXPECT_EQ(panel.sectionHeader()->title(), QStringLiteral("4 nodes  ·  1 paired node"));
    EXPECT_EQ(shownIds(panel), (std::vector<std::string>{"main-id", "A", "B", "C"}));

    typeFilter(panel, QStringLiteral("WIDE"));
    EXPECT_EQ(panel.query(), QStringLiteral("WIDE"));
    EXPECT_EQ(shownIds(panel), (std::vector<std::string>{"C"}));
    EXPECT_FALSE(panel.clearButton()->isHidden());

    typeFilter(panel, QStringLiteral("zzz"));
    EXPECT_TRUE(shownIds(panel).empty());
    EXPECT_FALSE(panel.emptyPanel()->isHidden());
    EXPECT_EQ(panel.emptyPanel()->title(), QStringLiteral("No camera nodes found"));

    // One node lost: the field hides and takes its filter with it.
    fixture.state.remoteNodes.erase("B");
    panel.setCameraState(fixture.state);
    EXPECT_TRUE(panel.filterField()->isHidden());
    EXPECT_TRUE(panel.sectionHeader()->isHidden());
    EXPECT_TRUE(panel.query().isEmpty());
    EXPECT_TRUE(panel.filterField()->text().isEmpty());
    EXPECT_EQ(shownIds(panel), (std::vector<std::string>{"main-id", "A", "C"}));
    EXPECT_TRUE(panel.emptyPanel()->isHidden());
}

TEST_F(MainPanelTest, TheClearButtonEmptiesTheFilter)
{
    CameraStateFixture fixture;
    for (const char* id : {"A", "B", "C", "D"})
        fixture.node(id);
    MainPanel panel(recording(), nullptr);
    panel.setCameraState(fixture.state);
    typeFilter(panel, QStringLiteral("Node A"));
    EXPECT_EQ(shownIds(panel), (std::vector<std::string>{"A"}));
    panel.clearButton()->click();
    EXPECT_TRUE(panel.query().isEmpty());
    EXPECT_TRUE(panel.clearButton()->isHidden());
    EXPECT_EQ(shownIds(panel).size(), 4u);
}

TEST_F(MainPanelTest, FreshnessAndTheTransportDecideWhatANodeOffers)
{
    struct Case {
        const char* name;
        long long ageMs;
        bool transport;
        bool staleTag;
        bool controls;
    };
    const Case cases[] = {
        {"exactly 10 s", 10000, true, false, true},
        {"10.001 s", 10001, true, true, false},
        {"transport down, fresh", 0, false, false, false},
        {"transport down, stale", 20000, false, true, false},
    };
    for (const Case& item : cases) {
        CameraStateFixture fixture;
        fixture.state.isTransportRunning = item.transport;
        LocalCameraNode& paired = fixture.node("A");
        paired.previewEnabled = true;
        paired.lastSeenMs = CameraStateFixture::kNow - item.ageMs;
        LocalCameraNode& unpaired = fixture.node("B");
        unpaired.isPaired = false;
        unpaired.lastSeenMs = CameraStateFixture::kNow - item.ageMs;
        MainPanel panel(recording(), nullptr);
        panel.setCameraState(fixture.state);
        SCOPED_TRACE(item.name);
        RemoteNodePanel* a = panel.nodePanel("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->tags().contains(QStringLiteral("Stale")), item.staleTag);
        RemoteNodeActionBarCompact* bar = a->actionBar();
        EXPECT_EQ(bar->micButton()->isEnabled(), item.controls);
        EXPECT_EQ(bar->previewButton()->isEnabled(), item.controls);
        EXPECT_EQ(bar->liveButton()->isHidden(), !item.controls);
        EXPECT_EQ(bar->cutButton()->isHidden(), !item.controls);
        EXPECT_EQ(a->cameraRow("cam-A")->canSelect(), item.controls);
        EXPECT_EQ(panel.nodePanel("B")->pairButton()->isEnabled(), item.controls);
        EXPECT_FALSE(a->unpairButton()->isHidden());
    }
}

TEST_F(MainPanelTest, ThisDevicesEntryAlwaysWorksAndIsNeverPairedOrUnpaired)
{
    CameraStateFixture fixture;
    fixture.addLocalCamera("local-cam", "Desk camera");
    fixture.state.isTransportRunning = false;
    fixture.state.localPreviewEnabled = true;
    MainPanel panel(recording(), nullptr);
    panel.setCameraState(fixture.state);
    RemoteNodePanel* local = panel.nodePanel("main-id");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->secondLine(), QStringLiteral("1 camera"));
    EXPECT_EQ(local->tags(), (QStringList{QStringLiteral("Preview"), QStringLiteral("Mic off")}));
    EXPECT_TRUE(local->pairButton()->isHidden());
    EXPECT_TRUE(local->unpairButton()->isHidden());
    calls.clear();
    local->actionBar()->cutButton()->click();
    local->actionBar()->micButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"cut main-id", "mic main-id on"}));
}

TEST_F(MainPanelTest, TheNodeCardsLinesTagsAndSwitches)
{
    CameraStateFixture fixture;
    LocalCameraNode& live = fixture.node("A", "10.0.0.5");
    live.liveEnabled = true;
    live.previewEnabled = true;
    live.micEnabled = true;
    live.lastSeenMs = CameraStateFixture::kNow + 700;
    fixture.state.programNodeId = "A";
    LocalCameraNode& empty = fixture.node("B", "10.0.0.6");
    empty.cameras.clear();
    empty.activeCameraId.reset();
    empty.lastSeenMs = CameraStateFixture::kNow - 1500;
    LocalCameraNode& noSource = fixture.node("C", "10.0.0.7");
    noSource.cameras.front().streamUrl = " ";
    noSource.previewEnabled = true;
    fixture.state.pendingPairingNodeIds.insert("D");
    LocalCameraNode& pairing = fixture.node("D", "10.0.0.8");
    pairing.isPaired = false;
    pairing.name = "<i>x</i>";
    MainPanel panel(recording(), nullptr);
    panel.setCameraState(fixture.state);

    RemoteNodePanel* a = panel.nodePanel("A");
    EXPECT_EQ(a->secondLine(), QStringLiteral("10.0.0.5:47500  ·  Last seen 0s ago"));
    EXPECT_EQ(a->tags(), (QStringList{QStringLiteral("Program"), QStringLiteral("Mic on")}));
    EXPECT_TRUE(a->actionBar()->cutButton()->isHidden());
    EXPECT_EQ(a->actionBar()->liveButton()->label(), QStringLiteral("Stop live"));
    // Live with its preview flag still set: no "Stop preview" beside the card's disabled
    // "Start preview" for the same node.
    EXPECT_EQ(a->actionBar()->previewButton()->label(), QStringLiteral("Start preview"));
    EXPECT_FALSE(a->actionBar()->previewButton()->isEnabled());
    calls.clear();
    a->actionBar()->liveButton()->click();
    a->actionBar()->micButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"live A off", "mic A off"}));

    RemoteNodePanel* b = panel.nodePanel("B");
    EXPECT_EQ(b->secondLine(), QStringLiteral("10.0.0.6:47500  ·  Last seen 2s ago"));
    EXPECT_TRUE(b->showsAddUrlLine());
    EXPECT_FALSE(b->showsCameras());
    EXPECT_TRUE(b->actionBar()->isHidden());
    EXPECT_FALSE(b->unpairButton()->isHidden());

    RemoteNodePanel* c = panel.nodePanel("C");
    EXPECT_TRUE(c->actionBar()->liveButton()->isHidden());
    EXPECT_TRUE(c->actionBar()->cutButton()->isHidden());
    EXPECT_TRUE(c->tags().contains(QStringLiteral("Preview")));

    RemoteNodePanel* d = panel.nodePanel("D");
    EXPECT_EQ(d->name(), QStringLiteral("<i>x</i>"));
    EXPECT_EQ(d->tags(), (QStringList{QStringLiteral("Needs pairing"), QStringLiteral("Pair request sent"),
                                      QStringLiteral("Mic off")}));
    EXPECT_EQ(d->pairButton()->text(), QStringLiteral("Pair request sent"));
    EXPECT_FALSE(d->pairButton()->isEnabled());
    EXPECT_EQ(d->pairButton()->toolTip(), QStringLiteral("Sends a pairing request the camera must approve"));

    // A later state updates the same cards; a row click selects the camera.
    fixture.state.nowMs += 1000;
    panel.setCameraState(fixture.state);
    EXPECT_EQ(panel.nodePanel("A"), a);
    calls.clear();
    a->cameraRow("cam-A")->radioButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"camera A cam-A"}));
}

TEST_F(MainPanelTest, ANameThatLooksLikeMarkupStaysLiteralAlsoInItsCutTooltip)
{
    CameraStateFixture fixture;
    fixture.node("A").name = "<b>Stage</b> left, the long name of the camera by the door";
    MainPanel panel(recording(), nullptr);
    panel.setCameraState(fixture.state);
    panel.resize(260, 900);
    panel.show();
    test::pumpEvents(50);
    auto* name = panel.nodePanel("A")->findChild<ElidedLabel*>();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->isElided());
    QTextDocument tip;
    tip.setHtml(name->toolTip());
    EXPECT_EQ(tip.toPlainText(), QString::fromStdString(fixture.state.remoteNodes.find("A")->name));
}

TEST_F(MainPanelTest, DiscoveryCanBeRefreshedOnlyWhileTheTransportRuns)
{
    CameraStateFixture fixture;
    MainPanelActions actions = recording();
    actions.onRefreshDiscovery = [this]() { calls.push_back("refresh"); };
    MainPanel panel(actions, nullptr);
    fixture.state.isTransportRunning = false;
    panel.setCameraState(fixture.state);
    EXPECT_FALSE(panel.controllerCard()->refreshButton()->isEnabled());
    fixture.state.isTransportRunning = true;
    panel.setCameraState(fixture.state);
    ASSERT_TRUE(panel.controllerCard()->refreshButton()->isEnabled());
    panel.controllerCard()->refreshButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh"}));
}

}  // namespace
}  // namespace vlm::app
