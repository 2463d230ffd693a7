/*
 * Drives LocalCamerasScreen on top of CameraManagerFixture. Each test builds the screen over the
 * fixture's window, pushes view-model states with setState, and checks which cards, panels,
 * dialogs and texts follow. User actions are simulated with clickWidget, pressKey and typeText.
 * Their effects are read back from several places: the camera view model's state, the fixture
 * transport's recorded starts, discoveries, pair requests and commands, the snack messenger text
 * and the stored preferences. Dialogs are started with launch and found with waitForChild, so most
 * effects are polled with waitUntil instead of being checked once.
 */
#include "camera_manager_fixture.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "viewmodels/camera/local_camera_store.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/local_camera_manager_card.h"
#include "views/screens/camera/cards/local_camera_row.h"
#include "views/screens/camera/manager/add_by_code_dialog.h"
#include "views/screens/camera/manager/connectivity_hint.h"
#include "views/screens/camera/manager/error_banner.h"
#include "views/screens/camera/manager/logs_panel.h"
#include "views/screens/camera/manager/mode_card.h"
#include "views/screens/camera/manager/off_panel.h"
#include "views/screens/camera/manager/transport_dot.h"
#include "views/screens/camera/output/selected_output_card.h"
#include "views/screens/camera/panels/compact_button.h"
#include "views/screens/camera/panels/main_panel.h"
#include "views/screens/camera/panels/node_identity_card.h"
#include "views/screens/camera/panels/node_panel.h"
#include "views/screens/camera/panels/remote_node_action_bar_compact.h"
#include "views/screens/camera/panels/remote_node_panel.h"
#include "views/widgets/confirm_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

// Holds the screen under test so that TearDown can destroy it before the fixture tears down the
// camera view model and the window it was built on.
class LocalCamerasScreenTest : public CameraManagerFixture {
protected:
    // Replaces any earlier screen, sizes it to the host window and shows it, then pumps events so
    // pending layout and paint work runs before a test reads visibility. The show() matters
    // because isVisible is false for every child of a hidden widget.
    LocalCamerasScreen& makeScreen()
    {
        screen = std::make_unique<LocalCamerasScreen>(camera(), window.get());
        screen->resize(window->size());
        screen->show();
        vlm::test::pumpEvents(10);
        return *screen;
    }

    // Puts the view model in the main role with the transport marked running, the state the
    // add-by-code tests start from.
    void becomeRunningMain()
    {
        setState([](LocalCameraVmState& state) {
            state.role = LocalCameraRole::main;
            state.isTransportRunning = true;
        });
    }

    // The screen goes first, while the camera view model and window it was given still exist.
    void TearDown() override
    {
        screen.reset();
        CameraManagerFixture::TearDown();
    }

    std::unique_ptr<LocalCamerasScreen> screen;
};

