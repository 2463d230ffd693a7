#include "live_console_fixture.h"
#include "views/screens/live/console/broadcast_mode_card.h"
#include "views/screens/live/console/channel_chip.h"
#include "views/screens/live/console/destinations_bar.h"
#include "views/screens/live/console/live_pane_header.h"
#include "views/screens/live/console/option_toggle.h"
#include "views/screens/live/console/program_info_chip.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/console/role_setup.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/widgets/toggle_switch.h"

#include "console_colours.h"

#include <QPushButton>

#include "viewmodels/recording_view_model.h"

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class DirectorConsoleTest : public LiveConsoleFixture {
protected:
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(1);
        removeAllChannels();
    }

    QString addChannel(const QString& name, bool enabled)
    {
        const QString id = broadcast().addChannel(name).value_or(QString());
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
        if (!enabled)
            launch(broadcast().setChannelEnabled(id, false));
        pumpEvents(10);
        return id;
    }

    void setRuntime(const QString& channelId, BroadcastState state)
    {
        BroadcastVmState next = broadcast().state();
        ChannelRuntime runtime;
        runtime.state = state;
        next.runtimes.set(channelId, runtime);
        broadcast().setState(next);
        pumpEvents(10);
    }

    DirectorConsole& director() { return *screen->directorConsole(); }
};

TEST_F(DirectorConsoleTest, TheRailsButtonFollowsTheFirstStateThatApplies)
{
    using Mode = TransportRail::Mode;
    struct Case {
        const char* name;
        TransportRailValues values;
        Mode mode;
        QString text;
    };
    const auto values = [](int live, bool reconnecting, bool connecting, bool noEnabled) {
        TransportRailValues rail;
        rail.liveCount = live;
        rail.isReconnecting = reconnecting;
        rail.isConnecting = connecting;
        rail.noEnabledChannel = noEnabled;
        return rail;
    };
    const std::vector<Case> cases{
        {"two live", values(2, true, true, false), Mode::endLive, QStringLiteral("END LIVE (2)")},
        {"reconnecting wins over connecting", values(0, true, true, false), Mode::reconnecting, QStringLiteral("Reconnecting…")},
        {"connecting", values(0, false, true, true), Mode::connecting, QStringLiteral("CONNECTING — CANCEL")},
        {"nothing enabled", values(0, false, false, true), Mode::setUpLive, QStringLiteral("SET UP LIVE")},
        {"ready", values(0, false, false, false), Mode::newLivestream, QStringLiteral("New Livestream")},
    };
    TransportRail rail;
    for (const Case& check : cases) {
        rail.setValues(check.values);
        EXPECT_EQ(rail.mode(), check.mode) << check.name;
        EXPECT_EQ(rail.mainButton()->text(), check.text) << check.name;
    }
}

TEST_F(DirectorConsoleTest, WithoutChannelsEveryWayOutOpensTheRadioSheet)
{
    makeConsole(1280);
    host.clearCalls();
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("SET UP LIVE"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("No destination"));
    EXPECT_TRUE(director().modeCard()->destinations()->chips().empty());
    EXPECT_EQ(director().modeCard()->destinations()->manageButton()->text(), QStringLiteral("Add a server"));
    for (QAbstractButton* way : std::initializer_list<QAbstractButton*>{
             director().rail()->mainButton(), director().modeCard()->modeRow(), director().modeCard()->destinations()->manageButton()}) {
        way->click();
        pumpEvents(30);
        QWidget* sheet = screen->window()->findChild<QWidget*>(QStringLiteral("liveRadioSheet"));
        ASSERT_NE(sheet, nullptr) << way->objectName().toStdString();
        delete sheet;
        pumpEvents(10);
    }
    EXPECT_FALSE(broadcast().state().anyActive()) << "nothing went live";
    EXPECT_TRUE(broadcastCalls().empty()) << broadcastCalls().front();
}

TEST_F(DirectorConsoleTest, DisabledChannelsShowTheirChipsAndLiveOnesLockStreamVideo)
{
    const QString first = addChannel(QStringLiteral("Alpha"), false);
    const QString second = addChannel(QStringLiteral("Beta"), false);
    makeConsole(1280);
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("SET UP LIVE"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("No destination"));
    std::vector<ChannelChip*> chips = director().modeCard()->destinations()->chips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_FALSE(chips[0]->stateColor().has_value());

    launch(broadcast().setChannelEnabled(first, true));
    pumpEvents(20);
    setRuntime(first, BroadcastState::live);
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("END LIVE (1)"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("Livestreaming"));
    EXPECT_EQ(director().header()->badgeText(), QStringLiteral("LIVE"));
    ASSERT_FALSE(director().programMonitor()->onAirChip()->isHidden());
    EXPECT_EQ(director().programMonitor()->onAirChip()->label(), QStringLiteral("ON AIR · 1"));
    chips = director().modeCard()->destinations()->chips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0]->stateColor().value_or(Qt::black).rgb(), QColor::fromRgba(kConsoleRed).rgb());
    EXPECT_FALSE(chips[1]->stateColor().has_value());

    OptionToggle* video = director().rail()->videoToggle();
    EXPECT_FALSE(video->isActionEnabled());
    EXPECT_EQ(video->subtitle(), QStringLiteral("Locked while live"));
    const bool before = camera().state().programFx.videoOutEnabled;
    video->switchControl()->click();
    pumpEvents(10);
    EXPECT_EQ(camera().state().programFx.videoOutEnabled, before);
    Q_UNUSED(second);
}

