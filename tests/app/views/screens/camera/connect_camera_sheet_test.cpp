/*
 * Tests the Main's connect-camera sheet on a main-role fixture. It covers which discovered nodes
 * become cards, the nine-second search window and its retry, the join QR, connecting by typed code
 * or by a card, and closing once the paired count rises. MainSheet feeds remote nodes in through
 * view-model state changes and reads the sheet's cards and labels back. Call open before any
 * helper that touches sheet.
 */
#include "camera_screen_fixture.h"

#include "app/widget_input.h"
#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/screens/camera/connect/found_camera_card.h"
#include "views/screens/camera/connect/show_connect_camera_sheet.h"
#include "views/widgets/busy_spinner.h"
#include "views/widgets/qr_code_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vlm::app::test {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;
using namespace vlm::app::testing;

struct MainSheet : CameraScreenFixture {
    MainSheet() : CameraScreenFixture(LocalCameraRole::main) {}

    // Returns nullptr when no sheet was created; tests assert on that before using sheet.
    ConnectCameraSheet* open()
    {
        showConnectCameraSheet(&window, *viewModel);
        pumpEvents(30);
        sheet = window.findChild<ConnectCameraSheet*>();
        return sheet;
    }

    // A node heard `ageMs` before the view model's now.
    LocalCameraNode nodeAged(const std::string& id, std::int64_t ageMs, bool isPaired = false)
    {
        LocalCameraNode node = heardNode(id);
        node.name = id;
        // Age is measured against the fixture's clock, not wall time, so a test moves time by
        // changing camera.monotonicMs.
        node.lastSeenMs = camera.monotonicMs - ageMs;
        node.isPaired = isPaired;
        return node;
    }

    void setNodes(const std::vector<LocalCameraNode>& nodes)
    {
        // A fresh map on each call, so the given list replaces every node set before.
        RemoteNodeMap map;
        for (const LocalCameraNode& node : nodes)
            map.upsert(node);
        change({.remoteNodes = map});
        pumpEvents(10);
    }

    // Ids in the order the sheet's card widgets are found, which the tests use to check listing
    // order.
    std::vector<std::string> cardIds() const
    {
        std::vector<std::string> ids;
        for (FoundCameraCard* card : sheet->findChildren<FoundCameraCard*>())
            ids.push_back(card->nodeId());
        return ids;
    }

    // False both when the label is missing and when it is hidden.
    bool shows(const char* objectName) const
    {
        auto* label = sheet->findChild<QLabel*>(QString::fromLatin1(objectName));
        return label != nullptr && label->isVisible();
    }

    ConnectCameraSheet* sheet = nullptr;
};

TEST(ConnectCameraSheetTest, ListsUnpairedCamerasHeardWithinTenSecondsOnTheViewModelsClock)
{
    MainSheet main;
    LocalCameraNode own = main.nodeAged("own", 0);
    // Carries the view model's own node id, so the sheet must leave this device out.
    own.id = main.viewModel->state().localNodeId;
    // Paired before the sheet opens: a rise of the paired count would close it.
    main.setNodes({main.nodeAged("paired", 0, true)});
    ASSERT_NE(main.open(), nullptr);
    // edge is exactly 10000 ms old and stays listed. stale, at 10001 ms, is dropped, as are the
    // paired node and this device itself. recent was heard more recently and comes first.
    main.setNodes({main.nodeAged("edge", 10000), main.nodeAged("stale", 10001), main.nodeAged("recent", 20),
                   main.nodeAged("paired", 0, true), own});
    EXPECT_EQ(main.cardIds(), (std::vector<std::string>{"recent", "edge"}));

    // One millisecond later on the view model's clock the edge node is too old.
    main.camera.monotonicMs += 1;
    // An empty change sets the same state again, so the sheet filters again against the moved
    // clock. edge is now 10001 ms old.
    main.change({});
    pumpEvents(10);
    EXPECT_EQ(main.cardIds(), (std::vector<std::string>{"recent"}));
}

TEST(ConnectCameraSheetTest, SearchesForNineSecondsThenSaysNoneWereFoundUntilSearchAgain)
{
    MainSheet main;
    main.open();
    EXPECT_TRUE(main.shows("searchingText"));
    EXPECT_FALSE(main.shows("noneFoundText"));
    // The timer whose end closes the search window.
    QTimer* window = &main.sheet->searchTimer();
    EXPECT_TRUE(window->isActive());
    EXPECT_EQ(window->interval(), 9000);

    // Restarting with a 1 ms interval ends the window now instead of after nine seconds.
    window->start(1);
    ASSERT_TRUE(waitUntil([&]() { return main.shows("noneFoundText"); }));
    EXPECT_FALSE(main.shows("searchingText"));
    pumpEvents(20);
    // Counted before the click, so the check below sees exactly one new discovery.
    const int discoveries = main.camera.transport.discoveries;
    clickWidget(main.sheet->findChild<QPushButton*>(QStringLiteral("searchAgain")));
    pumpEvents(10);
    EXPECT_TRUE(main.shows("searchingText"));
    EXPECT_TRUE(window->isActive());
    EXPECT_EQ(window->interval(), 9000);
    EXPECT_EQ(main.camera.transport.discoveries, discoveries + 1);

    // A camera heard after the window ended is listed in place of the box.
    window->start(1);
    ASSERT_TRUE(waitUntil([&]() { return main.shows("noneFoundText"); }));
    main.setNodes({main.nodeAged("late", 0)});
    EXPECT_FALSE(main.shows("noneFoundText"));
    EXPECT_EQ(main.cardIds(), (std::vector<std::string>{"late"}));
}