// Table-driven check of ModeCard and the three role panels against combinations of role, running
// flag, reconnect delay and last error.
TEST_F(LocalCamerasScreenTest, RoleCardShowsTheTransportState)
{
    // statusLine empty means the status box must be hidden; dot is the expected transport-dot
    // colour.
    struct TransportCase {
        const char* label;
        LocalCameraRole role;
        bool isRunning;
        std::int64_t reconnectInMs;
        std::optional<std::string> lastError;
        std::optional<QString> statusLine;
        QRgb dot;
    };
    // The countdown rows show the delay rounded up to whole seconds: 1 ms shows "1s" and 1500 ms
    // shows "2s". A countdown wins over an error, giving a warning dot and reconnect text. An
    // error alone goes into the status line with a muted dot. The off role never shows the status
    // box, though a countdown still turns its dot to warning.
    const std::vector<TransportCase> cases = {
        {"main running", LocalCameraRole::main, true, 0, std::nullopt, std::nullopt, CameraPalette::kMicGreen},
        {"countdown of 1 ms", LocalCameraRole::main, false, 1, "bind failed", "Reconnecting in 1s", CameraPalette::kWarning},
        {"countdown of 1500 ms", LocalCameraRole::node, false, 1500, std::nullopt, "Reconnecting in 2s",
         CameraPalette::kWarning},
        {"error without countdown", LocalCameraRole::main, false, 0, "bind failed", "LAN camera error: bind failed",
         CameraPalette::kMuted},
        {"nothing yet", LocalCameraRole::main, false, 0, std::nullopt, "Connecting…", CameraPalette::kMuted},
        {"off", LocalCameraRole::off, false, 0, std::nullopt, std::nullopt, CameraPalette::kMuted},
        {"off with a countdown", LocalCameraRole::off, false, 3000, std::nullopt, std::nullopt, CameraPalette::kWarning},
    };
    LocalCamerasScreen& shown = makeScreen();
    // One screen serves every case, so each state must fully replace the visible effects of the
    // one before it.
    for (const TransportCase& transportCase : cases) {
        setState([&](LocalCameraVmState& state) {
            state.role = transportCase.role;
            state.isTransportRunning = transportCase.isRunning;
            state.transportReconnectInMs = transportCase.reconnectInMs;
            state.lastError = transportCase.lastError;
        });
        ModeCard* card = shown.modeCard();
        // Whenever the status line is shown, the retry button must be shown with it.
        EXPECT_EQ(card->statusBox()->isVisible(), transportCase.statusLine.has_value()) << transportCase.label;
        if (transportCase.statusLine) {
            EXPECT_EQ(card->statusLine()->text(), *transportCase.statusLine) << transportCase.label;
            EXPECT_TRUE(card->retryButton()->isVisible()) << transportCase.label;
        }
        EXPECT_EQ(card->dot()->color(), transportCase.dot) << transportCase.label;
        // The role's segment must be checked, and of the three role panels only the matching one
        // may be visible.
        EXPECT_EQ(card->segment(transportCase.role)->isChecked(), true) << transportCase.label;
        EXPECT_EQ(shown.offPanel()->isVisible(), transportCase.role == LocalCameraRole::off) << transportCase.label;
        EXPECT_EQ(shown.mainPanel()->isVisible(), transportCase.role == LocalCameraRole::main) << transportCase.label;
        EXPECT_EQ(shown.nodePanel()->isVisible(), transportCase.role == LocalCameraRole::node) << transportCase.label;
        EXPECT_EQ(shown.errorBanner()->isVisible(), transportCase.lastError.has_value()) << transportCase.label;
    }
}

// Checks that a segment click and the retry button reach the view model and the transport, not
// just the widgets.
TEST_F(LocalCamerasScreenTest, TryAgainAndTheSegmentsGoToTheViewModel)
{
    LocalCamerasScreen& shown = makeScreen();
    setState([](LocalCameraVmState& state) { state.role = LocalCameraRole::off; });
    // Switching from off to main must update the view model's role and then start the transport in
    // that role; both happen later, hence the two waits.
    clickWidget(shown.modeCard()->segment(LocalCameraRole::main));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().role == LocalCameraRole::main; }));
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return transport.runningRole == LocalCameraRole::main; }));
    // Starts are counted here so that the retry click, not the earlier role switch, is shown to
    // cause a new one.
    const std::size_t startsBefore = transport.starts.size();
    // A stopped transport is what brings the retry button up.
    setState([](LocalCameraVmState& state) { state.isTransportRunning = false; });
    ASSERT_TRUE(shown.modeCard()->retryButton()->isVisible());
    clickWidget(shown.modeCard()->retryButton());
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return transport.starts.size() > startsBefore; }));
    EXPECT_TRUE(shown.mainPanel()->isVisible());
}

