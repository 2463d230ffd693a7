/*
 * Renders the radio screen into PNG files under the build folder for a person to inspect; nothing
 * compares pixels. Each test sets up channels, feeds host events such as state, stats and logs
 * through the fixture, waits until the broadcast state reflects them, checks a few facts about the
 * page, then grabs it and saves the image.
 */
#include "app/radio_screen/radio_fixture.h"

#include "util/launch_task.h"
#include "views/screens/radio/connection_status_card.h"
#include "views/screens/radio/logs_card.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace vlm::app::testing {
namespace {

class RadioScreenshotTest : public RadioScreenFixture {};

// The page at both sides of the two-column width, in both languages, with a live channel,
// moving meters and an open log, saved for a person to look at.
TEST_F(RadioScreenshotTest, SavesThePageAt900And899InEnglishAndThai)
{
    // The build-folder macro is joined to the literal at compile time; mkpath also succeeds when
    // the folder already exists.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString live = addChannel(QStringLiteral("Studio A"), QStringLiteral("rtmp://127.0.0.1/live"),
                                    QStringLiteral("sk_shot_ABCDEFGH"));
    // A second channel with no key, so the list holds more than the live channel.
    addChannel(QStringLiteral("YouTube"), QStringLiteral("rtmp://a.rtmp.youtube.com/live2"), QString());
    broadcast().setActiveChannel(live);
    const std::string liveId = live.toStdString();
    // Each event names the channel, so state, stats and the log apply to that channel.
    sendBroadcastEvent({{"type", "state"}, {"channelId", liveId}, {"state", "LIVE"}});
    sendBroadcastEvent({{"type", "stats"}, {"channelId", liveId}, {"uptimeMs", std::int64_t{75000}},
                        {"bitrateKbps", std::int64_t{128}}, {"bytesSent", std::int64_t{1234567}}});
    sendBroadcastEvent({{"type", "log"}, {"timestampMs", std::int64_t{1700000000000}}, {"severity", "INFO"},
                        {"message", "Connected to rtmp://127.0.0.1/live/sk_shot_ABCDEFGH"}});
    sendBroadcastEvent({{"type", "log"}, {"timestampMs", std::int64_t{1700000001000}}, {"severity", "WARNING"},
                        {"message", "Output stalled for 2 s"}});
    // The shots wait for both log lines and the live state, so every image shows the same content.
    ASSERT_TRUE(test::waitUntil([this]() { return broadcast().state().logs.size() == 2 && broadcast().state().anyLive(); }));

    struct Shot {
        QLocale locale;
        const char* tag;
        QString channelsTitle;
    };
    const Shot shots[] = {{QLocale(QLocale::English), "en", QStringLiteral("RTMP Channels")},
                          {QLocale(QLocale::Thai), "th", QStringLiteral("ช่อง RTMP")}};
    for (const Shot& shot : shots) {
        // The locale is set before the screens for that language are opened, so their texts are
        // built in it.
        AppLocalizations::overrideActiveLocale(shot.locale);
        for (const int width : {900, 899}) {
            SCOPED_TRACE(std::string(shot.tag) + " " + std::to_string(width));
            auto& page = openScreen(width, 2600);
            page.logsCard()->toggleExpanded();
            sendMeters(0.45, 0.2, 0.05);
            test::pumpEvents(50);
            // 900 and above is the two-column layout here, 899 the single column.
            EXPECT_EQ(page.isWideLayout(), width >= 900);
            const QList<QLabel*> labels = page.findChildren<QLabel*>();
            // The channel list's title in the expected language shows the locale override took
            // effect.
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [&](QLabel* label) { return label->text() == shot.channelsTitle; }));
            const QImage image = page.grab().toImage();
            // The grab must be as wide as the window it was opened at, so each file shows the
            // layout named in it.
            ASSERT_EQ(image.width(), width);
            const QString path = folder + QStringLiteral("/radio_%1_%2.png").arg(QLatin1String(shot.tag)).arg(width);
            ASSERT_TRUE(image.save(path)) << path.toStdString();
            // Destroys the page before the next open; the page reference is not used after this
            // point.
            screen.reset();
        }
    }
}

// A channel whose server does not answer, as the host reports it while it keeps probing.
TEST_F(RadioScreenshotTest, SavesThePageOfAChannelThatCannotReachItsServer)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/faults");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString id = addChannel(QStringLiteral("Studio A"), QStringLiteral("rtmp://127.0.0.1:1/live"),
                                  QStringLiteral("sk_shot_ABCDEFGH"));
    // A 1000-pixel width, which is in the two-column layout.
    auto& page = openScreen(1000, 1600);
    // Starts the channel through the view-model; the host's replies below are fed in by hand.
    launch(broadcast().startChannel(id));
    const std::string channel = id.toStdString();
    // The same warning is sent twice, before and after the RECONNECTING state, and the wait below
    // expects both copies in the log.
    const Map unreachable{{"type", "log"}, {"channelId", channel}, {"timestampMs", std::int64_t{1700000000000}},
                          {"severity", "WARNING"}, {"message", "Server unreachable: 127.0.0.1"}};
    sendBroadcastEvent(unreachable);
    sendBroadcastEvent({{"type", "state"}, {"channelId", channel}, {"state", "RECONNECTING"}});
    sendBroadcastEvent(unreachable);
    ASSERT_TRUE(test::waitUntil([this]() { return broadcast().state().logs.size() == 2; }));
    test::pumpEvents(50);
    auto* status = page.findChild<ConnectionStatusCard*>(QStringLiteral("connectionStatusCard"));
    ASSERT_NE(status, nullptr);
    // The status card names the reconnecting state while the host keeps trying.
    EXPECT_EQ(status->labelText(), QStringLiteral("Reconnecting…"));
    const QString path = folder + QStringLiteral("/radio_reconnecting_unreachable.png");
    ASSERT_TRUE(page.grab().toImage().save(path)) << path.toStdString();
}

}  // namespace
}  // namespace vlm::app::testing
