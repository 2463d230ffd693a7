#include "program_scene_fixture.h"

namespace vlm::app::test {
namespace {

using vlm::test::finish;
using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// A Main with node P live on program and node Q previewing.
struct OnAirMain : SceneMain {
    OnAirMain()
    {
        pair("node-p", "10.77.0.2", true);
        pair("node-q", "10.77.0.3", false, true);
        EXPECT_EQ(state().programNodeId, "node-p");
        EXPECT_TRUE(state().remoteNodes.find("node-p")->liveEnabled);
        transport.commands.clear();
    }

    // A node as it describes itself: paired to this Main, with its own switches.
    LocalCameraNode says(const std::string& id, const std::string& address, bool isLive, bool isPreviewing) const
    {
        LocalCameraNode node = heardNode(id, address);
        node.isPaired = true;
        node.pairedControllerId = ownId();
        node.pairedControllerName = state().localNodeName;
        node.liveEnabled = isLive;
        node.previewEnabled = isPreviewing;
        return node;
    }

    // P goes unheard past the lost age while Q keeps saying hello.
    void loseP()
    {
        monotonicMs += LocalCameraViewModel::kLostAgeMs + 1;
        send(LocalCameraNodeSeen{says("node-q", "10.77.0.3", false, true)});
        pumpEvents(80);
    }

    // What the Main now believes of the node: live, previewing.
    std::pair<bool, bool> record(const std::string& id) const
    {
        const LocalCameraNode* node = state().remoteNodes.find(id);
        return node ? std::pair{node->liveEnabled, node->previewEnabled} : std::pair{true, true};
    }
};

TEST(LocalCameraReturningNode, ANodeTakenOffProgramWhileLostIsToldSoWhenItIsHeardAgain)
{
    const struct {
        const char* name;
        bool isStatus;
    } cases[] = {{"heard in a hello", false}, {"heard in its status", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnAirMain main;
        main.loseP();
        ASSERT_FALSE(main.state().programNodeId.has_value());
        ASSERT_EQ(main.record("node-p"), (std::pair{false, false}));

        // P never knew it was lost: it still says live and previewing.
        const LocalCameraNode back = main.says("node-p", "10.77.0.2", true, true);
        if (c.isStatus)
            main.send(LocalCameraNodeStatusReceived{QString::fromStdString(main.ownId()), "token-node-p", back});
        else
            main.send(LocalCameraNodeSeen{back});
        ASSERT_TRUE(waitUntil([&]() { return main.transport.commands.size() >= 2; }));
        pumpEvents(10);

        EXPECT_EQ(commandTrail(main.transport.commands),
                  (std::vector<std::string>{"node-p live off", "node-p preview off"}));
        for (const auto& sent : main.transport.commands)
            EXPECT_EQ(sent.pairToken, "token-node-p");
        EXPECT_FALSE(main.state().programNodeId.has_value());
        EXPECT_EQ(main.record("node-p"), (std::pair{false, false}));
        ASSERT_TRUE(main.state().previewNode().has_value());
        EXPECT_EQ(main.state().previewNode()->id, "node-q");

        // Told once: a report written before P obeyed changes nothing, and nothing more is sent.
        main.send(LocalCameraNodeSeen{back});
        main.monotonicMs += CommandedSwitches::kTrustMs + 1;
        main.send(LocalCameraNodeSeen{main.says("node-p", "10.77.0.2", false, false)});
        EXPECT_EQ(main.transport.commands.size(), 2u);
        EXPECT_EQ(main.record("node-p"), (std::pair{false, false}));
        EXPECT_FALSE(main.state().programNodeId.has_value());
    }
}

TEST(LocalCameraReturningNode, AfterARestartTheMainTellsItsNodesWhatItUses)
{
    OnAirMain main;
    // Its transport is slow to come up: what it hears meanwhile cannot be answered yet.
    main.transport.failure = QStringLiteral("Address in use");
    main.restart();
    main.send(LocalCameraNodeSeen{main.says("node-p", "10.77.0.2", true, true)});
    EXPECT_TRUE(main.transport.commands.empty());
    main.transport.failure.reset();
    finish(main.viewModel->retryTransport());
    ASSERT_TRUE(main.state().isTransportRunning);
    main.transport.commands.clear();
    ASSERT_FALSE(main.state().programNodeId.has_value());

    // Both nodes still hold what the Main told them before it went.
    main.send(LocalCameraNodeSeen{main.says("node-p", "10.77.0.2", true, true)});
    main.send(LocalCameraNodeSeen{main.says("node-q", "10.77.0.3", false, true)});
    ASSERT_TRUE(waitUntil([&]() { return main.transport.commands.size() >= 4; }));
    pumpEvents(10);

    EXPECT_EQ(commandTrail(main.transport.commands),
              (std::vector<std::string>{"node-p live off", "node-p preview off", "node-q live off", "node-q preview off"}));
    EXPECT_FALSE(main.state().programNodeId.has_value());
    EXPECT_EQ(main.record("node-p"), (std::pair{false, false}));
    EXPECT_EQ(main.record("node-q"), (std::pair{false, false}));

    // From here the Main's own word counts: the operator puts P on program again.
    main.monotonicMs += CommandedSwitches::kTrustMs + 1;
    main.send(LocalCameraNodeSeen{main.says("node-p", "10.77.0.2", false, false)});
    finish(main.viewModel->setRemoteLive("node-p", true));
    EXPECT_EQ(main.state().programNodeId, "node-p");
    main.monotonicMs += CommandedSwitches::kTrustMs + 1;
    main.send(LocalCameraNodeSeen{main.says("node-p", "10.77.0.2", true, true)});
    EXPECT_EQ(main.state().programNodeId, "node-p");
    EXPECT_EQ(commandTrail(main.transport.commands).back(), "node-p live on");
}

}  // namespace
}  // namespace vlm::app::test