// The connectivity hint appears only when the state asks for it, and its wording depends on the
// role.
TEST_F(LocalCamerasScreenTest, HintFollowsTheRole)
{
    LocalCamerasScreen& shown = makeScreen();
    setState([](LocalCameraVmState& state) { state.connectivityHintVisible = false; });
    EXPECT_FALSE(shown.hint()->isVisible());
    setState([](LocalCameraVmState& state) {
        state.connectivityHintVisible = true;
        state.role = LocalCameraRole::main;
    });
    EXPECT_TRUE(shown.hint()->isVisible());
    // In the main role the hint talks about a firewall prompt and must not name Windows.
    EXPECT_TRUE(shown.hint()->text()->text().contains("If the firewall asked about VELMORANT"));
    EXPECT_FALSE(shown.hint()->text()->text().contains("Windows"));
    // The node role swaps in a pairing hint with exactly this sentence.
    setState([](LocalCameraVmState& state) { state.role = LocalCameraRole::node; });
    EXPECT_EQ(shown.hint()->text()->text(), "Not paired yet. Check both devices are on the same Wi-Fi.");
}

// Log lines logged at 18:05:09 local time.
std::vector<CameraLogLine> loggedAtFiveNine(const std::vector<std::string>& texts)
{
    // QDateTime built without a time spec is local time, so the panel's time prefix reads 18:05:09
    // in any time zone and the expected strings can be literal.
    const std::int64_t atWallMs = QDateTime(QDate(2026, 12, 16), QTime(18, 5, 9)).toMSecsSinceEpoch();
    std::vector<CameraLogLine> lines;
    for (const std::string& text : texts) {
        CameraLogLine line(text);
        line.atWallMs = atWallMs;
        lines.push_back(line);
    }
    return lines;
}

// Checks the logs panel folding. With no lines there is empty text and no chevron, and header
// clicks are ignored. With lines, the folded view shows the newest three first and expanding shows
// them all.
TEST_F(LocalCamerasScreenTest, LanEventsShowNewestFirstAndExpandOnlyWithLines)
{
    LocalCamerasScreen& shown = makeScreen();
    LogsPanel* logs = shown.logsPanel();
    setState([](LocalCameraVmState& state) { state.logs.clear(); });
    EXPECT_FALSE(logs->chevron()->isVisible());
    EXPECT_TRUE(logs->emptyText()->isVisible());
    // A header click with no lines must leave the panel folded.
    clickWidget(logs->header());
    EXPECT_FALSE(logs->isExpanded());

    setState([](LocalCameraVmState& state) { state.logs = loggedAtFiveNine({"one", "two", "three", "four", "<b>five</b>"}); });
    EXPECT_TRUE(logs->chevron()->isVisible());
    EXPECT_FALSE(logs->emptyText()->isVisible());
    // Five lines were pushed oldest first. Folded, only the last three appear, newest on top, each
    // prefixed with the time and two spaces; the markup in "five" appears literally.
    EXPECT_EQ(logs->shownLines(), (QStringList{"18:05:09  <b>five</b>", "18:05:09  four", "18:05:09  three"}));
    clickWidget(logs->header());
    EXPECT_TRUE(logs->isExpanded());
    EXPECT_EQ(logs->shownLines(), (QStringList{"18:05:09  <b>five</b>", "18:05:09  four", "18:05:09  three",
                                               "18:05:09  two", "18:05:09  one"}));
    // A name from the network is shown as it came, never as markup.
    for (const QLabel* line : logs->findChildren<QLabel*>(QStringLiteral("logLine")))
        EXPECT_EQ(line->textFormat(), Qt::PlainText);

    // A new line keeps the flag.
    setState([](LocalCameraVmState& state) { state.logs.push_back(loggedAtFiveNine({"six"}).front()); });
    // The expanded flag survives a state change that adds a line, and the new line goes to the
    // top.
    EXPECT_TRUE(logs->isExpanded());
    EXPECT_EQ(logs->shownLines().size(), 6);
    EXPECT_EQ(logs->shownLines().front(), "18:05:09  six");
}

