/*
 * Tests for the Radio screen's cards and the helpers behind them. The first group calls static or
 * free functions directly with tables of inputs and expected outputs: meter scaling and colours,
 * secret masking, service detection from an ingest address, whole-number parsing, log time and
 * severity colours, and level texts. The RadioCardsTest cases open the whole screen on
 * RadioScreenFixture and push broadcast and meter events through the fake host. They wait for the
 * broadcast view model to reflect those events, then read texts, dot colours, menus and dialogs
 * from the widgets.
 */
#include "app/radio_screen/radio_fixture.h"

#include "app/broadcast/qstring_printer.h"
#include "util/launch_task.h"
#include "views/screens/radio/audio_source_card.h"
#include "views/screens/radio/channel_list_card.h"
#include "views/screens/radio/channel_row.h"
#include "views/screens/radio/channel_status_dot.h"
#include "views/screens/radio/connection_status_card.h"
#include "views/screens/radio/levels_card.h"
#include "views/screens/radio/live_platform_guide.h"
#include "views/screens/radio/live_signal_card.h"
#include "views/screens/radio/log_row.h"
#include "views/screens/radio/secret_mask.h"
#include "views/screens/radio/signal_meter_row.h"
#include "views/screens/radio/stereo_signal_meter_row.h"
#include "views/widgets/int_field.h"
#include "views/widgets/level_slider.h"
#include "views/widgets/meter_scale.h"
#include "views/widgets/toggle_switch.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace vlm::app::testing {
namespace {

// Levels up to 0.02 map to position 0 and keep the base colour. Just above that, 0.021 jumps to
// about 0.29, so the bar has a floor instead of growing from zero. Higher levels climb toward 1
// through three colour bands, and 0.6 or more clamps to 1. Negative and NaN levels are treated
// like silence.
TEST(MeterScale, MapsLevelsOntoTheBarAndColours)
{
    struct Case {
        double level;
        double position;
        QRgb colour;
    };
    const QColor purple = QColor::fromRgba(0xFF6C5CE7);
    const Case cases[] = {
        {0.0, 0.0, 0}, {0.02, 0.0, 0}, {0.021, 0.2934, 0xFF2ED573}, {0.13, 0.6993, 0xFF2ED573},
        {0.2, 0.7956, 0xFFFFA500}, {0.33, 0.9071, 0xFFFF4757}, {0.6, 1.0, 0xFFFF4757}, {7.0, 1.0, 0xFFFF4757},
        {-1.0, 0.0, 0}, {std::nan(""), 0.0, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.level);
        const double position = meterVisualLevel(entry.level);
        EXPECT_NEAR(position, entry.position, 0.001);
        const QColor colour = meterColor(purple, position);
        // A zero in the table means no band colour: meterColor then returns the base colour's RGB
        // with alpha near 0.65.
        if (entry.colour == 0) {
            EXPECT_EQ(colour.rgb(), purple.rgb());
            EXPECT_NEAR(colour.alphaF(), 0.65, 0.01);
        } else {
            EXPECT_EQ(colour.rgba(), entry.colour);
        }
    }
}

TEST(SignalMeterRow, ShowsPercentOrOffWithoutLayingOut)
{
    SignalMeterRow row;
    const QColor purple = QColor::fromRgba(0xFF6C5CE7);
    struct Case {
        double level;
        bool off;
        const char* text;
    };
    for (const Case& entry : {Case{0.02, false, "0%"}, Case{0.021, false, "29%"}, Case{0.6, false, "100%"},
                              Case{0.9, true, "OFF"}}) {
        row.setValues(QStringLiteral("Mic signal"), entry.level, purple, entry.off);
        EXPECT_EQ(row.valueText(), QString::fromLatin1(entry.text)) << entry.level;
    }
    // The position is still 0 after all these values because the row was never laid out; the texts
    // above do not depend on it.
    EXPECT_EQ(row.position(), 0.0);
}

// Every place the key appears in the address is cut to a prefix plus ***: an 8-character key keeps
// four characters, and a 2-character key keeps one. A user:password part before @ becomes ***, and
// an empty key leaves the address as it was.
TEST(SecretMask, MasksTheKeyAndAnyPasswordOfTheAddress)
{
    struct Case {
        QString url;
        QString key;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("rtmp://h/live/abcdefgh"), QStringLiteral("abcdefgh"), QStringLiteral("rtmp://h/live/abcd***")},
        {QStringLiteral("rtmp://h/abcdefgh/abcdefgh"), QStringLiteral("abcdefgh"), QStringLiteral("rtmp://h/abcd***/abcd***")},
        // A short key is never shown whole.
        {QStringLiteral("rtmp://h/live/ab"), QStringLiteral("ab"), QStringLiteral("rtmp://h/live/a***")},
        {QStringLiteral("rtmp://bob:pw99@h:1936/live/abcdefgh"), QStringLiteral("abcdefgh"),
         QStringLiteral("rtmp://***@h:1936/live/abcd***")},
        {QStringLiteral("rtmp://h/live"), QString(), QStringLiteral("rtmp://h/live")},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(maskKeyInUrl(entry.url, entry.key), entry.shown) << entry.url.toStdString();
    // A key stored with white space around it is still found in a log line.
    EXPECT_EQ(maskSecrets(QStringLiteral("push rtmp://u:p@h/live/KEY-long-123 ok"), {QStringLiteral(" KEY-long-123\n")}),
              QStringLiteral("push rtmp://***@h/live/KEY-*** ok"));
}

TEST(LivePlatformGuide, MatchesTheFirstServiceNamedAnywhereIgnoringCase)
{
    struct Case {
        QString url;
        QString match;
    };
    // Matching ignores case and looks anywhere in the address, not only in the host part. An
    // address that names no known service, and an empty address, give no guide.
    const Case cases[] = {
        {QStringLiteral("RTMP://A.RTMP.YOUTUBE.COM/LIVE2"), QStringLiteral("youtube")},
        {QStringLiteral("rtmps://live-api-s.facebook.com:443/rtmp/?twitch"), QStringLiteral("facebook")},
        {QStringLiteral("rtmp://push.tiktokcdn.com/game"), QStringLiteral("tiktok")},
        {QStringLiteral("rtmp://ingest.global-contribute.live-video.net/app"), QString()},
        {QString(), QString()},
    };
    for (const Case& entry : cases) {
        const auto guide = livePlatformGuideForUrl(entry.url);
        EXPECT_EQ(guide ? guide->matchWord : QString(), entry.match) << entry.url.toStdString();
    }
    // connectHelpFor returns text for a known match word and an empty string for an unknown word
    // such as other.
    EXPECT_TRUE(connectHelpFor(AppLocalizations::current(), QStringLiteral("youtube")).startsWith(QStringLiteral("Open YouTube Studio")));
    EXPECT_TRUE(connectHelpFor(AppLocalizations::current(), QStringLiteral("other")).isEmpty());
}

TEST(VideoOnlyPlatform, KnowsTheIngestAndSiteAddresses)
{
    struct Case {
        const char* url;
        bool videoOnly;
    };
    // Main ingest hosts and their alternate upload hosts all count as video-only; a local address
    // and an empty string do not.
    const Case cases[] = {
        {"rtmp://a.rtmp.youtube.com/live2", true},       {"rtmps://live-api-s.facebook.com:443/rtmp/", true},
        {"rtmps://edgetee-upload.xx.fbcdn.net/rtmp", true}, {"rtmp://push-rtmp-l1.tiktokcdn.com/game", true},
        {"rtmp://live.twitch.tv/app", true},             {"rtmp://sfo.contribute.live-video.net/app", true},
        {"rtmp://127.0.0.1/live", false},                {"", false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(AudioBroadcastScreen::isVideoOnlyPlatform(QString::fromLatin1(entry.url)), entry.videoOnly) << entry.url;
}

TEST(IntField, ParsesWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Surrounding spaces, leading zeros, a sign and a 0x or 0X hex prefix are accepted. Empty
    // text, a lone sign, a lone prefix, trailing letters, a decimal point and a value beyond int
    // range all give nullopt.
    const Case cases[] = {{"0080", 80}, {" 1935 ", 1935}, {"-5", -5}, {"+7", 7}, {"0x50", 80}, {"0X1f", 31},
                          {"", std::nullopt}, {"-", std::nullopt}, {"0x", std::nullopt}, {"19a", std::nullopt},
                          {"1.5", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& entry : cases)
        EXPECT_EQ(IntField::parseWholeNumber(QString::fromLatin1(entry.text)), entry.value) << entry.text;
}

TEST(LogRow, ShowsLocalTimeAndColoursOnlyExactSeverities)
{
    // The expected text comes from a local QDateTime rather than a fixed epoch value, so the check
    // holds in any time zone on the machine.
    const QDateTime local(QDate(2024, 3, 1), QTime(9, 5, 7));
    EXPECT_EQ(LogRow::timeText(local.toMSecsSinceEpoch()), QStringLiteral("09:05:07"));
    EXPECT_EQ(LogRow::severityColor(QStringLiteral("ERROR")), 0xFFFF4757u);
    EXPECT_EQ(LogRow::severityColor(QStringLiteral("WARNING")), 0xFFFFA500u);
    // Severity is matched case-sensitively: lowercase warning falls back to the same colour as
    // INFO.
    EXPECT_EQ(LogRow::severityColor(QStringLiteral("warning")), 0xFF6B6F84u);
    EXPECT_EQ(LogRow::severityColor(QStringLiteral("INFO")), 0xFF6B6F84u);
}

TEST(LevelsCard, ValueTexts)
{
    // percentCut truncates instead of rounding (0.999 gives 99%) and does not clamp above 100%;
    // boostText shows one decimal place and an x.
    EXPECT_EQ(LevelsCard::percentCut(0.999), QStringLiteral("99%"));
    EXPECT_EQ(LevelsCard::percentCut(1.5), QStringLiteral("150%"));
    EXPECT_EQ(LevelsCard::boostText(6.0), QStringLiteral("6.0x"));
}

// Gives the screen tests the fixture's host, view models and helpers under their own suite name.
class RadioCardsTest : public RadioScreenFixture {};

TEST_F(RadioCardsTest, ChannelRowsShowStateSummaryAndMenus)
{
    // Two channels are added beside the first one the broadcast model already holds, making three.
    // Each addChannel makes its channel active and fills in its address and key.
    const QString live = addChannel(QStringLiteral("Live one"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key-live-1"));
    const QString failed = addChannel(QStringLiteral("Failed"), QStringLiteral("rtmp://127.0.0.2/live"), QStringLiteral("key-err-22"));
    auto& page = openScreen();
    const QString main = broadcast().state().channels.front().id;
    // Clicking the first row's switch turns that channel off. The wait checks the model, not the
    // widget, so the change has landed before any events follow.
    page.channelList()->rowFor(main)->enableSwitch()->click();
    ASSERT_TRUE(test::waitUntil([&]() { return !broadcast().state().findChannel(main)->isEnabled; }));
    // live goes LIVE with 75 s of uptime at 96 kbps, and failed gets an error. The summary then
    // counts one live channel out of three, with two still enabled.
    sendBroadcastEvent({{"type", "state"}, {"channelId", live.toStdString()}, {"state", "LIVE"}});
    sendBroadcastEvent({{"type", "stats"}, {"channelId", live.toStdString()}, {"uptimeMs", std::int64_t{75000}},
                        {"bitrateKbps", std::int64_t{96}}});
    sendBroadcastEvent({{"type", "error"}, {"channelId", failed.toStdString()}, {"code", "rejected"}, {"message", "refused"}});
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().runtimeOf(failed).state == BroadcastState::error; }));

    ChannelListCard* list = page.channelList();
    EXPECT_EQ(list->summaryText(), QStringLiteral("1 of 3 live  ·  Enabled: 2"));
    struct Case {
        QString id;
        QString status;
        QString startStop;
        QRgb dot;
    };
    // 75000 ms of uptime shows as 1:15 and the bitrate as 96k. The error row offers Retry instead
    // of Stop. The unconfigured row has no start/stop entry at all, and its dot has the error
    // row's RGB with a lower alpha byte.
    const Case cases[] = {
        {live, QStringLiteral("1:15  ·  96k"), QStringLiteral("Stop this channel"), 0xFFFF4757},
        {failed, QStringLiteral("Error"), QStringLiteral("Retry this channel"), 0xFFFF6B6B},
        // The first channel has no settings yet, and was switched off above.
        {main, QStringLiteral("Tap the row to configure"), QString(), 0x99FF6B6B},
    };
    for (const Case& entry : cases) {
        ChannelRow* row = list->rowFor(entry.id);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->nameText().toStdString());
        EXPECT_EQ(row->statusText(), entry.status);
        EXPECT_EQ(row->dot()->dotColor().rgba(), entry.dot);
        // Each menu is opened through the row's button and read by action object names, then
        // closed so the next row's click starts clean.
        row->menuButton()->click();
        test::pumpEvents(10);
        ASSERT_NE(row->menu(), nullptr);
        QStringList entries;
        for (QAction* action : row->menu()->actions())
            entries << action->objectName();
        // A row with no start/stop text expects only rename and delete; the others put startstop
        // first, and its visible text is checked.
        const QStringList expected = entry.startStop.isEmpty()
                                         ? QStringList{QStringLiteral("rename"), QStringLiteral("delete")}
                                         : QStringList{QStringLiteral("startstop"), QStringLiteral("rename"), QStringLiteral("delete")};
        EXPECT_EQ(entries, expected);
        if (!entry.startStop.isEmpty()) {
            EXPECT_EQ(row->menu()->actions().front()->text(), entry.startStop);
        }
        row->menu()->close();
    }
    // Only the live row's dot pulses; the error dot stays still.
    EXPECT_TRUE(list->rowFor(live)->dot()->isPulsing());
    EXPECT_FALSE(list->rowFor(failed)->dot()->isPulsing());
}

// Nothing listens at the channel's address: the host keeps probing and says why in its log.
TEST_F(RadioCardsTest, ChannelThatCannotReachItsServerShowsItIsReconnectingAndWhy)
{
    const QString id = addChannel(QStringLiteral("Studio"), QStringLiteral("rtmp://127.0.0.1:1/live"), QStringLiteral("S3CRETKEY"));
    auto& page = openScreen();
    const std::string channel = id.toStdString();
    // Sends one host log line for this channel, with a fixed timestamp and the given severity and
    // message.
    const auto hostLog = [&](const char* severity, const char* message) {
        sendBroadcastEvent({{"type", "log"}, {"channelId", channel}, {"timestampMs", std::int64_t{1700000000000}},
                            {"severity", severity}, {"message", message}});
    };
    ChannelRow* row = page.channelList()->rowFor(id);
    ASSERT_NE(row, nullptr);
    auto* status = find<ConnectionStatusCard>(QStringLiteral("connectionStatusCard"));
    ASSERT_NE(status, nullptr);

    // The start task is handed to launch rather than finish; the test waits only until the host
    // has seen start before sending logs and states.
    launch(broadcast().startChannel(id));
    ASSERT_TRUE(test::waitUntil([&]() {
        const std::vector<std::string> names = host.methodNames();
        return std::find(names.begin(), names.end(), "start") != names.end();
    }));
    // Unreachable warnings are sent before and after the switch to RECONNECTING. The row then
    // joins Reconnecting… and the latest reason with the same separator the summary uses, and its
    // dot does not spin.
    hostLog("WARNING", "Server unreachable: 127.0.0.1");
    sendBroadcastEvent({{"type", "state"}, {"channelId", channel}, {"state", "RECONNECTING"}});
    hostLog("WARNING", "Server unreachable: 127.0.0.1");
    // Waiting on the log count makes sure both lines were handled; the extra pump lets the widgets
    // update their texts.
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().logs.size() == 2; }));
    test::pumpEvents(20);
    EXPECT_EQ(row->statusText(), QStringLiteral("Reconnecting…  ·  Server unreachable: 127.0.0.1"));
    EXPECT_EQ(row->dot()->dotColor().rgba(), 0xFFFFA500);
    EXPECT_FALSE(row->dot()->isSpinning());
    EXPECT_EQ(status->labelText(), QStringLiteral("Reconnecting…"));
    EXPECT_TRUE(status->isReasonShown());
    EXPECT_EQ(status->reasonText(), QStringLiteral("Server unreachable: 127.0.0.1"));

    // An attempt that reached the server and failed: its error line is the reason, with the key
    // masked; the host's own note that it tries again is not a reason.
    sendBroadcastEvent({{"type", "state"}, {"channelId", channel}, {"state", "CONNECTING"}});
    // The error line carries the full address, key included. The row and the card must both show
    // it masked, and the later Reconnecting… warning must not replace it as the reason.
    hostLog("ERROR", "rtmp://127.0.0.1:1/live/S3CRETKEY: Connection refused");
    sendBroadcastEvent({{"type", "state"}, {"channelId", channel}, {"state", "RECONNECTING"}});
    hostLog("WARNING", "Reconnecting…");
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().logs.size() == 4; }));
    test::pumpEvents(20);
    for (const QString& text : {row->statusText(), status->reasonText()}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Connection refused"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("S3CRETKEY"))) << text.toStdString();
    }
    // The reason keeps the unmasked start of the address, so only the key part is replaced.
    EXPECT_TRUE(row->statusText().startsWith(QStringLiteral("Reconnecting…  ·  rtmp://127.0.0.1:1/live/")));

    // Live again: neither the row nor the card keeps the old reason.
    sendBroadcastEvent({{"type", "state"}, {"channelId", channel}, {"state", "LIVE"}});
    // anyLive confirms the state change landed. After it, the card label changes, its reason is
    // hidden, and the model's retryReason for the channel is cleared.
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().anyLive(); }));
    test::pumpEvents(20);
    EXPECT_EQ(status->labelText(), QStringLiteral("Broadcasting Live"));
    EXPECT_FALSE(status->isReasonShown());
    EXPECT_EQ(row->dot()->dotColor().rgba(), 0xFFFF4757);
    EXPECT_FALSE(broadcast().state().runtimeOf(id).retryReason.has_value());
}

