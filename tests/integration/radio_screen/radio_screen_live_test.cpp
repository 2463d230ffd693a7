/*
 * Live tests of the Radio screen. The fixture starts in-process channel hosts, registers each view
 * model in a ProviderContainer with a temporary documents folder and memory preferences, and shows
 * the AudioBroadcastScreen. The tests then click its buttons and read its cards while a loopback
 * RTMP server accepts, refuses or drops the stream. Helpers find open dialogs by object name,
 * paste a server and key through the clipboard, and record each new status text as the broadcast
 * view model changes. TearDown destroys the screen, then disposes the providers, then stops the
 * hosts.
 */
#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/memory_preferences.h"
#include "platform/recording_bridge.h"
#include "support/in_process_hosts.h"
#include "support/rtmp_server.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "viewmodels/sound_pad_view_model.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/channel_list_card.h"
#include "views/screens/radio/connection_status_card.h"
#include "views/screens/radio/go_live_button.h"
#include "views/screens/radio/log_row.h"
#include "views/screens/radio/logs_card.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/text_prompt_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace vlm::app {
namespace {

// The Radio screen on the real channel hosts (null audio device, the real encoder) and an
// RTMP server on loopback, driven as a user would.
class RadioScreenLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        // Forced to English so the status, snack and log texts compared below match; TearDown
        // resets it.
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        hosts.start();
        const QString folder = documents.path();
        // Each provide registers a factory; every view model that takes a documents directory is
        // given the temporary folder.
        providers.provide<PlaylistLibraryViewModel>([this, folder](ProviderContainer&) {
            return std::make_unique<PlaylistLibraryViewModel>(preferences, [folder]() { return std::optional(folder); });
        });
        providers.provide<AudioViewModel>([this, folder](ProviderContainer&) {
            AudioViewModelEnvironment environment;
            environment.documentsDirectory = [folder]() { return std::optional(folder); };
            // The callback taking a QString and a double is left empty, so its calls do nothing
            // here.
            return std::make_unique<AudioViewModel>(audioBridge, preferences, [](const QString&, double) {}, environment);
        });
        providers.provide<RecordingViewModel>(
            [this](ProviderContainer&) { return std::make_unique<RecordingViewModel>(recordingBridge); });
        providers.provide<BroadcastViewModel>([this](ProviderContainer&) {
            // The lambda returns the member's current value rather than a copy, so a test body
            // that sets autoReconnect changes what the view model reads.
            return std::make_unique<BroadcastViewModel>(broadcastBridge, preferences, [this]() { return autoReconnect; });
        });
        providers.provide<SoundPadViewModel>([this, folder](ProviderContainer&) {
            SoundPadEnvironment environment = SoundPadEnvironment::standard();
            environment.documentsDirectory = [folder]() { return std::optional(folder); };
            return std::make_unique<SoundPadViewModel>(audioBridge, preferences, environment);
        });
        screen = std::make_unique<AudioBroadcastScreen>(providers, broadcastBridge);
        screen->resize(1000, 1600);
        screen->show();
        // Events are pumped so the shown screen is laid out before the tests click it.
        test::pumpEvents(50);
    }

    void TearDown() override
    {
        // The order is SetUp's in reverse: screen first, then providers, then the hosts the
        // bridges use.
        screen.reset();
        providers.dispose();
        hosts.stop();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    QDialog* openDialog(const QString& objectName) const
    {
        // Only a visible dialog counts, since findChildren may also return ones already closed;
        // nullptr when none is open.
        for (auto* dialog : screen->findChildren<QDialog*>(objectName)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    QString snackText() const
    {
        const SnackBar* bar = SnackMessenger::of(screen.get())->currentBar();
        // Empty text when no bar is current or it is hidden, so a dismissed message compares equal
        // to an empty QString.
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    // Adds a channel beside the first one ("Main", made at the first start) and pastes its
    // server and key, as a new user would.
    void addChannelAndPasteSetup(const QString& setup)
    {
        // Exactly one channel exists at the first start; two rows after OK show the new one was
        // added.
        ASSERT_EQ(screen->channelList()->rows().size(), 1u);
        screen->channelList()->addButton()->click();
        ASSERT_TRUE(test::waitUntil([this]() { return openDialog(QStringLiteral("channelNameDialog")) != nullptr; }));
        // The static_cast relies on the dialog named channelNameDialog being a TextPromptDialog.
        auto* prompt = static_cast<TextPromptDialog*>(openDialog(QStringLiteral("channelNameDialog")));
        prompt->field()->setText(QStringLiteral("Studio"));
        prompt->findChild<QPushButton*>(QStringLiteral("promptOk"))->click();
        ASSERT_TRUE(test::waitUntil([this]() { return screen->channelList()->rows().size() == 2; }));
        pasteSetup(setup);
    }

    // Pastes a server and key into the selected channel.
    void pasteSetup(const QString& setup)
    {
        // The paste button reads the clipboard; text in the form "Server URL: …\nStream key: …"
        // fills both fields.
        QGuiApplication::clipboard()->setText(setup);
        screen->controlCard()->pasteButton()->click();
        ASSERT_TRUE(test::waitUntil([this]() { return openDialog(QStringLiteral("pasteSetupDialog")) != nullptr; }));
        openDialog(QStringLiteral("pasteSetupDialog"))->findChild<QPushButton*>(QStringLiteral("pasteOk"))->click();
        // The confirmation snack is the sign the fields were filled before the test goes on.
        ASSERT_TRUE(test::waitUntil([this]() { return snackText() == QStringLiteral("Stream URL + key filled in."); }));
    }

    QString statusText() const { return screen->statusCard()->labelText(); }

    // The hint's bar is the only one on this page with an action.
    SnackBar* visibleHintBar() const
    {
        SnackBar* bar = SnackMessenger::of(screen.get())->currentBar();
        // A bar without an action button is a plain message and gives nullptr.
        return bar && bar->isVisible() && bar->actionButton() ? bar : nullptr;
    }

    // Records what the status card showed after each change, in order.
    void recordStatuses(QStringList& shown)
    {
        QObject::connect(&providers.read<BroadcastViewModel>(), &StateNotifierBase::changed, screen.get(),
                         [this, &shown]() {
                             // Only a change of text is appended, e.g. two notifications that both
                             // show Connecting… record it once.
                             if (shown.isEmpty() || shown.last() != statusText())
                                 shown.append(statusText());
                         });
    }

    // Presses Go Live on a channel whose key the server drops right after accepting it, and
    // waits for the run to end.
    void goLiveWithDroppedKey(QStringList& shown)
    {
        // Cleared so the sequence compared below covers only this Go Live.
        shown.clear();
        screen->controlCard()->goLiveButton()->click();
        // Up to 20 s to reach Connection Error after the retry, then up to 10 s to settle back to
        // Ready to Stream.
        ASSERT_TRUE(test::waitUntil([&]() { return shown.contains(QStringLiteral("Connection Error")); }, 20000))
            << shown.join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(test::waitUntil([this]() { return statusText() == QStringLiteral("Ready to Stream"); }, 10000))
            << statusText().toStdString();
        // The server took the stream, so the run went live before it was dropped; the first drop
        // is tried again, and the same drop of the second attempt is the rejection.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Connecting…"), QStringLiteral("Broadcasting Live"),
                                      QStringLiteral("Reconnecting…"), QStringLiteral("Connecting…"),
                                      QStringLiteral("Broadcasting Live"), QStringLiteral("Connection Error"),
                                      QStringLiteral("Ready to Stream")}));
        EXPECT_EQ(screen->controlCard()->goLiveButton()->text(), QStringLiteral("Go Live"));
    }

    QTemporaryDir documents;
    // Declared before the bridges, so members are built in this order and hosts exists when the
    // bridges take its messenger.
    test::InProcessHosts hosts;
    AudioBridge audioBridge{&hosts.appMessenger(), true};
    BroadcastBridge broadcastBridge{&hosts.appMessenger(), true};
    RecordingBridge recordingBridge{&hosts.appMessenger(), true};
    MemoryPreferences preferences;
    bool autoReconnect = true;
    ProviderContainer providers;
    std::unique_ptr<AudioBroadcastScreen> screen;
};