// Checks repeat counts and the masking of stream passphrases in log lines, then saves a screenshot
// of the folded panel.
TEST_F(LocalCamerasScreenTest, LanEventsShowTheirCountAndMaskSecrets)
{
    LocalCamerasScreen& shown = makeScreen();
    setState([](LocalCameraVmState& state) {
        state.logs = loggedAtFiveNine({"Ignored node status with an unknown pair token.",
                                       "Stream srt://10.0.0.5:9000?passphrase=letmein refused the connection."});
        // The count is set on the older line, so its expected text ends in a space, the
        // multiplication sign and 12.
        state.logs.front().count = 12;
    });
    // The stream line comes first because it is newer; only the passphrase value becomes *** and
    // the rest of the address is kept.
    EXPECT_EQ(shown.logsPanel()->shownLines(),
              (QStringList{"18:05:09  Stream srt://10.0.0.5:9000?passphrase=*** refused the connection.",
                           QString::fromUtf8("18:05:09  Ignored node status with an unknown pair token. \u00D712")}));
    // The folder under the build directory is created on demand, and the save must succeed for the
    // test to pass.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/cameras");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shown.logsPanel()->grab().save(folder + QStringLiteral("/lan_events_folded.png")));
}

// Feeds the add-by-code dialog a range of inputs and checks which ones send a pair request and
// which snack message appears.
TEST_F(LocalCamerasScreenTest, AddByCodeParsesWhatWasTypedOrPasted)
{
    LocalCamerasScreen& shown = makeScreen();
    becomeRunningMain();
    LocalCameraPairingTicket ticket;
    ticket.host = "10.0.0.7";
    ticket.pairingCode = "123456";
    ticket.nodeId = "node-7";
    ticket.name = "Stage left";
    // Builds a valid connect code from the ticket, then lowers its case and replaces each hyphen
    // with two spaces, so the parser has to accept both.
    QString spacedCode = QString::fromStdString(ticket.toConnectCode()).toLower();
    spacedCode.replace(QLatin1Char('-'), QStringLiteral("  "));
    // 100000 characters cycling through 90 code points from '!' upward, a large input that must be
    // rejected.
    QString randomText;
    for (int index = 0; index < 100000; ++index)
        randomText.append(QChar(u'!' + (index * 7919) % 90));
    // isEntered selects Return in the field instead of the Connect button; an empty snack means no
    // message may appear at all.
    struct CodeCase {
        const char* label;
        QString text;
        QString snack;
        bool requestsPairing;
        bool isEntered = false;
    };
    // Empty and blank inputs are ignored silently, while any other text that does not parse gets
    // the invalid-code message.
    const std::vector<CodeCase> cases = {
        {"empty", QString(), QString(), false},
        {"blank", QStringLiteral("   "), QString(), false},
        {"not a code", QStringLiteral("hello"), QStringLiteral("That code or QR isn't valid."), false},
        {"connect code in lower case with spaces", QStringLiteral("  ") + spacedCode + QStringLiteral(" "),
         QStringLiteral("Pair request sent"), true},
        {"pairing URI", QString::fromStdString(ticket.toUri()), QStringLiteral("Pair request sent"), true, true},
        {"100 kB of text", randomText, QStringLiteral("That code or QR isn't valid."), false},
    };
    // The snack and the recorded pair requests are cleared first, so results from an earlier case
    // cannot satisfy this one.
    for (const CodeCase& codeCase : cases) {
        SnackMessenger::of(window.get())->clear();
        transport.pairRequests.clear();
        // The dialog is started without blocking and found afterwards; its field must hold focus
        // so that typed or pasted text lands in it.
        launch(shown.showAddByTicketDialog());
        AddByCodeDialog* dialog = waitForChild<AddByCodeDialog>();
        ASSERT_TRUE(dialog) << codeCase.label;
        EXPECT_EQ(dialog->windowTitle(), "Enter code");
        EXPECT_TRUE(dialog->field()->hasFocus());
        dialog->field()->setText(codeCase.text);
        // Enter in the field answers as "Connect" does.
        if (codeCase.isEntered)
            pressKey(dialog->field(), Qt::Key_Return);
        else
            clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("addByCodeConnect")));
        // A silent case cannot be waited for, so the test pumps a fixed number of event rounds and
        // then checks that nothing was shown.
        if (codeCase.snack.isEmpty()) {
            vlm::test::pumpEvents(20);
            EXPECT_EQ(snackText(), QString()) << codeCase.label;
        } else {
            EXPECT_TRUE(vlm::test::waitUntil([&]() { return snackText() == codeCase.snack; }))
                << codeCase.label << ": " << snackText().toStdString();
        }
        EXPECT_EQ(!transport.pairRequests.empty(), codeCase.requestsPairing) << codeCase.label;
        if (codeCase.requestsPairing) {
            // Both accepted forms must carry the ticket's pairing code through to the transport.
            EXPECT_EQ(transport.pairRequests.back().pairingCode, "123456") << codeCase.label;
        }
    }
}

