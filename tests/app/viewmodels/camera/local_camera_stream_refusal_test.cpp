/*
 * Checks that a refused stream unpairs only the node whose own camera streams from that address.
 * In that case the node is also taken off program, deselected and logged with a request to pair it
 * again; a refusal naming any other address changes nothing. StreamingMain pairs node P, which is
 * live, and node Q, which is idle, and then feeds each node a status that carries its case's
 * stream URL. Node Q always streams from its own server at a different address.
 */
#include "program_scene_fixture.h"

namespace vlm::app::test {
namespace {

// A Main with node P live on program and node Q idle; each node's camera streams from an
// address given by the case.
struct StreamingMain : SceneMain {
    StreamingMain(const std::string& streamOfP, const std::string& streamOfQ)
    {
        pair("node-p", "10.77.0.2", true);
        pair("node-q", "10.77.0.3");
        giveStream("node-p", "10.77.0.2", streamOfP, true);
        giveStream("node-q", "10.77.0.3", streamOfQ, false);
    }

    void giveStream(const std::string& id, const std::string& address, const std::string& url, bool isLive)
    {
        LocalCameraNode node = heardNode(id, address);
        node.cameras.front().streamUrl = url;
        node.liveEnabled = isLive;
        node.previewEnabled = isLive;
        // Moving the clock past kTrustMs makes this status count as the node's own later word, not
        // a report that crossed a command the Main had sent.
        monotonicMs += CommandedSwitches::kTrustMs + 1;
        send(LocalCameraNodeStatusReceived{QString::fromStdString(ownId()), QString::fromStdString("token-" + id), node});
    }

    bool isPaired(const std::string& id) const
    {
        const LocalCameraNode* node = state().remoteNodes.find(id);
        // Both the flag and a token are needed, so a node that keeps the flag but has lost its
        // token counts as unpaired here.
        return node && node->isPaired && node->pairToken.has_value();
    }
};

TEST(LocalCameraStreamRefusal, ANodeWhoseOwnServerRefusesTheMainNeedsPairing)
{
    const std::string ownStream = "http://10.77.0.2:47502/stream.mjpeg";
    // The second case stores the URL with blanks around it while the refusal names it trimmed, and
    // node P still needs pairing, so the match is made on the trimmed address.
    const struct {
        const char* name;
        std::string streamOfP;
        QString refused;
        bool pNeedsPairing;
    } cases[] = {
        {"the node's own server", ownStream, QString::fromStdString(ownStream), true},
        {"the same address with blanks around it as stored", " " + ownStream + " ", QString::fromStdString(ownStream), true},
        {"a camera server elsewhere", "http://10.77.0.9/cam.mjpeg", QStringLiteral("http://10.77.0.9/cam.mjpeg"), false},
        {"an address no node streams from", ownStream, QStringLiteral("http://10.77.0.2:47502/other.mjpeg"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingMain main(c.streamOfP, "http://10.77.0.3:47502/stream.mjpeg");
        ASSERT_EQ(main.state().programNodeId, "node-p");
        // Node P is selected first, so the refusing cases can show that the selection is cleared
        // and the other cases can show that it is kept.
        main.viewModel->selectRemoteNode("node-p");
        ASSERT_TRUE(main.isPaired("node-p"));

        main.viewModel->noteStreamRefused(c.refused);
        EXPECT_EQ(main.isPaired("node-p"), !c.pNeedsPairing);
        EXPECT_TRUE(main.isPaired("node-q"));
        const bool logged = hasLogLine(
            main.state(), "node-p desk refused this Main's stream: it no longer holds this Main's pairing. Pair it again.");
        EXPECT_EQ(logged, c.pNeedsPairing);
        if (c.pNeedsPairing) {
            const LocalCameraNode* p = main.state().remoteNodes.find("node-p");
            EXPECT_FALSE(p->liveEnabled);
            EXPECT_FALSE(main.state().programNodeId.has_value());
            EXPECT_FALSE(main.state().selectedNodeId.has_value());
        } else {
            EXPECT_EQ(main.state().programNodeId, "node-p");
            EXPECT_EQ(main.state().selectedNodeId, "node-p");
        }
    }
}

}  // namespace
}  // namespace vlm::app::test