TEST_F(RadioCardsTest, DeletingALiveChannelStopsItFirstAndCancelKeepsIt)
{
    const QString id = addChannel(QStringLiteral("On air"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key-on-air"));
    auto& page = openScreen();
    // The channel is made live first, so deleting it has to stop it.
    sendBroadcastEvent({{"type", "state"}, {"channelId", id.toStdString()}, {"state", "LIVE"}});
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().anyLive(); }));
    // Cancel runs first and must leave the channel in place; accept then deletes it. The row is
    // looked up again on each pass.
    for (const char* button : {"confirmCancel", "confirmAccept"}) {
        SCOPED_TRACE(button);
        ChannelRow* row = page.channelList()->rowFor(id);
        row->menuButton()->click();
        test::pumpEvents(10);
        ASSERT_NE(row->menu(), nullptr);
        row->menu()->findChild<QAction*>(QStringLiteral("delete"))->trigger();
        QDialog* dialog = nullptr;
        ASSERT_TRUE(test::waitUntil([&]() {
            dialog = page.findChild<QDialog*>(QStringLiteral("deleteChannelDialog"));
            return dialog && dialog->isVisible();
        }));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete \"On air\"?"));
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        test::pumpEvents(50);
    }
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().findChannel(id) == nullptr; }));
    // The host calls for the whole test are just this one stop, from the accepted pass; cancel
    // sent nothing.
    EXPECT_EQ(methods(), (std::vector<std::string>{"stop"}));
}

