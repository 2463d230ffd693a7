/*
 * Tests LanDatagram, which turns an ordered JSON message into bytes and back. The output of each
 * LanMessages builder must encode to exact text: scope, protocol 1 and kind come first, then the
 * message's own keys in the order the builder adds them, which ordered_json keeps. decode returns
 * a result that tests false for anything that is not a well-formed envelope within the size, depth
 * and text checks. decode judges only the envelope, so an unknown kind still passes.
 */
#include "services/lan/lan_datagram.h"
#include "services/lan/lan_messages.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

LocalCameraNode sampleNode()
{
    // The optional is dereferenced without a check, so this node JSON must be accepted.
    return *LocalCameraNode::fromNetworkJson({{"id", "n1"}, {"name", "Desk"}}, "10.0.0.2", 5);
}

TEST(LanDatagram, EveryKindIsWrittenWithTheEnvelopeAndItsKeysInOrder)
{
    const LocalCameraNode node = sampleNode();
    // The expected bytes embed the node's own serialization, so these cases test the envelope and
    // the key order, not the node's fields.
    const std::string nodeText = node.toNetworkJson().dump();
    // The optional arguments follow two patterns. A trailing pairToken or pairNonce appears only
    // when it is passed. Both command cases write cameraId and enabled, as null when they are
    // absent, and an empty pairingCode is still written.
    const struct {
        nlohmann::ordered_json message;
        std::string bytes;
    } cases[] = {
        {LanMessages::ping("m1"), R"({"scope":"velmorant.localCamera","protocol":1,"kind":"ping","controllerId":"m1"})"},
        {LanMessages::ping("m1", "tok"),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"ping","controllerId":"m1","pairToken":"tok"})"},
        {LanMessages::hello(node), R"({"scope":"velmorant.localCamera","protocol":1,"kind":"hello","node":)" + nodeText + "}"},
        {LanMessages::pairRequest("n1", "m1", "Studio", "123456", "9a0f"),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"pairRequest","targetNodeId":"n1","controllerId":"m1","controllerName":"Studio","pairingCode":"123456","pairNonce":"9a0f"})"},
        {LanMessages::pairRequest("n1", "m1", "Studio", "", "9a0f", "tok"),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"pairRequest","targetNodeId":"n1","controllerId":"m1","controllerName":"Studio","pairingCode":"","pairNonce":"9a0f","pairToken":"tok"})"},
        {LanMessages::pairResponse("m1", "tok", true, "Paired", node, "9a0f"),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"pairResponse","targetControllerId":"m1","pairToken":"tok","accepted":true,"message":"Paired","node":)" + nodeText + R"(,"pairNonce":"9a0f"})"},
        {LanMessages::command("n1", "m1", "tok", LocalCameraRemoteCommand::setLive, std::nullopt, true),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"command","targetNodeId":"n1","controllerId":"m1","pairToken":"tok","command":"setLive","cameraId":null,"enabled":true})"},
        {LanMessages::command("n1", "m1", "tok", LocalCameraRemoteCommand::selectCamera, QString("c2"), std::nullopt),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"command","targetNodeId":"n1","controllerId":"m1","pairToken":"tok","command":"selectCamera","cameraId":"c2","enabled":null})"},
        {LanMessages::nodeStatus("m1", "tok", node),
         R"({"scope":"velmorant.localCamera","protocol":1,"kind":"nodeStatus","targetControllerId":"m1","pairToken":"tok","node":)" + nodeText + "}"},
    };
    for (const auto& entry : cases) {
        const QByteArray bytes = LanDatagram::encode(entry.message);
        EXPECT_EQ(bytes.toStdString(), entry.bytes);
        // Decoding the encoded bytes must give back a message equal to the one that was encoded.
        EXPECT_EQ(LanDatagram::decode(bytes), entry.message) << entry.bytes;
    }
}

TEST(LanDatagram, MalformedBytesAreDropped)
{
    // Plain text one byte over 64 KiB.
    const std::string garbage(64 * 1024 + 1, 'x');
    // Forty levels of nested arrays under node, inside an otherwise valid hello.
    std::string deep;
    for (int level = 0; level < 40; ++level)
        deep += "[";
    const std::string deepObject = R"({"scope":"velmorant.localCamera","protocol":1,"kind":"hello","node":)" + deep
        + std::string(40, ']') + "}";
    // Valid JSON with a proper envelope, padded past 64 KiB, so only its size can reject it.
    const std::string oversizedObject = R"({"scope":"velmorant.localCamera","protocol":1,"kind":"hello","pad":")"
        + std::string(64 * 1024, 'a') + "\"}";
    // Each case breaks one rule. The outer value must be an object and the scope must match.
    // Protocol must be the number 1, not text or true. Strings must be valid UTF-8 with no lone
    // surrogate. The text must be complete, within 64 KiB and not nested too deep.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "hello there"},
        {"an array", R"([{"scope":"velmorant.localCamera","protocol":1,"kind":"ping"}])"},
        {"a string", R"("velmorant.localCamera")"},
        {"another scope", R"({"scope":"x","protocol":1,"kind":"ping"})"},
        {"no scope", R"({"protocol":1,"kind":"ping"})"},
        {"protocol 2", R"({"scope":"velmorant.localCamera","protocol":2,"kind":"ping"})"},
        {"protocol as text", R"({"scope":"velmorant.localCamera","protocol":"1","kind":"ping"})"},
        {"protocol true", R"({"scope":"velmorant.localCamera","protocol":true,"kind":"ping"})"},
        {"no protocol", R"({"scope":"velmorant.localCamera","kind":"ping"})"},
        {"invalid UTF-8 in a string", "{\"scope\":\"velmorant.localCamera\",\"protocol\":1,\"kind\":\"p\xc3\x28\"}"},
        {"lone surrogate escape", R"({"scope":"velmorant.localCamera","protocol":1,"kind":"\ud800"})"},
        {"truncated", R"({"scope":"velmorant.localCamera","protocol":1,)"},
        {"64 KiB of garbage", garbage},
        {"over 64 KiB", oversizedObject},
        {"nested too deep", deepObject},
    };
    for (const auto& entry : cases)
        EXPECT_FALSE(LanDatagram::decode(QByteArray::fromStdString(entry.bytes))) << entry.what;
}

TEST(LanDatagram, ProtocolOneAsARealNumberAndUnknownKindsPassTheEnvelope)
{
    // 1.0 equals 1 as a number, so it passes where "1" and true fail.
    EXPECT_TRUE(LanDatagram::decode(R"({"scope":"velmorant.localCamera","protocol":1.0,"kind":"ping"})"));
    // An unknown kind passes because only the envelope is checked here.
    EXPECT_TRUE(LanDatagram::decode(R"({"scope":"velmorant.localCamera","protocol":1,"kind":"later"})"));
}

}  // namespace
}  // namespace vlm::app