TEST(ConnectCameraSheetTest, ShowsTheJoinQrOfTheMainsTicket)
{
    MainSheet main;
    main.open();
    ASSERT_TRUE(waitUntil([&]() { return !main.viewModel->state().joinToken.empty(); }));
    pumpEvents(10);
    const std::optional<ControllerJoinTicket> ticket = main.viewModel->state().controllerJoinTicket();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_TRUE(main.sheet->joinQr()->isVisible());
    EXPECT_EQ(main.sheet->joinQr()->text(), QString::fromStdString(ticket->toUri()));
    EXPECT_EQ(main.sheet->joinQr()->text().toStdString(),
              "velmorant://join?h=10.77.0.1&i=" + main.viewModel->state().localNodeId + "&name="
                  + main.viewModel->state().localNodeName + "&t=" + main.viewModel->state().joinToken);
}

TEST(ConnectCameraSheetTest, ConnectsByCodeAndCallsABlankOrWrongCodeInvalid)
{
    LocalCameraPairingTicket offered;
    offered.host = "10.77.0.23";
    offered.pairingCode = "482913";
    // The real connect code, lowercased and with its dashes turned into spaces, so the sheet must
    // accept that form too.
    const QString code = QString::fromStdString(offered.toConnectCode()).toLower().replace(QLatin1Char('-'), QStringLiteral(" "));
    const struct {
        QString text;
        bool isValid;
    } cases[] = {{QString(), false}, {QStringLiteral("   "), false}, {QStringLiteral("ZZZZ-1234"), false}, {code, true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text.toStdString());
        // A fresh fixture per case, so pairRequests starts empty every time.
        MainSheet main;
        main.open();
        main.sheet->codeField()->setText(entry.text);
        clickWidget(main.sheet->findChild<QPushButton*>(QStringLiteral("connectByCode")));
        pumpEvents(20);
        // The field keeps what was typed, whether the code was valid or not.
        EXPECT_EQ(main.sheet->codeField()->text(), entry.text);
        if (!entry.isValid) {
            EXPECT_EQ(main.snackText(), QStringLiteral("That code or QR isn't valid."));
            EXPECT_TRUE(main.camera.transport.pairRequests.empty());
            continue;
        }
        ASSERT_TRUE(waitUntil([&]() { return !main.camera.transport.pairRequests.empty(); }));
        // The pair request goes to the ticket's host and carries its pairing code.
        EXPECT_EQ(main.camera.transport.pairRequests.front().node.address, "10.77.0.23");
        EXPECT_EQ(main.camera.transport.pairRequests.front().pairingCode, QStringLiteral("482913"));
        EXPECT_TRUE(waitUntil([&]() { return main.snackText() == QStringLiteral("Pair request sent"); }));
    }
}

TEST(ConnectCameraSheetTest, ConnectOnACardPairsWithThatNodeAndSaysSo)
{
    MainSheet main;
    main.open();
    // cam-1 was heard 50 ms after cam-2, so its card comes first.
    main.setNodes({main.nodeAged("cam-1", 0), main.nodeAged("cam-2", 50)});
    ASSERT_EQ(main.cardIds().size(), 2u);
    FoundCameraCard* first = main.sheet->findChildren<FoundCameraCard*>().front();
    // The card shows the node's address together with port 47500.
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("foundCameraAddress"))->text(), QStringLiteral("10.77.0.2:47500"));
    clickWidget(first->findChild<QPushButton*>(QStringLiteral("foundCameraConnect")));
    ASSERT_TRUE(waitUntil([&]() { return !main.camera.transport.pairRequests.empty(); }));
    EXPECT_EQ(main.camera.transport.pairRequests.front().node.id, "cam-1");
    EXPECT_TRUE(waitUntil([&]() {
        return main.snackText() == QStringLiteral("Pair request sent — approve it on the camera if asked.");
    }));
    // The call returned: no card keeps a spinner.
    for (FoundCameraCard* card : main.sheet->findChildren<FoundCameraCard*>()) {
        EXPECT_EQ(card->findChild<BusySpinner*>(), nullptr);
        EXPECT_NE(card->findChild<QPushButton*>(QStringLiteral("foundCameraConnect")), nullptr);
    }
}

TEST(ConnectCameraSheetTest, ClosesWhenThePairedCountRisesAfterOpeningOnly)
{
    MainSheet main;
    // One paired node before opening sets the count that the sheet compares against.
    main.setNodes({main.nodeAged("held", 0, true)});
    main.open();
    ASSERT_NE(main.sheet, nullptr);
    // The QPointer becomes null when the sheet is deleted, which is how the test detects that it
    // closed.
    const QPointer<ConnectCameraSheet> sheet(main.sheet);
    // A state change that keeps the paired count at one must leave the sheet open.
    main.change({});
    pumpEvents(30);
    EXPECT_TRUE(sheet && sheet->isVisible());

    // Two paired nodes after opening raise the count from one to two.
    main.setNodes({main.nodeAged("held", 0, true), main.nodeAged("new", 0, true)});
    ASSERT_TRUE(waitUntil([&]() { return !sheet; }));
    EXPECT_EQ(main.snackText(), QStringLiteral("Pair request sent"));
}

}  // namespace
}  // namespace vlm::app::test
