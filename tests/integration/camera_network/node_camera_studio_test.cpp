/*
 * Runs the studio in the Node camera role inside a network-namespace rig and checks it against
 * appctl peers and a scripted camera app in the other hosts. The parent test builds a four-host
 * rig. It then starts the DISABLED_ child twice in host 0, once in Thai and once in English, with
 * environment variables that name the peer namespaces and addresses. The child starts its own
 * window manager and sound server. It switches the studio from Main to Node, names it, and checks
 * the QR and connect code against the stored preferences. It then handles pair requests,
 * production states, the viewfinder, microphone captures, minimising and leaving. Last, it acts as
 * a Main that pairs a discovered node and a joining camera app. Each step relies on the state the
 * step before it left, so the steps must run in this order.
 */
#include "app/widget_input.h"
#include "integration/camera_network/scripted_camera_app.h"
#include "integration/playlist_screen/studio_session.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "platform/json_file_preferences.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "support/appctl_process.h"
#include "support/child_test_run.h"
#include "support/qr_reader.h"
#include "support/line_process.h"
#include "support/network_namespace_rig.h"
#include "support/pulse_server.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/screens/camera/connect/found_camera_card.h"
#include "views/screens/camera/connect/show_connect_camera_sheet.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/screens/camera/manager/mode_card.h"
#include "views/screens/camera/node/name_camera_dialog.h"
#include "views/screens/camera/node/overlay_chip.h"
#include "views/screens/camera/node/pair_request_dialog.h"
#include "views/screens/camera/node/pairing_card.h"
#include "views/screens/camera/node/state_frame.h"
#include "views/screens/camera/node/viewfinder.h"
#include "views/screens/camera/node_camera_screen.h"
#include "views/screens/camera/show_local_camera_manager.h"
#include "views/start/role_select_screen.h"
#include "views/widgets/busy_spinner.h"
#include "views/widgets/qr_code_view.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// The hosts of the rig: the studio in host 0, two appctl Mains in hosts 1 and 2, an appctl
// node in host 3.
struct RigHosts {
    // Namespace names of rig hosts 1 to 3 in that order, so index 0 here is rig host 1, not the
    // studio's host 0.
    QStringList namespaces;
    // Addresses in the same order as namespaces; index 2 is the host where Cam C runs, and its
    // card must show that address.
    QStringList addresses;

    static RigHosts fromEnvironment()
    {
        // Empty parts are skipped, so an unset variable gives an empty list and the child's size
        // check fails with 0 instead of 1.
        return {qEnvironmentVariable("VLM_RIG_NAMESPACES").split(QLatin1Char(','), Qt::SkipEmptyParts),
                qEnvironmentVariable("VLM_RIG_ADDRESSES").split(QLatin1Char(','), Qt::SkipEmptyParts)};
    }
};

// An appctl studio in another host, loaded and in a role, under a name.
std::unique_ptr<AppctlProcess> peerIn(const QString& space, const std::string& role, const std::string& name)
{
    // Each peer runs under ip netns exec, so its traffic goes through the given host's network and
    // not the studio's.
    auto peer = std::make_unique<AppctlProcess>(QStringList{QStringLiteral("ip"), QStringLiteral("netns"),
                                                            QStringLiteral("exec"), space});
    // Waits up to 20 s for a non-empty localNodeId, taken as the sign that the peer has loaded;
    // the name and role calls below are sent only after that.
    const Json loaded =
        peer->stateWhen("camera", [](Json s) { return !s["localNodeId"].get<std::string>().empty(); }, 20000);
    // EXPECT rather than ASSERT because this helper returns a value; a failure is recorded and the
    // peer's error output is printed, but the caller still gets the process.
    EXPECT_TRUE(loaded.is_object()) << peer->process().errorOutput().toStdString();
    // A reply carrying a "result" key counts as success; the name given here is the one the other
    // hosts later see and quote.
    EXPECT_TRUE(peer->call("camera", "setLocalNodeName", {{"name", name}}).contains("result"));
    EXPECT_TRUE(peer->call("camera", "setRole", {{"role", role}}).contains("result"));
    return peer;
}

// Tells whether any entry of the state's "logs" array begins with start.
bool hasLogStarting(const Json& state, const std::string& start)
{
    const auto& logs = state["logs"];
    return std::any_of(logs.begin(), logs.end(), [&](const Json& line) {
        // rfind from position 0 can only match at the start, so this is a prefix test: "Pairing
        // failed for Cam A: ..." matches, but a line that contains the phrase later does not.
        return line.get<std::string>().rfind(start, 0) == 0;
    });
}

