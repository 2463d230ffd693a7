/*
 * Tests the node-role camera screen against a recording transport and a counting mic bridge. It
 * covers pairing dialogs and their answers, the first-time and rename name dialogs, the
 * live/preview frame and chip, the pairing card's code, QR and status line, the microphone
 * reference, the viewfinder messages, layout without a LAN address, and leaving the node role.
 * NodeScreen sets state before open builds the screen. Tests then drive the view model through
 * change or transport events, and pump the event loop so widgets catch up before they are read.
 */
#include "camera_screen_fixture.h"

#include "app/widget_input.h"
#include "models/camera/local_camera_pairing_ticket.h"
#include "services/camera/synthetic_camera_backend.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "util/launch_task.h"
#include "views/screens/camera/node/name_camera_dialog.h"
#include "views/screens/camera/node/node_camera_texts.h"
#include "views/screens/camera/node/overlay_chip.h"
#include "views/screens/camera/node/pair_request_dialog.h"
#include "views/screens/camera/node/pairing_card.h"
#include "views/screens/camera/node/state_frame.h"
#include "views/screens/camera/node/viewfinder.h"
#include "l10n/app_localizations.h"
#include "views/screens/camera/node_camera_screen.h"
#include "views/widgets/overlay/overlay_scrim.h"
#include "views/widgets/qr_code_view.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vlm::app::test {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;
using namespace vlm::app::testing;

// A node whose name is already chosen, so no first-time dialog gets in the way.
struct NodeScreen : CameraScreenFixture {
    // Passing isNamed false leaves the name unconfigured, so opening the screen brings up the
    // first-time name dialog.
    explicit NodeScreen(CameraBackend* backend = nullptr, bool isNamed = true)
        : CameraScreenFixture(LocalCameraRole::node, backend)
    {
        if (isNamed)
            change({.localNodeName = std::string("Cam B"), .nodeNameConfigured = true});
    }

    NodeCameraScreen* open()
    {
        // Parented to the fixture window, so the fixture's destructor deletes it before the view
        // models, unless a test has already deleted it.
        screen = new NodeCameraScreen(providers, &window, &audio);
        screen->resize(window.size());
        screen->show();
        pumpEvents(30);
        return screen;
    }

    void pairRequestFrom(const QString& controllerId, const QString& name, const QString& address)
    {
        // Publishes a pair request arriving from the network on port 47500. The 10 ms pump lets
        // the view model and the dialog react.
        camera.transport.stream.publish(
            LocalCameraPairRequestReceived{{}, controllerId, name, {}, address, 47500, {}});
        pumpEvents(10);
    }

    // The Main's first ping with the token the node answered with: the pairing now holds.
    void confirmPairing()
    {
        // Needs at least one recorded answer. It replays that answer's controller id and token as
        // the Main's ping; after a decline, the same ping must not create a pairing.
        const auto& answer = camera.transport.pairResponses.back();
        camera.transport.stream.publish(
            LocalCameraControllerSeen{answer.targetControllerId, answer.pairToken, answer.address, 47500});
        pumpEvents(10);
    }

    std::vector<PairRequestDialog*> shownPairDialogs() const
    {
        std::vector<PairRequestDialog*> shown;
        for (PairRequestDialog* dialog : window.findChildren<PairRequestDialog*>()) {
            // Hidden dialogs still in the widget tree are skipped, so a closed but not yet deleted
            // dialog does not count.
            if (dialog->isVisible())
                shown.push_back(dialog);
        }
        return shown;
    }

    NodeCameraScreen* screen = nullptr;
};

QString messageOf(PairRequestDialog* dialog)
{
    // The label the dialog fills with the requesting Main's name.
    return dialog->findChild<QLabel*>(QStringLiteral("pairRequestMessage"))->text();
}