// Destroying the screen while its dialog is open must close the dialog and drop the typed text: no
// snack and no pair request, even though "hello" would otherwise be rejected with a message.
TEST_F(LocalCamerasScreenTest, ManagerGoneWhileTheCodeIsAskedShowsNothing)
{
    makeScreen();
    becomeRunningMain();
    launch(screen->showAddByTicketDialog());
    AddByCodeDialog* dialog = waitForChild<AddByCodeDialog>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QStringLiteral("hello"));
    // QPointer turns null when the dialog is deleted, which is how the test sees that it went away
    // with the screen.
    QPointer<AddByCodeDialog> watched(dialog);
    screen.reset();
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return watched.isNull(); }));
    vlm::test::pumpEvents(30);
    EXPECT_EQ(snackText(), QString());
    EXPECT_TRUE(transport.pairRequests.empty());
}

// Removal goes through a confirmation. Cancelling must keep both cameras, and accepting must
// remove only the chosen one from the state, the card rows and the stored preferences.
TEST_F(LocalCamerasScreenTest, RemoveCameraActsOnlyOnDelete)
{
    setState([](LocalCameraVmState& state) {
        state.role = LocalCameraRole::main;
        state.localCameras.clear();
    });
    // The cameras are added before the screen exists, so its card starts with both rows.
    camera().addOrUpdateLocalCamera({.name = "Cam A", .kind = LocalCameraSourceKind::externalStream, .id = "a"});
    camera().addOrUpdateLocalCamera({.name = "Cam B", .kind = LocalCameraSourceKind::externalStream, .id = "b"});
    LocalCamerasScreen& shown = makeScreen();
    LocalCameraManagerCard* card = shown.mainCameraCard();
    ASSERT_EQ(card->rows().size(), 2u);
    // Cancel runs first, then accept, both on the second row; the final count of one shows that
    // only the accept pass removed anything.
    for (const char* answer : {"confirmCancel", "confirmAccept"}) {
        LocalCameraRow* row = card->rows()[1];
        row->openMenu();
        row->menu()->findChild<QAction*>(QStringLiteral("remove"))->trigger();
        row->menu()->close();
        ConfirmDialog* dialog = waitForChild<ConfirmDialog>(QStringLiteral("removeCameraDialog"));
        ASSERT_TRUE(dialog) << answer;
        EXPECT_EQ(dialog->windowTitle(), "Remove camera");
        // The confirmation names the camera of the chosen row, here "Cam B".
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmText"))->text(), "Cam B");
        clickWidget(dialog->findChild<QPushButton*>(QString::fromLatin1(answer)));
        vlm::test::pumpEvents(20);
    }
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localCameras.size() == 1; }));
    EXPECT_EQ(camera().state().localCameras[0].id, "a");
    EXPECT_EQ(card->rows().size(), 1u);
    // Saves are flushed so that the preferences string reflects the removal before it is searched.
    camera().flushSaves();
    EXPECT_EQ(preferences.getString(LocalCameraStore::kCameras).indexOf("Cam B"), -1);
    EXPECT_NE(preferences.getString(LocalCameraStore::kCameras).indexOf("Cam A"), -1);
}