// The screen as the X server shows it, saved under its name and language; its path.
QString shot(StudioSession& studio, const QString& name)
{
    // The file name carries the language, so the Thai and English runs do not overwrite each
    // other: name "node-live" under LANGUAGE=en gives node_rig/node-live-en.png.
    QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/node_rig"));
    const QString file = QStringLiteral("node_rig/%1-%2.png").arg(name, qEnvironmentVariable("LANGUAGE"));
    EXPECT_TRUE(studio.screenshot(file)) << file.toStdString();
    // The absolute path is returned so that qrCodesIn can decode the same image that was just
    // saved.
    return QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/") + file;
}

QString preference(const QString& key)
{
    // Callers poll this inside waitUntil, because the value on disk can change later than the
    // widget that shows it.
    return app::JsonFilePreferences::peek().getString(key);
}

// The pairing URI a phone must read: this host's address and what preferences.json holds.
app::LocalCameraPairingTicket storedTicket(const QString& address)
{
    // The ticket built here is the reference that the QR image and the connect code are compared
    // against, through toUri and parse.
    app::LocalCameraPairingTicket ticket;
    ticket.host = address.toStdString();
    ticket.pairingCode = preference(QStringLiteral("local_camera.pairing_code")).toStdString();
    ticket.nodeId = preference(QStringLiteral("local_camera.node_id")).toStdString();
    ticket.name = preference(QStringLiteral("local_camera.node_name")).toStdString();
    return ticket;
}