TEST(NodeCameraScreenTest, APairDialogAnswersOnlyTheRequestItShows)
{
    NodeScreen node;
    node.open();
    node.pairRequestFrom(QStringLiteral("main-a"), QStringLiteral("Studio A"), QStringLiteral("10.77.0.5"));
    ASSERT_EQ(node.shownPairDialogs().size(), 1u);
    PairRequestDialog* first = node.shownPairDialogs().front();
    EXPECT_EQ(messageOf(first), QStringLiteral("\"Studio A\" wants to use this camera."));
    // Lets the test see whether the first dialog was deleted, not only hidden, once the request
    // changes.
    const QPointer<PairRequestDialog> firstDialog(first);

    // The pending request becomes another Main's: the shown dialog goes unanswered and the
    // new one names the other Main.
    node.change({.incomingPairRequest = IncomingPairRequest{"main-b", "Studio B", "10.77.0.6"}});
    pumpEvents(30);
    // Deleted or hidden both count as closed. No answer may have gone to main-a.
    EXPECT_TRUE(!firstDialog || !firstDialog->isVisible());
    EXPECT_TRUE(node.camera.transport.pairResponses.empty());
    ASSERT_EQ(node.shownPairDialogs().size(), 1u);
    PairRequestDialog* second = node.shownPairDialogs().front();
    EXPECT_EQ(messageOf(second), QStringLiteral("\"Studio B\" wants to use this camera."));

    clickWidget(second->findChild<QPushButton*>(QStringLiteral("pairRequestAccept")));
    ASSERT_TRUE(waitUntil([&]() { return !node.camera.transport.pairResponses.empty(); }));
    node.confirmPairing();
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->state().pairedControllerId.has_value(); }));
    EXPECT_EQ(*node.viewModel->state().pairedControllerId, "main-b");
    // The accept for main-b is the only answer sent during the whole test.
    ASSERT_TRUE(waitUntil([&]() { return node.camera.transport.pairResponses.size() == 1u; }));
    EXPECT_TRUE(node.camera.transport.pairResponses.front().accepted);
    EXPECT_EQ(node.camera.transport.pairResponses.front().targetControllerId, QStringLiteral("main-b"));
    EXPECT_TRUE(node.shownPairDialogs().empty());
}

TEST(NodeCameraScreenTest, ARequestThatIsNoLongerPendingClosesItsDialogUnanswered)
{
    NodeScreen node;
    node.open();
    node.pairRequestFrom(QStringLiteral("main-a"), QStringLiteral("Studio A"), QStringLiteral("10.77.0.5"));
    ASSERT_EQ(node.shownPairDialogs().size(), 1u);
    // Clearing the pending request must close its dialog with no answer and no pairing.
    node.change({.incomingPairRequest = std::optional<IncomingPairRequest>()});
    pumpEvents(30);
    EXPECT_TRUE(node.shownPairDialogs().empty());
    EXPECT_TRUE(node.camera.transport.pairResponses.empty());
    EXPECT_FALSE(node.viewModel->state().pairedControllerId.has_value());
}

TEST(NodeCameraScreenTest, DeclineAndAcceptAnswerTheMainAndShowItsName)
{
    for (const bool accepts : {false, true}) {
        SCOPED_TRACE(accepts ? "accept" : "decline");
        NodeScreen node;
        node.open();
        // Markup and an overlong name come through as plain text, cut at 64 characters.
        const QString name = QStringLiteral("<b>Studio</b>") + QString(80, QLatin1Char('x'));
        node.pairRequestFrom(QStringLiteral("main-a"), name, QStringLiteral("10.77.0.5"));
        ASSERT_EQ(node.shownPairDialogs().size(), 1u);
        PairRequestDialog* dialog = node.shownPairDialogs().front();
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("pairRequestMessage"));
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(message->text(), QLatin1Char('"') + name.left(64) + QStringLiteral("\" wants to use this camera."));
        clickWidget(dialog->findChild<QPushButton*>(accepts ? QStringLiteral("pairRequestAccept")
                                                            : QStringLiteral("pairRequestDecline")));
        ASSERT_TRUE(waitUntil([&]() { return node.camera.transport.pairResponses.size() == 1u; }));
        EXPECT_EQ(node.camera.transport.pairResponses.front().accepted, accepts);
        node.confirmPairing();
        // After a decline, the replayed ping must leave the node unpaired.
        EXPECT_EQ(node.viewModel->state().pairedControllerId.has_value(), accepts);
        pumpEvents(20);
        auto* chip = node.screen->findChild<OverlayChip*>(QStringLiteral("pairedWithChip"));
        // Paired shows the chip and hides the pairing card; declined shows the card and no chip.
        EXPECT_EQ(chip->isVisible(), accepts);
        EXPECT_EQ(node.screen->pairingCard()->isVisible(), !accepts);
        if (accepts) {
            EXPECT_EQ(chip->label(), QStringLiteral("Paired with ") + name.left(64));
        }
    }
}