TEST_F(RadioScreenLive, GoesLiveShowsStatisticsAndLogsAndTheServerRecords)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString key = QStringLiteral("radioKEY7788");
    // The loopback server's URL and the key, in the two-line form the paste dialog reads.
    addChannelAndPasteSetup(QStringLiteral("Server URL: ") + QString::fromStdString(server.serverUrl()) +
                            QStringLiteral("\nStream key: ") + key);

    screen->controlCard()->goLiveButton()->click();
    ASSERT_TRUE(test::waitUntil([this]() { return statusText() == QStringLiteral("Broadcasting Live"); }, 20000))
        << statusText().toStdString();
    EXPECT_FALSE(screen->statusCard()->liveBadge()->isHidden());
    EXPECT_EQ(screen->controlCard()->goLiveButton()->text(), QStringLiteral("Stop Broadcast"));

    BroadcastViewModel& viewModel = providers.read<BroadcastViewModel>();
    const QStringList first = screen->controlCard()->statisticTexts();
    // bytesSent is read from the view model state as a number, beside the card's text figures.
    const std::int64_t firstBytes = viewModel.state().statistics().bytesSent;
    // The figures move while live. A reconnect under load starts the count of bytes again, so
    // the growth is measured from the lowest count seen, and waited for rather than timed.
    std::int64_t lowestBytes = firstBytes;
    std::int64_t bytes = firstBytes;
    // The result is not asserted here; the checks below report which figure failed to move. Index
    // 0 of the statistic texts is the duration and index 2 the bytes sent. E.g. if bytes fall from
    // 5000 to 200 after a reconnect, lowest becomes 200 and any later count above 200 counts as
    // growth.
    test::waitUntil([&]() {
        bytes = viewModel.state().statistics().bytesSent;
        lowestBytes = std::min(lowestBytes, bytes);
        const QStringList now = screen->controlCard()->statisticTexts();
        return now.at(0) != first.at(0) && now.at(2) != first.at(2) && bytes > lowestBytes;
    }, 30000);
    const QStringList later = screen->controlCard()->statisticTexts();
    EXPECT_NE(later.at(0), first.at(0)) << "duration did not move";
    EXPECT_GT(bytes, lowestBytes);
    EXPECT_NE(later.at(2), first.at(2)) << "bytes sent did not move";

    // Any header other than a count of zero means logs were written while live.
    EXPECT_NE(screen->logsCard()->headerText(), QStringLiteral("Diagnostic logs (0)"));
    screen->logsCard()->toggleExpanded();
    const std::vector<LogRow*> rows = screen->logsCard()->rows();
    ASSERT_FALSE(rows.empty());
    // The stream key must not appear in any log row.
    for (const LogRow* row : rows)
        EXPECT_FALSE(row->text().contains(key)) << row->text().toStdString();

    // The same button now reads Stop Broadcast and ends the run.
    screen->controlCard()->goLiveButton()->click();
    ASSERT_TRUE(test::waitUntil([this]() { return statusText() == QStringLiteral("Ready to Stream"); }, 10000))
        << statusText().toStdString();
    // The server files its recording under the stream key.
    const QString recording = server.recordingPath(key);
    ASSERT_TRUE(test::waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000)) << recording.toStdString();
}