// Returns the first visible child of type T in the studio window; an empty name matches any object
// name. Hidden instances, such as dialogs that are closed but still alive, are skipped, which is
// why the test uses this where a dialog can be shown twice.
template <class T>
T* shown(StudioSession& studio, const QString& name = QString())
{
    for (T* candidate : studio.window.findChildren<T*>(name)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// The texts of the shown labels under root that have less height than their lines need.
QStringList cutLabels(QWidget& root)
{
    QStringList cut;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // A word-wrapped label needs heightForWidth at its current width; any other label needs
        // its minimum size hint height.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
        // A label 18 px tall whose text needs 36 px is listed as "text (18 of 36 px)"; an empty
        // list means nothing visible is clipped.
        if (label->height() < needed)
            cut << QStringLiteral("%1 (%2 of %3 px)").arg(label->text()).arg(label->height()).arg(needed);
    }
    return cut;
}

// Node from the camera manager's mode card, as a user switches a Main to a camera.
app::NodeCameraScreen* becomeNode(StudioSession& studio, app::LocalCameraViewModel& camera)
{
    // The manager opens as a launched task, so its frame is polled for instead of being read at
    // once.
    app::launch(app::showLocalCameraManager(&studio.window, camera));
    app::LocalCameraManagerFrame* frame = nullptr;
    if (!waitUntil([&]() { return (frame = studio.find<app::LocalCameraManagerFrame>(QString())) != nullptr; }))
        return nullptr;
    // Clicking the Node segment of the mode card is the user's path into the Node role.
    app::testing::clickWidget(frame->screen()->modeCard()->segment(app::LocalCameraRole::node));
    app::NodeCameraScreen* screen = nullptr;
    // Null is returned if no Node screen is visible within 10 s; the caller asserts on it.
    waitUntil([&]() { return (screen = shown<app::NodeCameraScreen>(studio)) != nullptr; }, 10000);
    // The manager frame is closed, and the helper waits until it is gone, before it returns the
    // Node screen.
    frame->close();
    waitUntil([&]() { return studio.find<app::LocalCameraManagerFrame>(QString()) == nullptr; });
    return screen;
}

QString snackText(StudioSession& studio)
{
    // With no snack bar showing, the result is an empty string, which never equals the texts the
    // test waits for.
    const app::SnackBar* bar = app::SnackMessenger::of(&studio.window)->currentBar();
    return bar ? bar->text() : QString();
}

// The frame number the viewfinder paints now, read from its pixels.
std::optional<int> viewfinderFrame(app::Viewfinder& viewfinder)
{
    // grab renders the widget's current paint; readFrameNumber gives nullopt when it cannot read a
    // number from the picture, for example before the first frame.
    return app::SyntheticFramePattern::readFrameNumber(viewfinder.grab().toImage());
}

// The studio as a camera operator has it in host 0: the Node role on the synthetic camera.
TEST(NodeCameraStudioChild, DISABLED_Session)
{
    // The Thai run stops after the pair-request screenshot, because the checks after it compare
    // English texts.
    const bool thai = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th");
    const RigHosts hosts = RigHosts::fromEnvironment();
    // Exactly the parent's hosts 1 to 3 must arrive, because namespaces[0], [1] and [2] are
    // indexed below.
    ASSERT_EQ(hosts.namespaces.size(), 3);
    // The studio's own address in host 0; pairing tickets and peer logs must carry it.
    const QString address = qEnvironmentVariable("VLM_RIG_STUDIO_ADDRESS");

    // Minimising needs a window manager; the microphone, a sound server of the test's own.
    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(windowManager.waitForStarted());
    // The guard kills and reaps the window manager on every way out of the test, including a
    // failed ASSERT that returns early.
    const auto stopWindowManager = qScopeGuard([&]() {
        windowManager.kill();
        windowManager.waitForFinished();
    });
    PulseServer pulse;
    // A private sound server, so captures() counts only this studio's recording streams.
    ASSERT_TRUE(pulse.isRunning()) << pulse.error().toStdString();
    // Main A runs in namespaces[0], rig host 1, and becomes the controller this node pairs with.
    std::unique_ptr<AppctlProcess> mainA = peerIn(hosts.namespaces[0], "main", "Main A");
    StudioSession studio;
    ASSERT_TRUE(studio.isReady()) << studio.error.toStdString();
    // An empty result from chooseMainRole is expected; the studio starts as a Main and switches to
    // Node through the manager.
    ASSERT_EQ(chooseMainRole(studio.window), QString());
    // The same view model the screens use; its state() is read directly to check what the screens
    // did.
    auto& camera = studio.find<app::AppRoot>(QString())->providers().read<app::LocalCameraViewModel>();
    app::NodeCameraScreen* screen = becomeNode(studio, camera);
    ASSERT_NE(screen, nullptr);

    // First start: the name must be given; Esc does not close the dialog.
    app::NameCameraDialog* naming = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (naming = screen->nameDialog()) != nullptr && naming->isVisible(); }, 10000));
    // On a first start Save stays disabled while the field is empty; Esc and 100 ms of events must
    // not close the dialog.
    EXPECT_TRUE(naming->isFirstTime());
    EXPECT_FALSE(naming->saveButton()->isEnabled());
    app::testing::pressKey(naming->field(), Qt::Key_Escape);
    pumpEvents(100);
    ASSERT_TRUE(naming->isVisible());
    shot(studio, QStringLiteral("node-name-first"));
    app::testing::typeText(naming->field(), QStringLiteral("Cam A"));
    ASSERT_TRUE(naming->saveButton()->isEnabled());
    app::testing::clickWidget(naming->saveButton());
    // Either a deleted dialog or a hidden one counts as closed.
    ASSERT_TRUE(waitUntil([&]() { return screen->nameDialog() == nullptr || !screen->nameDialog()->isVisible(); }));

    // A Main on the LAN hears the name typed.
    std::string nodeId;
    // Scans Main A's remoteNodes for the entry named "Cam A"; its key is the node id used in every
    // later call. If several entries share that name, the last one scanned wins.
    const Json heard = mainA->stateWhen("camera", [&](Json s) {
        for (const auto& [id, node] : s["remoteNodes"].items()) {
            if (node["name"] == "Cam A")
                nodeId = id;
        }
        return !nodeId.empty();
    });
    ASSERT_FALSE(nodeId.empty()) << heard.dump();

    // The card: a phone reads the pairing URI of this address and the stored code, id and name.
    app::PairingCard* card = screen->pairingCard();
    // storedTicket reads the preferences file, so the test waits until the typed name is stored
    // there.
    ASSERT_TRUE(waitUntil([&]() { return preference(QStringLiteral("local_camera.node_name")) == QStringLiteral("Cam A"); }));
    ASSERT_TRUE(waitUntil([&]() { return card->qrCode()->isVisible(); }, 10000));
    // The six-digit code stays hidden while the QR code is showing.
    EXPECT_FALSE(card->sixDigitCode()->isVisible());
    // The list is computed once more for the failure message, so any clipped labels are printed.
    EXPECT_EQ(cutLabels(*screen), QStringList()) << cutLabels(*screen).join(QLatin1Char('\n')).toStdString();
    std::string codeBefore;
    // The first pass checks the code as first stored; on the second pass codeBefore holds the
    // first pass's code, so the NE check proves that regeneration stored a different one.
    for (const char* step : {"unpaired", "regenerated"}) {
        SCOPED_TRACE(step);
        const app::LocalCameraPairingTicket expected = storedTicket(address);
        ASSERT_EQ(expected.nodeId, nodeId);
        EXPECT_NE(expected.pairingCode, codeBefore);
        // The QR code decoded from the screenshot must equal the URI built from this address and
        // the stored preferences.
        EXPECT_EQ(qrCodesIn(shot(studio, QStringLiteral("node-%1").arg(QLatin1String(step)))),
                  QString::fromStdString(expected.toUri()));
        // The connect code's text must parse back into a ticket with the same host and pairing
        // code as the QR code.
        const auto fromCode = app::LocalCameraPairingTicket::parse(card->connectCode()->text().toStdString());
        ASSERT_TRUE(fromCode.has_value()) << card->connectCode()->text().toStdString();
        EXPECT_EQ(fromCode->host, address.toStdString());
        EXPECT_EQ(fromCode->pairingCode, expected.pairingCode);
        codeBefore = expected.pairingCode;
        app::testing::clickWidget(screen->findChild<QPushButton*>(QStringLiteral("regenerateCode")));
        // Both the stored code and the shown connect code must change before the next pass reads
        // them; the connect code is compared with the old ticket's code.
        ASSERT_TRUE(waitUntil([&]() {
            return preference(QStringLiteral("local_camera.pairing_code")).toStdString() != codeBefore
                && card->connectCode()->text().toStdString() != fromCode->toConnectCode();
        }));
        pumpEvents(100);
    }

    // A Main asks; the dialog quotes it; Decline tells that Main no.
    std::unique_ptr<AppctlProcess> mainB = peerIn(hosts.namespaces[1], "main", "Main B");
    // The pair call is sent only after Main B has heard the node; otherwise it would name an id
    // that Main B does not know.
    ASSERT_TRUE(mainB->stateWhen("camera", [&](Json s) { return s["remoteNodes"].contains(nodeId); })["remoteNodes"]
                    .contains(nodeId));
    // A true result means the request was sent; the answer arrives later, through the node's
    // dialog.
    ASSERT_EQ(mainB->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
    app::PairRequestDialog* asked = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (asked = shown<app::PairRequestDialog>(studio)) != nullptr; }, 10000));
    shot(studio, QStringLiteral("node-pair-request"));
    // The Thai run ends here with the request still open; only the English run pairs and leaves.
    if (thai)
        return;
    EXPECT_EQ(asked->findChild<QLabel*>(QStringLiteral("pairRequestMessage"))->text(),
              QStringLiteral("\"Main B\" wants to use this camera."));
    app::testing::clickWidget(asked->findChild<QPushButton*>(QStringLiteral("pairRequestDecline")));
    // A decline shows up on Main B as a log line beginning "Pairing failed for Cam A".
    const Json refused = mainB->stateWhen("camera", [](Json s) { return hasLogStarting(s, "Pairing failed for Cam A"); });
    EXPECT_TRUE(hasLogStarting(refused, "Pairing failed for Cam A")) << refused["logs"].dump();
    // Declining leaves the node without a paired controller.
    EXPECT_FALSE(camera.state().pairedControllerId.has_value());

    // Two Mains ask a second apart: the dialog stays on the first, and Accept pairs that one.
    // (Main B, declined, is not shown again within the minute either.)
    ASSERT_EQ(mainA->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
    ASSERT_TRUE(waitUntil([&]() { return (asked = shown<app::PairRequestDialog>(studio)) != nullptr; }, 10000));
    // A one-second gap, so that Main A's request is clearly first when Main B's arrives.
    pumpEvents(1000);
    ASSERT_EQ(mainB->call("camera", "pairWithDiscoveredNode", {{"nodeId", nodeId}})["result"], true);
    const std::string sentFromB = "Pair request sent to " + address.toStdString();
    // The check waits until Main B has logged that it sent its request, so the dialog checks below
    // follow its arrival.
    ASSERT_TRUE(hasLogStarting(mainB->stateWhen("camera", [&](Json s) { return hasLogStarting(s, sentFromB); }, 10000),
                               sentFromB));
    pumpEvents(500);
    // The same dialog pointer after Main B's request proves the dialog was neither replaced nor
    // reopened.
    ASSERT_EQ(shown<app::PairRequestDialog>(studio), asked);
    EXPECT_EQ(asked->findChild<QLabel*>(QStringLiteral("pairRequestMessage"))->text(),
              QStringLiteral("\"Main A\" wants to use this camera."));
    // Main A's own id, the value the node must store as its paired controller.
    const std::string mainAId = mainA->state("camera")["localNodeId"];
    app::testing::clickWidget(asked->findChild<QPushButton*>(QStringLiteral("pairRequestAccept")));
    ASSERT_TRUE(waitUntil([&]() { return camera.state().pairedControllerId.has_value(); }, 10000));
    EXPECT_EQ(*camera.state().pairedControllerId, mainAId);
    const Json pairedOnA =
        mainA->stateWhen("camera", [&](Json s) { return s["remoteNodes"][nodeId]["isPaired"] == true; });
    // On failure both logs are printed: Main A's and the node's.
    EXPECT_TRUE(pairedOnA["remoteNodes"][nodeId]["isPaired"].get<bool>())
        << pairedOnA["logs"].dump() << "\nnode: " << Json(camera.state().logs).dump();
    EXPECT_FALSE(mainB->state("camera")["remoteNodes"][nodeId]["isPaired"].get<bool>());
    // Main B would go on asking until its request times out; it leaves, and a repetition of its
    // request that came in after the pairing is declined.
    mainB.reset();
    pumpEvents(300);
    // A repeated request from Main B may or may not be showing; if one is, it must name Main B and
    // is declined, otherwise there is nothing to do.
    if (app::PairRequestDialog* repeated = shown<app::PairRequestDialog>(studio)) {
        EXPECT_EQ(repeated->request().controllerName, "Main B");
        app::testing::clickWidget(repeated->findChild<QPushButton*>(QStringLiteral("pairRequestDecline")));
    }
    auto* pairedChip = screen->findChild<app::OverlayChip*>(QStringLiteral("pairedWithChip"));
    ASSERT_TRUE(waitUntil([&]() { return pairedChip->isVisible(); }));
    EXPECT_EQ(pairedChip->label(), QStringLiteral("Paired with Main A"));
    // Once paired, the chip takes the place of the pairing card.
    EXPECT_FALSE(card->isVisible());

    // The Main's production buttons reach the frame and the chip.
    const struct {
        // Names the trace scope and the screenshot.
        const char* name;
        // The flags Main A sends, live first and then preview.
        bool isLive;
        bool isPreview;
        // The expected ARGB colour of the state frame, or nullopt when no frame colour should
        // show.
        std::optional<QRgb> frame;
        // The expected chip label; an empty string stands for no chip.
        QString chip;
    } looks[] = {
        {"node-preview", false, true, 0xFF6C5CE7, QStringLiteral("PREVIEW")},
        {"node-live", true, true, 0xFFFF4757, QStringLiteral("LIVE")},
        {"node-idle", false, false, std::nullopt, QString()},
    };
    auto* frame = screen->findChild<app::StateFrame*>();
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        // The call results are not checked; the wait below confirms that the node's state took
        // both flags.
        mainA->call("camera", "setRemoteLive", {{"nodeId", nodeId}, {"enabled", look.isLive}});
        mainA->call("camera", "setRemotePreview", {{"nodeId", nodeId}, {"enabled", look.isPreview}});
        ASSERT_TRUE(waitUntil(
            [&]() {
                const auto& state = camera.state();
                return state.localLiveEnabled == look.isLive && state.localPreviewEnabled == look.isPreview;
            },
            10000));
        // 50 ms of events let the screen repaint after the state change and before the frame and
        // chip are read.
        pumpEvents(50);
        EXPECT_EQ(frame->color().has_value(), look.frame.has_value());
        if (frame->color() && look.frame) {
            EXPECT_EQ(frame->color()->rgba(), *look.frame);
        }
        auto* chip = screen->findChild<app::OverlayChip*>(QStringLiteral("nodeStateChip"));
        // A missing chip reads as an empty label, which matches the idle row.
        EXPECT_EQ(chip ? chip->label() : QString(), look.chip);
        shot(studio, QString::fromLatin1(look.name));
    }

    // The viewfinder runs: a second later it paints a frame at least twenty on. The camera's
    // picture is 4:3; a window of that shape shows its code strip uncut.
    studio.resize(960, 720);
    ASSERT_TRUE(waitUntil([&]() { return screen->viewfinder()->isShowingPicture(); }, 10000));
    const std::optional<int> first = viewfinderFrame(*screen->viewfinder());
    pumpEvents(1000);
    const std::optional<int> second = viewfinderFrame(*screen->viewfinder());
    ASSERT_TRUE(first && second) << "no frame number in the viewfinder";
    std::printf("viewfinder frames %d then %d\n", *first, *second);
    // About one second between the readings must cover 20 or more frames.
    EXPECT_GE(*second - *first, 20);
    shot(studio, QStringLiteral("node-viewfinder"));
    // The window goes back to 1280 by 720 for the steps that follow.
    studio.resize(1280, 720);

    // The Main's microphone switch, flicked on, off, on: one capture stays, and none after off.
    const auto captures = [&]() {
        // pactl prints one line per recording stream.
        const std::optional<QByteArray> list = pulse.pactl({QStringLiteral("list"), QStringLiteral("short"),
                                                            QStringLiteral("source-outputs")});
        // Returns -1 when pactl fails, 0 for empty output, and otherwise the line count, so two
        // streams give 2.
        return !list ? -1 : list->trimmed().isEmpty() ? 0 : int(list->trimmed().split('\n').size());
    };
    const auto switchMic = [&](bool on) {
        return mainA->call("camera", "setRemoteMic", {{"nodeId", nodeId}, {"enabled", on}}).contains("result");
    };
    ASSERT_EQ(captures(), 0);
    // On, off and on are sent back to back; && stops at the first call whose reply lacks a result.
    ASSERT_TRUE(switchMic(true) && switchMic(false) && switchMic(true));
    // Exactly one capture must remain once the mic is on, not one left over from the first on.
    ASSERT_TRUE(waitUntil([&]() { return camera.state().localMicEnabled && captures() == 1; }, 10000)) << captures();
    pumpEvents(1000);
    // A second later the count must still be 1.
    EXPECT_EQ(captures(), 1);
    shot(studio, QStringLiteral("node-mic"));

    // Minimised, the node lets the microphone go and ends its stream; restored, both come back.
    const QString stream = camera.publisher().streamUrl().value_or(QString());
    ASSERT_FALSE(stream.isEmpty());
    // The stream serves the paired Main's address: the viewer runs in that Main's host.
    const auto watch = [&](QProcess& viewer) {
        // curl runs in namespaces[0], Main A's host; -N turns off output buffering, so bytes show
        // up as they are streamed.
        viewer.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), hosts.namespaces[0],
                                            QStringLiteral("curl"), QStringLiteral("-sS"), QStringLiteral("-N"), stream});
        // The viewer counts as watching once any output has arrived within 10 s.
        return waitUntil([&]() { return !viewer.readAllStandardOutput().isEmpty(); }, 10000);
    };
    QProcess viewer;
    ASSERT_TRUE(watch(viewer));
    studio.window.showMinimized();
    // A minimised node ends the stream, so curl exits within 15 s, and the capture count falls to
    // 0.
    EXPECT_TRUE(waitUntil([&]() { return viewer.state() == QProcess::NotRunning; }, 15000));
    EXPECT_TRUE(waitUntil([&]() { return captures() == 0; }, 10000)) << captures();
    studio.window.showNormal();
    // Restore and activate bring the capture back; a new viewer must get data again.
    studio.window.activateWindow();
    EXPECT_TRUE(waitUntil([&]() { return captures() == 1; }, 15000)) << captures();
    QProcess returned;
    EXPECT_TRUE(watch(returned));
    // The second viewer is killed and reaped, so no stream stays open for the steps after this.
    returned.kill();
    returned.waitForFinished();
    // The mic is turned off and the count must fall back to 0 before leaving starts.
    ASSERT_TRUE(switchMic(false));
    EXPECT_TRUE(waitUntil([&]() { return captures() == 0; }, 10000)) << captures();

    // Leaving: Cancel keeps the pairing; OK ends the role and forgets the Main.
    for (const bool confirms : {false, true}) {
        app::testing::clickWidget(screen->findChild<QPushButton*>(QStringLiteral("changeRole")));
        QWidget* leave = nullptr;
        ASSERT_TRUE(waitUntil([&]() { return (leave = shown<QWidget>(studio, QStringLiteral("leaveNodeDialog"))) != nullptr; }));
        if (!confirms)
            shot(studio, QStringLiteral("node-leave"));
        QPushButton* answer = nullptr;
        for (QPushButton* button : leave->findChildren<QPushButton*>()) {
            // Buttons are found by their English text, which holds here because the Thai run
            // returned earlier.
            if (button->text() == (confirms ? QStringLiteral("OK") : QStringLiteral("Cancel")))
                answer = button;
        }
        ASSERT_NE(answer, nullptr);
        app::testing::clickWidget(answer);
        pumpEvents(200);
        if (!confirms) {
            // After Cancel the role and the pairing stay as they were.
            EXPECT_EQ(camera.state().role, app::LocalCameraRole::node);
            EXPECT_EQ(camera.state().pairedControllerId, mainAId);
        }
    }
    // After OK the role selection screen shows, and the stored paired controller id is cleared.
    ASSERT_TRUE(waitUntil([&]() { return shown<app::RoleSelectScreen>(studio) != nullptr; }, 10000));
    EXPECT_TRUE(waitUntil(
        [&]() { return preference(QStringLiteral("local_camera.paired_controller_id")).isEmpty(); }));

    // The same studio as a Main: the connect sheet lists the cameras heard and pairs one.
    std::unique_ptr<AppctlProcess> nodeB = peerIn(hosts.namespaces[1], "node", "Cam B");
    std::unique_ptr<AppctlProcess> nodeC = peerIn(hosts.namespaces[2], "node", "Cam C");
    const std::string nodeCId = nodeC->state("camera")["localNodeId"];
    ASSERT_EQ(chooseMainRole(studio.window), QString());
    // The sheet is opened only after the view model reports its transport running.
    ASSERT_TRUE(waitUntil([&]() { return camera.state().isTransportRunning; }, 10000));
    app::launch(app::showConnectCameraSheet(&studio.window, camera));
    // A QPointer turns null when the sheet is deleted; the watcher and the closing waits below
    // depend on that.
    QPointer<app::ConnectCameraSheet> sheet;
    ASSERT_TRUE(waitUntil([&]() { return (sheet = shown<app::ConnectCameraSheet>(studio)) != nullptr; }));
    // Looks up the sheet's card for a node id, or null if that node is not listed.
    const auto cardOf = [&](const std::string& id) -> app::FoundCameraCard* {
        for (app::FoundCameraCard* found : sheet->findChildren<app::FoundCameraCard*>()) {
            if (found->nodeId() == id)
                return found;
        }
        return nullptr;
    };
    const std::string nodeBId = nodeB->state("camera")["localNodeId"];
    ASSERT_TRUE(waitUntil([&]() { return cardOf(nodeCId) != nullptr && cardOf(nodeBId) != nullptr; }, 20000));
    // Cam C's card must show its host's address followed by :47500.
    EXPECT_EQ(cardOf(nodeCId)->findChild<QLabel*>(QStringLiteral("foundCameraAddress"))->text(),
              hosts.addresses[2] + QStringLiteral(":47500"));
    // The join code is read off the sheet only once a join ticket exists.
    ASSERT_TRUE(waitUntil([&]() { return camera.state().controllerJoinTicket().has_value(); }));
    // What a phone reads off the sheet, once nothing of the sheet cuts the code's box.
    const auto joinCodeRead = [&](const QString& name) {
        auto* joinBox = sheet->findChild<QWidget*>(QStringLiteral("joinQrBox"));
        // The box is unclipped only when its visible region's bounding rect equals its full size;
        // the height is printed when it is not.
        EXPECT_TRUE(waitUntil([&]() { return joinBox->visibleRegion().boundingRect().size() == joinBox->size(); }))
            << joinBox->visibleRegion().boundingRect().height() << " of " << joinBox->height();
        return qrCodesIn(shot(studio, name));
    };
    EXPECT_EQ(joinCodeRead(QStringLiteral("connect-sheet")),
              QString::fromStdString(camera.state().controllerJoinTicket()->toUri()));

    // Connect: a spinner on that card only while the call runs, then the snack bar, after the
    // "Camera found" ones before it. A send that finds room in the socket at once ends the call
    // within the click, so the cards are read at each state the view model publishes from the
    // click until the snack bar says the call has returned.
    const QString approve = QStringLiteral("Pair request sent — approve it on the camera if asked.");
    // A card is spinning when it has a BusySpinner child.
    const auto isSpinning = [&](const std::string& id) {
        app::FoundCameraCard* card = cardOf(id);
        return card != nullptr && card->findChild<app::BusySpinner*>() != nullptr;
    };
    bool hasSpunOnChosen = false;
    bool hasSpunOnOther = false;
    // Destroying the watcher ends the connection, so recording stops once the snack bar has
    // appeared.
    auto watcher = std::make_unique<QObject>();
    QObject::connect(&camera, &app::StateNotifierBase::changed, watcher.get(), [&]() {
        // States published after the sheet is gone or after the final snack text are ignored.
        if (!sheet || snackText(studio) == approve)
            return;
        hasSpunOnChosen = hasSpunOnChosen || isSpinning(nodeCId);
        hasSpunOnOther = hasSpunOnOther || isSpinning(nodeBId);
    });
    // The click can finish the call inside itself, so the spinner is recorded through the watcher
    // and not polled for afterwards.
    app::testing::clickWidget(cardOf(nodeCId)->findChild<QPushButton*>(QStringLiteral("foundCameraConnect")));
    ASSERT_TRUE(waitUntil([&]() { return snackText(studio) == approve; }, 20000)) << Json(camera.state().logs).dump();
    watcher.reset();
    // The spinner appeared on Cam C's card and never on Cam B's.
    EXPECT_TRUE(hasSpunOnChosen);
    EXPECT_FALSE(hasSpunOnOther);
    ASSERT_NE(cardOf(nodeCId), nullptr);
    // After the call the card is still listed, its spinner gone and its Connect button back.
    EXPECT_FALSE(isSpinning(nodeCId));
    EXPECT_NE(cardOf(nodeCId)->findChild<QPushButton*>(QStringLiteral("foundCameraConnect")), nullptr);
    const Json request = nodeC->stateWhen("camera", [](Json s) { return s["incomingPairRequest"].is_object(); });
    ASSERT_TRUE(request["incomingPairRequest"].is_object()) << request["logs"].dump();
    // The studio still carries the name Cam A from its node run, and the request shows its
    // address.
    EXPECT_TRUE(hasLogStarting(request, "Pair request from Cam A (" + address.toStdString() + ")"))
        << request["logs"].dump();
    ASSERT_TRUE(sheet);
    nodeC->call("camera", "acceptIncomingPairRequest");
    // Accepting on Cam C closes or deletes the sheet.
    ASSERT_TRUE(waitUntil([&]() { return !sheet || !sheet->isVisible(); }, 15000));
    EXPECT_TRUE(waitUntil([&]() { return snackText(studio) == QStringLiteral("Pair request sent"); }, 20000));
    // Cam C must store this studio's localNodeId as its paired controller.
    EXPECT_EQ(nodeC->state("camera")["pairedControllerId"], camera.state().localNodeId);

    // A camera app scans the sheet's code and joins with its token: admitted, it closes the sheet.
    nodeB.reset();  // its host's LAN port is the camera app's
    app::launch(app::showConnectCameraSheet(&studio.window, camera));
    ASSERT_TRUE(waitUntil([&]() { return (sheet = shown<app::ConnectCameraSheet>(studio)) != nullptr; }));
    // The join URI decoded from the screenshot must equal the ticket's URI before it is handed to
    // the camera app.
    const QString joinUri = joinCodeRead(QStringLiteral("connect-sheet-join"));
    ASSERT_EQ(joinUri, QString::fromStdString(camera.state().controllerJoinTicket()->toUri()));
    LineProcess phone;
    // The scripted camera app runs in namespaces[1] with the join URI as its argument; -u keeps
    // its output unbuffered, so lines arrive as they are printed.
    ASSERT_TRUE(phone.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), hosts.namespaces[1],
                             QStringLiteral("/usr/bin/python3"), QStringLiteral("-u"), QStringLiteral("-c"),
                             QString::fromUtf8(kCameraApp), joinUri}));
    // A non-negative index means the script printed a line containing "read" within 10 s.
    ASSERT_GE(phone.waitForLine([](const std::string& line) { return line.find("\"read\"") != std::string::npos; }, 10000),
              0)
        << phone.errorOutput().toStdString();
    phone.writeLine("right");
    ASSERT_TRUE(waitUntil(
        [&]() {
            // The wait passes only once an entry keyed "cam-1" is listed and marked paired.
            const app::LocalCameraNode* joined = camera.state().remoteNodes.find("cam-1");
            return joined != nullptr && joined->isPaired;
        },
        15000))
        << Json(camera.state().logs).dump();
    // Admission closes the sheet, which the QPointer shows as null.
    EXPECT_TRUE(waitUntil([&]() { return !sheet; }, 10000));
}