// The Main gave up before the node's user accepted: it never confirms, so the node does not
// claim a pairing and says why it is back on its pairing card.
TEST(NodeCameraScreenTest, AnAcceptedRequestItsMainNeverConfirmsReturnsToThePairingCard)
{
    NodeScreen node;
    node.open();
    node.pairRequestFrom(QStringLiteral("main-a"), QStringLiteral("Studio A"), QStringLiteral("10.77.0.5"));
    ASSERT_EQ(node.shownPairDialogs().size(), 1u);
    clickWidget(node.shownPairDialogs().front()->findChild<QPushButton*>(QStringLiteral("pairRequestAccept")));
    ASSERT_TRUE(waitUntil([&]() { return node.camera.transport.pairResponses.size() == 1u; }));
    // No confirmation is sent here, so after accepting, the node stays on its card and shows no
    // chip.
    pumpEvents(20);
    EXPECT_TRUE(node.screen->pairingCard()->isVisible());
    EXPECT_FALSE(node.screen->findChild<OverlayChip*>(QStringLiteral("pairedWithChip"))->isVisible());

    // Waits out the confirmation window plus two seconds of slack for the timeout to be flagged.
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->state().pairingTimedOut; },
                          LocalCameraViewModel::kControllerConfirmMs + 2000));
    pumpEvents(20);
    EXPECT_FALSE(node.viewModel->state().pairedControllerId.has_value());
    EXPECT_TRUE(node.screen->pairingCard()->isVisible());
    EXPECT_EQ(node.screen->pairingCard()->statusLine()->text(), NodeCameraTexts::pairRequestTimedOut());
    EXPECT_TRUE(node.screen->pairingCard()->statusLine()->isVisible());
}

TEST(NodeCameraScreenTest, AGenericOrUnchosenNameAsksForANameThatMustBeGiven)
{
    const struct {
        const char* name;
        bool isConfigured;
        bool asks;
    } cases[] = {
        {"", true, true},
        {" Studio Node ", true, true},
        {"iOS camera", true, true},
        {"android camera", true, true},
        {"Cam", true, false},
        {"Cam", false, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string("\"") + entry.name + "\"");
        // Starts unconfigured, then sets the case's name and flag before the screen exists, so the
        // screen decides on the dialog when it opens.
        NodeScreen node(nullptr, false);
        node.change({.localNodeName = std::string(entry.name), .nodeNameConfigured = entry.isConfigured});
        node.open();
        pumpEvents(30);
        NameCameraDialog* dialog = node.screen->nameDialog();
        // A dialog appears only for a generic or unconfigured name. "Cam" also gets one when it is
        // unconfigured.
        ASSERT_EQ(dialog != nullptr, entry.asks);
        if (!dialog)
            continue;
        EXPECT_TRUE(dialog->isFirstTime());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Name this camera"));
        // The first-time dialog offers no cancel button, so a name must be given.
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("cameraNameCancel")), nullptr);
    }
}

TEST(NodeCameraScreenTest, TheFirstNameIgnoresEscAndClicksBesideItAndSavesOnlyAName)
{
    NodeScreen node(nullptr, false);
    node.open();
    NameCameraDialog* dialog = node.screen->nameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Esc, a click on the scrim beside the dialog, and Return on a blank field must each leave the
    // dialog open and unsaved.
    pressKey(dialog->field(), Qt::Key_Escape);
    auto* scrim = qobject_cast<OverlayScrim*>(dialog->parentWidget());
    ASSERT_NE(scrim, nullptr);
    clickAt(scrim, QPointF(5, 5));
    typeText(dialog->field(), QStringLiteral("   "));
    pressKey(dialog->field(), Qt::Key_Return);
    pumpEvents(20);
    ASSERT_EQ(node.screen->nameDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    dialog->field()->clear();
    typeText(dialog->field(), QStringLiteral("Cam A"));
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    // Five characters typed against a 30-character limit.
    EXPECT_EQ(dialog->counter()->text(), QStringLiteral("5/30"));
    clickWidget(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->state().localNodeName == "Cam A"; }));
    EXPECT_TRUE(node.viewModel->state().nodeNameConfigured);
    pumpEvents(20);
    EXPECT_EQ(node.screen->nameDialog(), nullptr);
}