TEST_F(RadioScreenLive, RefusedPublishShowsConnectionErrorAndOffersGoLiveAgain)
{
    // Set before the first Go Live, so the view model's callback reports no auto-reconnect.
    autoReconnect = false;
    test::RtmpServer server(test::RtmpServer::Publishing::refused);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The first channel, given a key the server refuses.
    pasteSetup(QStringLiteral("Server URL: ") + QString::fromStdString(server.serverUrl()) +
               QStringLiteral("\nStream key: wrongKEY1234"));

    QStringList shown;
    // Recording starts before Go Live so the first status, Connecting…, is caught.
    recordStatuses(shown);
    screen->controlCard()->goLiveButton()->click();
    ASSERT_TRUE(test::waitUntil([&]() { return shown.contains(QStringLiteral("Connection Error")); }, 20000))
        << shown.join(QStringLiteral(" | ")).toStdString();
    // A refused publish never reaches live, unlike the dropped key in goLiveWithDroppedKey.
    EXPECT_FALSE(shown.contains(QStringLiteral("Broadcasting Live")));
    EXPECT_EQ(shown.first(), QStringLiteral("Connecting…"));
    EXPECT_TRUE(test::waitUntil([this]() { return statusText() == QStringLiteral("Ready to Stream"); }, 10000));
    EXPECT_EQ(screen->controlCard()->goLiveButton()->text(), QStringLiteral("Go Live"));
    EXPECT_FALSE(screen->statusCard()->liveBadge()->isVisible());
}