// The Node role's screen and the connect sheet against real Mains and nodes on a LAN.
TEST(NodeCameraStudio, NamesPairsAndShowsItsTicketToRealPeers)
{
    // The test is skipped when network namespaces are not available.
    SKIP_WITHOUT_NAMESPACES();
    // Four hosts: 0 for the studio and 1 to 3 for the peers.
    NetworkNamespaceRig rig({4, true, {}});
    ASSERT_RIG(rig);
    QStringList namespaces;
    QStringList addresses;
    // Only hosts 1 to 3 go to the child as peers; host 0 is passed separately as the studio's
    // address.
    for (int host = 1; host <= 3; ++host) {
        namespaces << rig.namespaceName(host);
        addresses << rig.address(host);
    }
    // Thai first: only the English run pairs and leaves.
    for (const QString& language : {QStringLiteral("th"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        // A fresh home for each language, so no stored name or pairing carries over and the name
        // dialog is a first start each time.
        QTemporaryDir home;
        QString output;
        // The child's DISABLED_ prefix keeps gtest from running it on its own; this parent runs it
        // by filter inside host 0.
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("NodeCameraStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language,
                                .adjust =
                                    [&](QProcessEnvironment& environment) {
                                        // The synthetic camera paints the frame numbers the
                                        // viewfinder check reads; pulse audio makes microphone
                                        // captures visible to pactl.
                                        environment.insert(QStringLiteral("VELMORANT_CAMERA"), QStringLiteral("synthetic"));
                                        environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("pulse"));
                                        // These three variables are what RigHosts and the studio
                                        // address read in the child.
                                        environment.insert(QStringLiteral("VLM_RIG_NAMESPACES"), namespaces.join(QLatin1Char(',')));
                                        environment.insert(QStringLiteral("VLM_RIG_ADDRESSES"), addresses.join(QLatin1Char(',')));
                                        environment.insert(QStringLiteral("VLM_RIG_STUDIO_ADDRESS"), rig.address(0));
                                    },
                                .prefix = rig.execPrefix(0)},
                               &output),
                  0)
            << output.toStdString();
        // An exit code of 0 alone would also pass a filter that matched no test, so the output
        // must report one passed test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

}  // namespace
}  // namespace vlm::test