TEST(NodeCameraScreenTest, ARenameSavedBlankKeepsTheNameAndTheFieldHoldsThirtyCharacters)
{
    NodeScreen node;
    node.open();
    launch(node.screen->editNodeName());
    NameCameraDialog* dialog = node.screen->nameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Camera name"));
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("Cam B"));
    // Forty characters typed; the field keeps thirty.
    typeText(dialog->field(), QString(40, QLatin1Char('y')));
    EXPECT_EQ(dialog->field()->text().size(), 30);
    dialog->field()->clear();
    // In rename mode Save stays enabled on a blank field, and saving blank keeps the old name.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    clickWidget(dialog->saveButton());
    pumpEvents(30);
    EXPECT_EQ(node.viewModel->state().localNodeName, "Cam B");
    EXPECT_TRUE(node.viewModel->state().nodeNameConfigured);
}

TEST(NodeCameraScreenTest, TheFrameAndTheChipFollowLiveAndPreview)
{
    const struct {
        bool isLive;
        bool isPreview;
        std::optional<QRgb> frame;
        QString chip;
    } cases[] = {
        {true, true, 0xFFFF4757, QStringLiteral("LIVE")},
        {true, false, 0xFFFF4757, QStringLiteral("LIVE")},
        {false, true, 0xFF6C5CE7, QStringLiteral("PREVIEW")},
        {false, false, std::nullopt, QString()},
    };
    NodeScreen node;
    node.open();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.chip.toStdString());
        // Live takes precedence over preview for both frame colour and chip. With neither, there
        // is no frame and no chip.
        node.change({.localPreviewEnabled = entry.isPreview, .localLiveEnabled = entry.isLive});
        pumpEvents(10);
        const std::optional<QColor> frame = node.screen->findChild<StateFrame*>()->color();
        EXPECT_EQ(frame.has_value(), entry.frame.has_value());
        if (frame && entry.frame) {
            EXPECT_EQ(frame->rgba(), *entry.frame);
        }
        auto* chip = node.screen->findChild<OverlayChip*>(QStringLiteral("nodeStateChip"));
        // A missing chip reads as an empty label, which matches the last case.
        EXPECT_EQ(chip ? chip->label() : QString(), entry.chip);
        if (chip && entry.frame) {
            // The chip shares the frame's colour.
            EXPECT_EQ(chip->color().rgba(), *entry.frame);
        }
    }
}

TEST(NodeCameraScreenTest, TheCardShowsSixDigitsWithoutAnAddressAndElseTheTicketThatDecodesBack)
{
    NodeScreen node;
    // With an empty address, the card can only show the six-digit code.
    node.change({.localAddress = std::string()});
    node.open();
    PairingCard* card = node.screen->pairingCard();
    const std::string code = node.viewModel->state().pairingCode;
    EXPECT_TRUE(card->sixDigitCode()->isVisible());
    EXPECT_EQ(card->sixDigitCode()->text(), QString::fromStdString(code));
    EXPECT_FALSE(card->qrCode()->isVisible());
    EXPECT_FALSE(card->addressLine()->isVisible());

    node.change({.localAddress = std::string("10.77.0.9")});
    pumpEvents(10);
    EXPECT_FALSE(card->sixDigitCode()->isVisible());
    ASSERT_TRUE(card->qrCode()->isVisible());
    EXPECT_EQ(card->addressLine()->text(), QStringLiteral("This device: 10.77.0.9"));
    // The QR text parses back as a ticket carrying the host, the code, the node id and the name.
    const auto fromQr = LocalCameraPairingTicket::parse(card->qrCode()->text().toStdString());
    ASSERT_TRUE(fromQr.has_value());
    EXPECT_EQ(fromQr->host, "10.77.0.9");
    EXPECT_EQ(fromQr->pairingCode, code);
    EXPECT_EQ(fromQr->nodeId, node.viewModel->state().localNodeId);
    EXPECT_EQ(fromQr->name, "Cam B");
    // The connect code also parses back, with host and code.
    const auto fromCode = LocalCameraPairingTicket::parse(card->connectCode()->text().toStdString());
    ASSERT_TRUE(fromCode.has_value());
    EXPECT_EQ(fromCode->host, "10.77.0.9");
    EXPECT_EQ(fromCode->pairingCode, code);

    const QString qrBefore = card->qrCode()->text();
    const QString connectBefore = card->connectCode()->text();
    // Regenerating yields a new code, and both the QR and the connect code must follow it.
    clickWidget(node.screen->findChild<QPushButton*>(QStringLiteral("regenerateCode")));
    ASSERT_TRUE(waitUntil([&]() { return node.viewModel->state().pairingCode != code; }));
    pumpEvents(10);
    EXPECT_NE(card->qrCode()->text(), qrBefore);
    EXPECT_NE(card->connectCode()->text(), connectBefore);
    EXPECT_EQ(LocalCameraPairingTicket::parse(card->connectCode()->text().toStdString())->pairingCode,
              node.viewModel->state().pairingCode);
}