TEST_F(RadioCardsTest, LiveSignalSummaryFollowsSourceMuteAndLevels)
{
    auto& page = openScreen();
    struct Case {
        const char* name;
        SelectedAudioSource source;
        bool muted;
        double output;
        double mic;
        const char* status;
        const char* micMeter;
        const char* outputMeter;
    };
    // A muted mic reads Muted even with a mic level. The mic source with a silent mic reads No mic
    // signal even when there is output. Mixed with 0.05 output is ready and shows 49%. Playlist
    // with zero output reads No audio signal. The mic meter shows OFF only when muted.
    const Case cases[] = {
        {"mic muted", SelectedAudioSource::mic, true, 0.0, 0.5, "Muted", "OFF", "0%"},
        {"mic silent", SelectedAudioSource::mic, false, 0.5, 0.0, "No mic signal", "0%", "100%"},
        {"mixed output only", SelectedAudioSource::mixed, false, 0.05, 0.0, "Signal ready", "0%", "49%"},
        {"playlist silent", SelectedAudioSource::playlist, false, 0.0, 0.6, "No audio signal", "100%", "0%"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        broadcast().setSelectedSource(entry.source);
        broadcast().setMicMuted(entry.muted);
        // sendMeters moves the meter clock 250 ms each time, so every case's values are taken.
        sendMeters(entry.output, entry.output, entry.mic);
        EXPECT_EQ(page.signalCard()->statusText(), QString::fromLatin1(entry.status));
        EXPECT_EQ(page.signalCard()->micMeter()->valueText(), QString::fromLatin1(entry.micMeter));
        EXPECT_EQ(page.signalCard()->outputMeters()->left()->valueText(), QString::fromLatin1(entry.outputMeter));
    }
    // The playlist source hides the microphone buttons and disables the sidechain.
    broadcast().setSidechainEnabled(true);
    test::pumpEvents(5);
    EXPECT_TRUE(page.sourceCard()->micButtons()->isHidden());
    EXPECT_FALSE(page.sourceCard()->sidechainSwitch()->isEnabled());
    EXPECT_FALSE(page.sourceCard()->sidechainSwitch()->isChecked());
    EXPECT_TRUE(page.sourceCard()->duckSlider()->isHidden());
    page.sourceCard()->tile(SelectedAudioSource::mixed)->click();
    test::pumpEvents(5);
    EXPECT_TRUE(page.sourceCard()->sidechainSwitch()->isChecked());
    EXPECT_FALSE(page.sourceCard()->duckSlider()->isHidden());
}

}  // namespace
}  // namespace vlm::app::testing