TEST_F(DirectorConsoleTest, AnEnabledChannelWithoutServerOrKeyLooksNotSetUp)
{
    struct Case {
        const char* name;
        QString serverUrl;
        QString streamKey;
        bool isSetUp;
    };
    const std::vector<Case> cases{
        {"both set", QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("k"), true},
        {"neither", QString(), QString(), false},
        {"no key", QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral(" \n"), false},
        {"no server", QStringLiteral("  "), QStringLiteral("k"), false},
        {"not rtmp", QStringLiteral("http://127.0.0.1/live"), QStringLiteral("k"), false},
    };
    const QString id = addChannel(QStringLiteral("Main"), true);
    makeConsole(1280);
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        broadcast().setActiveChannel(id);
        broadcast().setServerUrl(check.serverUrl);
        broadcast().setStreamKey(check.streamKey);
        pumpEvents(20);
        const std::vector<ChannelChip*> chips = director().modeCard()->destinations()->chips();
        ASSERT_EQ(chips.size(), 1u);
        EXPECT_EQ(chips[0]->stateColor().value_or(Qt::black).rgb(),
                  QColor::fromRgba(check.isSetUp ? kConsoleGreen : kConsoleOrange).rgb());
        EXPECT_EQ(chips[0]->accessibleName(),
                  check.isSetUp ? QStringLiteral("Main") : QStringLiteral("Main — Not set up"));
        EXPECT_EQ(director().modeCard()->modeText(), check.isSetUp ? QStringLiteral("Livestreaming") : QStringLiteral("Not set up"));
    }
}

TEST_F(DirectorConsoleTest, SwitchesShowOnlyWhatTheViewModelsPublish)
{
    makeConsole(1280);
    OptionToggle* fade = director().rail()->fadeToggle();
    EXPECT_FALSE(fade->value());
    fade->switchControl()->click();
    EXPECT_TRUE(camera().state().programFx.fadeToBlack);
    pumpEvents(10);
    EXPECT_TRUE(fade->value());

    OptionToggle* mic = director().rail()->micToggle();
    EXPECT_TRUE(mic->value()) << "the mic goes out unless muted";
    mic->switchControl()->click();
    EXPECT_TRUE(broadcast().state().isMicMuted);
    pumpEvents(10);
    EXPECT_FALSE(mic->value());

    RecordingVmState recording;
    recording.isRecording = true;
    recording.elapsedSeconds = 65;
    providers.read<RecordingViewModel>().setState(recording);
    pumpEvents(10);
    EXPECT_EQ(director().rail()->recordingToggle()->label(), QStringLiteral("Local recording · 01:05"));
    EXPECT_EQ(director().header()->badgeText(), QStringLiteral("REC"));
}

TEST_F(DirectorConsoleTest, TheCaptionSaysWhatIsOnProgram)
{
    struct Case {
        const char* name;
        std::string imagePath;
        bool withCamera;
        bool anyActive;
        QString text;
    };
    const std::vector<Case> cases{
        {"a program image wins", "/tmp/still.png", true, false, QStringLiteral("Program image")},
        {"the program camera", "", true, false, QStringLiteral("Camera 1")},
        {"nothing while live", "", false, true, QStringLiteral("No program output")},
        {"nothing while idle", "", false, false, QStringLiteral("Tap to set the program source")},
    };
    for (const Case& check : cases) {
        LocalCameraVmState state = camera().state();
        state.programFx.programImagePath = check.imagePath;
        state.programNodeId = check.withCamera ? std::optional<std::string>(state.localNodeId) : std::nullopt;
        EXPECT_EQ(ProgramMonitor::captionOf(state, check.anyActive).text, check.text) << check.name;
    }
}

TEST_F(DirectorConsoleTest, RoleSetupStacksBelow560)
{
    RoleSetup setup;
    for (const auto& [width, sideBySide] : std::vector<std::pair<int, bool>>{{559, false}, {560, true}, {900, true}, {300, false}}) {
        setup.resize(width, 120);
        setup.show();
        pumpEvents(5);
        EXPECT_EQ(setup.isSideBySide(), sideBySide) << width;
        const QPoint main = setup.mainButton()->geometry().topLeft();
        const QPoint cameras = setup.camerasButton()->geometry().topLeft();
        if (sideBySide)
            EXPECT_LT(main.x(), cameras.x()) << width;
        else
            EXPECT_LT(main.y(), cameras.y()) << width;
    }
}

}  // namespace
}  // namespace vlm::app::testing