TEST_F(RadioScreenLive, WrongKeyShowsTheRejectionHintUntilDismissedAndAgainOnTheNextGoLive)
{
    const QString rightKey = QStringLiteral("radioKEY7788");
    const QString wrongKey = QStringLiteral("wrongKEY5566");
    // Built with the right key, the server accepts the connection and drops the stream published
    // under the wrong key.
    test::RtmpServer server(rightKey);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The first channel alone, so that no other channel's hint comes between.
    pasteSetup(QStringLiteral("Server URL: ") + QString::fromStdString(server.serverUrl()) +
               QStringLiteral("\nStream key: ") + wrongKey);
    QStringList shown;
    recordStatuses(shown);
    const QString hintText = QStringLiteral("Cannot connect — The server accepted the connection then dropped it "
                                            "immediately. Common causes:");

    // ASSERT_NO_FATAL_FAILURE stops the test when an ASSERT inside the helper failed, which a
    // plain call would not do.
    ASSERT_NO_FATAL_FAILURE(goLiveWithDroppedKey(shown));
    ASSERT_TRUE(test::waitUntil([this]() { return visibleHintBar() != nullptr; }, 5000));
    EXPECT_EQ(visibleHintBar()->text(), hintText);
    screen->logsCard()->toggleExpanded();
    const QString rejection = QStringLiteral("Stream rejected by server (dropped <5s)");
    bool rejectionLogged = false;
    // Every row is checked for the wrong key, and at least one row must carry the rejection line.
    for (const LogRow* row : screen->logsCard()->rows()) {
        rejectionLogged = rejectionLogged || row->text().contains(rejection);
        EXPECT_FALSE(row->text().contains(wrongKey)) << row->text().toStdString();
    }
    EXPECT_TRUE(rejectionLogged);

    // Well past the time a plain bar stays, the hint is still up.
    test::pumpEvents(7000);
    // The bar is fetched again after the 7000 of pumped events rather than reused from before.
    SnackBar* bar = visibleHintBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actionButton()->text(), QStringLiteral("Dismiss"));
    // After Dismiss, snackText reading empty shows no other message took the hint's place.
    bar->actionButton()->click();
    ASSERT_TRUE(test::waitUntil([this]() { return visibleHintBar() == nullptr; }, 2000));
    EXPECT_EQ(snackText(), QString());

    // A second run with the same wrong key must bring the hint back, so dismissing it does not
    // silence later runs.
    ASSERT_NO_FATAL_FAILURE(goLiveWithDroppedKey(shown));
    ASSERT_TRUE(test::waitUntil([this]() { return visibleHintBar() != nullptr; }, 5000));
    EXPECT_EQ(visibleHintBar()->text(), hintText);
}

}  // namespace
}  // namespace vlm::app