// The unpair confirmation must show a node name containing markup as literal text, even when the
// name is long.
TEST_F(LocalCamerasScreenTest, UnpairAsksWithTheNameAsPlainText)
{
    makeScreen();
    LocalCameraNode node;
    node.id = "n1";
    // The name is over 300 characters long, and the checks below look only at its start and at the
    // text after the closing quote.
    node.name = "<b>x</b>" + std::string(300, 'y');
    launch(screen->confirmUnpairNode(node));
    ConfirmDialog* dialog = waitForChild<ConfirmDialog>(QStringLiteral("unpairNodeDialog"));
    ASSERT_TRUE(dialog);
    auto* text = dialog->findChild<QLabel*>(QStringLiteral("confirmText"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(text->text().startsWith("Unpair \"<b>x</b>yyy"));
    EXPECT_TRUE(text->text().endsWith("\" from this main controller?"));
    // Cancel closes the dialog so that it does not outlive the test.
    clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("confirmCancel")));
}

// Walks the main panel's flows with two discovered nodes, one unpaired and one paired, then
// switches to the node role.
TEST_F(LocalCamerasScreenTest, RolePanelsHoldTheManagersCardAndRunItsFlows)
{
    LocalCamerasScreen& shown = makeScreen();
    const auto found = [](std::string id, bool isPaired, std::int64_t lastSeenMs) {
        LocalCameraNode node;
        node.id = id;
        node.name = "Node " + id;
        node.address = "10.0.0." + std::to_string(int(id.back()));
        node.cameras = {source("cam-" + id, "Camera " + id)};
        node.activeCameraId = node.cameras.front().id;
        node.isPaired = isPaired;
        node.pairToken = isPaired ? "token-" + id : "";
        node.lastSeenMs = lastSeenMs;
        return node;
    };
    setState([&](LocalCameraVmState& state) {
        state.role = LocalCameraRole::main;
        state.isTransportRunning = true;
        // Both nodes are stamped with the state's own clock, so they count as seen just now.
        state.remoteNodes.upsert(found("n1", false, state.nowMs));
        state.remoteNodes.upsert(found("n2", true, state.nowMs));
    });
    MainPanel* main = shown.mainPanel();
    ASSERT_TRUE(main->isVisible());
    // The camera card is the manager's own instance, placed by the panel.
    EXPECT_TRUE(main->isAncestorOf(shown.mainCameraCard()));
    // The node-role card is placed inside the node panel in the same way.
    EXPECT_TRUE(shown.nodePanel()->isAncestorOf(shown.nodeCameraCard()));
    ASSERT_NE(main->nodePanel("n1"), nullptr);
    ASSERT_NE(main->nodePanel("n2"), nullptr);
    // The new node cards get their sizes.
    vlm::test::pumpEvents(20);

    // The refresh button is enabled only while the transport runs; it is checked again after the
    // transport stops below.
    QToolButton* refresh = main->controllerCard()->refreshButton();
    ASSERT_TRUE(refresh->isEnabled());
    const int discoveries = transport.discoveries;
    clickWidget(refresh);
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return transport.discoveries == discoveries + 1; }));

    // Pairing the unpaired node must send exactly one pair request for it; on failure the newest
    // log line is printed to show why.
    clickWidget(main->nodePanel("n1")->pairButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return snackText() == QStringLiteral("Pair request sent"); }))
        << snackText().toStdString() << " / " << (camera().state().logs.empty() ? "" : camera().state().logs.back().text);
    ASSERT_EQ(transport.pairRequests.size(), 1u);
    EXPECT_EQ(transport.pairRequests.back().node.id, "n1");

    // The mic button of the paired node must send a setMic command with enabled true for that
    // node.
    clickWidget(main->nodePanel("n2")->actionBar()->micButton());
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return !transport.commands.empty(); }));
    EXPECT_EQ(transport.commands.back().node.id, "n2");
    EXPECT_EQ(transport.commands.back().command, LocalCameraRemoteCommand::setMic);
    EXPECT_EQ(transport.commands.back().enabled, std::optional<bool>(true));

    // Cancelling the unpair confirmation must only close it.
    clickWidget(main->nodePanel("n2")->unpairButton());
    ConfirmDialog* unpair = waitForChild<ConfirmDialog>(QStringLiteral("unpairNodeDialog"));
    ASSERT_NE(unpair, nullptr);
    clickWidget(unpair->findChild<QPushButton*>(QStringLiteral("confirmCancel")));
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return !unpair->isVisible(); }));

    clickWidget(main->addByCodeButton());
    AddByCodeDialog* addByCode = waitForChild<AddByCodeDialog>();
    ASSERT_NE(addByCode, nullptr);
    // Escape in the field dismisses the dialog, which is then gone from the window.
    pressKey(addByCode->field(), Qt::Key_Escape);
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return window->findChild<AddByCodeDialog*>() == nullptr; }));

    // With the transport down nothing is left to refresh.
    setState([](LocalCameraVmState& state) { state.isTransportRunning = false; });
    EXPECT_FALSE(refresh->isEnabled());

    // The Node panel regenerates the code this device shows.
    setState([](LocalCameraVmState& state) { state.role = LocalCameraRole::node; });
    // Switching roles hides the main panel and shows the node panel.
    ASSERT_TRUE(shown.nodePanel()->isVisible());
    EXPECT_FALSE(main->isVisible());
    NodeIdentityCard* identity = shown.nodePanel()->identityCard();
    // The code on the card mirrors the state's pairing code, both before and after regeneration.
    const QString code = identity->pairingCode();
    EXPECT_EQ(code, QString::fromStdString(camera().state().pairingCode));
    clickWidget(identity->regenerateButton());
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return identity->pairingCode() != code; }));
    EXPECT_EQ(identity->pairingCode(), QString::fromStdString(camera().state().pairingCode));
}