TEST(NodeCameraScreenTest, TheStatusLineTellsTheLanStateInItsColour)
{
    const struct {
        bool isRunning;
        bool hasTimedOut;
        std::optional<std::string> error;
        QString text;
        bool isWarning;
    } cases[] = {
        {true, false, std::nullopt, QStringLiteral("Waiting for the Main device to pair…"), false},
        {true, true, std::nullopt,
         QStringLiteral("The Main device didn't answer — check that both devices are on the same Wi-Fi, then scan "
                        "the QR again."),
         true},
        {true, false, std::string("bind failed"), QStringLiteral("Waiting for the Main device to pair…"), true},
        {false, false, std::nullopt, QStringLiteral("Connecting…"), false},
        {false, false, std::string("bind failed"), QStringLiteral("LAN camera error: bind failed"), true},
    };
    NodeScreen node;
    node.open();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text.toStdString());
        node.change({.isTransportRunning = entry.isRunning,
                     .lastError = entry.error,
                     .joinTimedOut = entry.hasTimedOut});
        // The line turns warning-coloured whenever there is an error or a timeout, even while it
        // shows the plain waiting text. The error text replaces the line only when the transport
        // is not running.
        QLabel* status = node.screen->pairingCard()->statusLine();
        EXPECT_EQ(status->text(), entry.text);
        // A warning is detected by the warning colour in the label's style sheet.
        EXPECT_EQ(status->styleSheet().contains(QStringLiteral("#ff6b6b")), entry.isWarning);
    }
}

TEST(NodeCameraScreenTest, TheScreenHoldsOneMicrophoneReferenceAtMostAndLetsItGoInTheBackground)
{
    NodeScreen node;
    node.open();
    // Repeated enables must not take a second reference. The sequence ends on true, so one
    // reference is held.
    for (const bool on : {true, false, true, true, false, true})
        node.change({.localMicEnabled = on});
    pumpEvents(10);
    EXPECT_EQ(node.audio.held(), 1);
    EXPECT_TRUE(node.screen->holdsMicPreview());
    node.change({.localMicEnabled = false});
    // Disabling gives the reference back at once, without pumping events.
    EXPECT_EQ(node.audio.held(), 0);

    node.change({.localMicEnabled = true});
    // Minimising hides the window's widgets: the reference goes, and comes back with the window.
    node.window.hide();
    pumpEvents(10);
    EXPECT_EQ(node.audio.held(), 0);
    node.window.show();
    pumpEvents(10);
    EXPECT_EQ(node.audio.held(), 1);
    node.window.hide();
    // Turned off while hidden, so showing the window again must not take the reference back.
    node.change({.localMicEnabled = false});
    node.window.show();
    pumpEvents(10);
    EXPECT_EQ(node.audio.held(), 0);

    node.change({.localMicEnabled = true});
    // Deleting the screen while the mic is enabled must give the reference back.
    delete node.screen;
    EXPECT_EQ(node.audio.held(), 0);
}

TEST(NodeCameraScreenTest, TheViewfinderShowsTheCameraOrSaysWhyNot)
{
    {
        SCOPED_TRACE("synthetic camera");
        SyntheticCameraBackend backend;
        NodeScreen node(&backend);
        node.viewModel->publisher().setPreferredPort(0);
        node.open();
        // Waits up to ten seconds for the synthetic camera's first frame.
        EXPECT_TRUE(waitUntil([&]() { return node.screen->viewfinder()->isShowingPicture(); }, 10000));
        // Turning the camera off replaces the picture with the off message.
        node.change({.nodeCameraOff = true});
        EXPECT_EQ(node.screen->viewfinder()->placeholderMessage(),
                  QStringLiteral("Camera is off — tap the camera button to turn it back on."));
    }
    {
        SCOPED_TRACE("no camera");
        // A backend that lists no devices and opens none.
        class NoCameras : public CameraBackend {
        public:
            QList<CameraDeviceInfo> devices() override { return {}; }
            std::unique_ptr<CameraStream> open(const CameraDeviceInfo&, QSize, QString&) override { return nullptr; }
        } backend;
        NodeScreen node(&backend);
        node.open();
        EXPECT_TRUE(waitUntil([&]() {
            return node.screen->viewfinder()->placeholderMessage()
                == QStringLiteral("Camera unavailable: no camera was found on this device.");
        }));
        EXPECT_FALSE(node.screen->viewfinder()->isShowingPicture());
    }
}