// The name field commits on Return, stores the text trimmed, ignores an empty commit, and is not
// overwritten while it is being edited.
TEST_F(LocalCamerasScreenTest, DeviceNameIsStoredTrimmedAndABlankFieldKeepsIt)
{
    LocalCamerasScreen& shown = makeScreen();
    QLineEdit* field = shown.modeCard()->nameField();
    EXPECT_EQ(field->text(), QString::fromStdString(camera().state().localNodeName));
    field->setFocus();
    field->selectAll();
    field->del();
    typeText(field, "  Stage left  ");
    pressKey(field, Qt::Key_Return);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localNodeName == "Stage left"; }));
    // The field keeps the spaces as typed; only the stored value is trimmed.
    EXPECT_EQ(field->text(), "  Stage left  ");

    field->selectAll();
    field->del();
    // Committing an empty field leaves the stored name unchanged.
    pressKey(field, Qt::Key_Return);
    vlm::test::pumpEvents(20);
    EXPECT_EQ(camera().state().localNodeName, "Stage left");

    // A later publication never overwrites what is being typed.
    typeText(field, "Cam");
    setState([](LocalCameraVmState& state) { state.localNodeName = "Elsewhere"; });
    EXPECT_EQ(field->text(), "Cam");
}

// Closing the manager must commit a name that was typed but not yet confirmed with Return, and
// then remove the frame.
TEST_F(LocalCamerasScreenTest, ClosingTheManagerSendsTheNameStillWaiting)
{
    LocalCameraManagerFrame* frame = openManager();
    QLineEdit* field = frame->screen()->modeCard()->nameField();
    field->selectAll();
    field->del();
    typeText(field, "Booth");
    clickWidget(frame->screen()->closeButton());
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localNodeName == "Booth"; }));
    EXPECT_TRUE(vlm::test::waitUntil([&]() { return window->findChild<LocalCameraManagerFrame*>() == nullptr; }));
}

}  // namespace
}  // namespace vlm::app::testing