// The box a shown widget takes in the window.
QRect boxIn(QWidget& window, const QWidget* widget)
{
    // The widget's top-left corner mapped into window coordinates, with the widget's own size.
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// What the text says in the widest sense: the label's own words, none of its parts cut.
bool fits(const QLabel* label)
{
    // A word-wrapped label needs the height its text takes at its current width. Any other label
    // needs the height of its minimum size hint.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
    return label->height() >= needed;
}

TEST(NodeCameraScreenTest, WithoutALanAddressTheScreenSaysWhyInWordsAndNothingOverlaps)
{
    const struct {
        const char* language;
        const char* code;
        QString message;
    } cases[] = {
        {"en", "no-lan-address",
         QStringLiteral("Camera unavailable: this device has no network address yet. Connect it to the same network as "
                        "the Main device.")},
        {"th", "no-lan-address",
         QStringLiteral("ใช้กล้องไม่ได้: เครื่องนี้ยังไม่มีที่อยู่ในเครือข่าย ต่อเครื่องเข้าเครือข่ายเดียวกับเครื่อง Main ก่อนนะครับ")},
    };
    // Restores the default locale when the test ends, even if an ASSERT returns early.
    const auto restore = qScopeGuard([]() { AppLocalizations::overrideActiveLocale(std::nullopt); });
    for (const auto& check : cases) {
        SCOPED_TRACE(check.language);
        AppLocalizations::overrideActiveLocale(QLocale(QString::fromLatin1(check.language)));
        SyntheticCameraBackend backend;
        NodeScreen node(&backend);
        node.viewModel->publisher().setPreferredPort(0);
        // The transport has no address, so starting the camera finds none.
        node.camera.transport.address = std::nullopt;
        node.window.resize(1280, 720);
        node.open();
        // Sent away and back, the node starts its camera again and finds no address for it.
        node.screen->hide();
        node.screen->show();
        // Waits up to ten seconds, and prints the message actually shown if it never matches.
        ASSERT_TRUE(waitUntil([&]() { return node.screen->viewfinder()->placeholderMessage() == check.message; }, 10000))
            << node.screen->viewfinder()->placeholderMessage().toStdString();
        // No Main heard for a while: the connectivity hint shows above the card.
        node.change({.isTransportRunning = true, .localAddress = std::string()});
        pumpEvents(60);
        // Two minutes on the view model's clock with no Main heard, which is enough for the hint
        // to appear.
        node.camera.monotonicMs += 120'000;
        ASSERT_TRUE(waitUntil([&]() { return node.viewModel->state().connectivityHintVisible; }));
        pumpEvents(50);

        auto* message = node.screen->findChild<QLabel*>(QStringLiteral("viewfinderMessage"));
        auto* hint = node.screen->findChild<QWidget*>(QStringLiteral("nodeHintBox"));
        auto* hintText = node.screen->findChild<QLabel*>(QStringLiteral("nodeHintText"));
        PairingCard* card = node.screen->pairingCard();
        ASSERT_TRUE(message->isVisible() && hint->isVisible() && card->isVisible())
            << message->isVisible() << hint->isVisible() << card->isVisible();
        // The raw code must not appear in the text shown.
        EXPECT_FALSE(message->text().contains(QString::fromLatin1(check.code)));
        const QRect messageBox = boxIn(node.window, message);
        // The message, hint and card must not overlap one another, and neither the message nor the
        // hint text may be cut.
        EXPECT_FALSE(messageBox.intersects(boxIn(node.window, hint)))
            << "message " << messageBox.y() << "+" << messageBox.height() << ", hint at " << boxIn(node.window, hint).y();
        EXPECT_FALSE(messageBox.intersects(boxIn(node.window, card)));
        EXPECT_FALSE(boxIn(node.window, hint).intersects(boxIn(node.window, card)));
        EXPECT_TRUE(fits(message));
        EXPECT_TRUE(fits(hintText));
        // The card shows the six digits and no QR: the hint asks for the code only.
        EXPECT_FALSE(card->qrCode()->isVisible());
        EXPECT_TRUE(card->sixDigitCode()->isVisible());
        EXPECT_FALSE(hintText->text().contains(QStringLiteral("QR"))) << hintText->text().toStdString();
        const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/cameras");
        QDir().mkpath(folder);
        // Saves one screenshot per language for inspection.
        EXPECT_TRUE(node.window.grab().save(
            folder + QStringLiteral("/node_no_lan_address_1280x720_%1.png").arg(QString::fromLatin1(check.language))));

        // Once an address is known the card shows the QR, and the hint may speak of it.
        node.change({.localAddress = std::string("10.77.0.9")});
        pumpEvents(20);
        EXPECT_TRUE(card->qrCode()->isVisible());
        EXPECT_TRUE(hintText->text().contains(QStringLiteral("QR")));
    }
}

TEST(NodeCameraScreenTest, ThePairedRowShowsItsButtonsWhole)
{
    NodeScreen node;
    // Already paired before opening, so the paired row with its buttons is shown.
    node.change({.pairedControllerId = std::string("main-1"), .pairedControllerName = std::string("Studio Main")});
    node.window.resize(1280, 720);
    node.open();
    pumpEvents(30);
    for (const char* name : {"cameraSwitch", "flipCamera"}) {
        SCOPED_TRACE(name);
        QWidget* button = nullptr;
        // Several buttons may share a name; the last visible one is the one checked.
        for (auto* candidate : node.screen->findChildren<QPushButton*>(QString::fromLatin1(name))) {
            if (candidate->isVisible())
                button = candidate;
        }
        ASSERT_NE(button, nullptr);
        // Whole inside the window and not cut by the row that holds it.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect());
        EXPECT_TRUE(node.window.rect().contains(boxIn(node.window, button)));
    }
}

TEST(NodeCameraScreenTest, LeavingAsksFirstAndOnlyOkEndsTheNodeRole)
{
    for (const bool confirms : {false, true}) {
        SCOPED_TRACE(confirms ? "OK" : "Cancel");
        NodeScreen node;
        // Paired first, so leaving also decides what happens to the pairing.
        node.change({.pairedControllerId = std::string("main-1"), .pairedControllerName = std::string("Studio")});
        node.open();
        clickWidget(node.screen->findChild<QPushButton*>(QStringLiteral("changeRole")));
        pumpEvents(10);
        // The confirmation dialog is found under the window by its object name.
        auto* dialog = node.window.findChild<ModalDialog*>(QStringLiteral("leaveNodeDialog"));
        ASSERT_NE(dialog, nullptr);
        clickWidget(dialog->findChild<QPushButton*>(confirms ? QStringLiteral("leaveNodeOk")
                                                             : QStringLiteral("leaveNodeCancel")));
        pumpEvents(50);
        // Cancel keeps the node role and its pairing; OK sets the role to off and drops the
        // pairing.
        EXPECT_EQ(node.viewModel->state().role, confirms ? LocalCameraRole::off : LocalCameraRole::node);
        EXPECT_EQ(node.viewModel->state().pairedControllerId.has_value(), !confirms);
    }
}

}  // namespace
}  // namespace vlm::app::test
