/*
 * Tests LanMessageReader::read. It takes a decoded message, the sender's address and port, the
 * reader's role and own id, and the current time. It returns a LanReading: an optional event, plus
 * flags telling the caller to answer with a hello or to ping back. The helpers wrap kind-specific
 * keys in a valid envelope and build node JSON, so each table row lists only what it tests. One
 * table holds messages that must yield nothing and another holds messages that yield events and
 * flags. Further tests pin length limits, the node's source address and how names are cut.
 */
#include "services/lan/lan_message_reader.h"

#include <gtest/gtest.h>

#include <functional>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

// A fixed source, port and time let the expected events be built from the same values the reader
// receives.
constexpr const char* kSource = "192.168.0.7";
constexpr quint16 kPort = 50000;
constexpr qint64 kNow = 1234;

// Passing {} yields a null Json, which is not an object, so nothing is merged. update overwrites
// keys of the same name, which is how the "kind as a number" case replaces the kind.
Json message(const char* kind, Json keys)
{
    Json json = {{"scope", "velmorant.localCamera"}, {"protocol", 1}, {"kind", kind}};
    if (keys.is_object())
        json.update(keys);
    return json;
}

Json networkNode(const char* id)
{
    // A minimal node that fromNetworkJson accepts, with a numeric controlPort.
    return {{"id", id}, {"name", "Cam"}, {"controlPort", 47500}};
}

// The reader is told its own id is "self", so any "self" in a case means this device.
LanReading readAs(LocalCameraRole role, const Json& json)
{
    return LanMessageReader::read(json, kSource, kPort, {role, "self"}, kNow);
}

// Parsed with the same source and time the reader gets, so the equality checks compare like with
// like.
LocalCameraNode expectedNode(const char* id)
{
    return *LocalCameraNode::fromNetworkJson(networkNode(id), kSource, kNow);
}

// No case here yields an event or sets either flag. Fields of the wrong JSON type are refused
// rather than converted, and command names match only in their exact letter case. Messages from or
// about this device are dropped, and so are replies addressed to another Main. A Main drops pings
// altogether.
TEST(LanMessageReader, MessagesThatAreIgnoredOrDropped)
{
    const struct {
        const char* what;
        LocalCameraRole role;
        Json message;
    } cases[] = {
        {"hello whose node is a string", LocalCameraRole::main, message("hello", {{"node", "n1"}})},
        {"hello without a node", LocalCameraRole::main, message("hello", {})},
        {"hello of this device", LocalCameraRole::main, message("hello", {{"node", networkNode("self")}})},
        {"hello whose node id is a number", LocalCameraRole::main, message("hello", {{"node", {{"id", 5}}}})},
        {"ping heard by a Main", LocalCameraRole::main, message("ping", {{"controllerId", "m1"}})},
        {"ping whose controller id is a number", LocalCameraRole::node, message("ping", {{"controllerId", 5}})},
        {"ping whose pair token is a number", LocalCameraRole::node,
         message("ping", {{"controllerId", "m1"}, {"pairToken", 5}})},
        {"pair request without a target", LocalCameraRole::node, message("pairRequest", {{"controllerId", "m1"}})},
        {"pair request from this device", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", "n1"}, {"controllerId", "self"}})},
        {"pair request with a numeric code", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", "n1"}, {"controllerId", "m1"}, {"pairingCode", 123456}})},
        {"pair response for another Main", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "other"}, {"accepted", true}, {"node", networkNode("n1")}})},
        {"pair response without a node", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "self"}, {"accepted", true}})},
        {"pair request with a numeric nonce", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", "n1"}, {"controllerId", "m1"}, {"pairNonce", 7}})},
        {"pair response with a numeric nonce", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "self"}, {"accepted", true}, {"pairNonce", 7},
                                  {"node", networkNode("n1")}})},
        {"pair response with accepted as text", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "self"}, {"accepted", "true"}, {"node", networkNode("n1")}})},
        {"command named in another letter case", LocalCameraRole::node,
         message("command", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"pairToken", "t"}, {"command", "SetLive"}})},
        {"command without a token", LocalCameraRole::node,
         message("command", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"command", "setLive"}})},
        {"command with enabled as a number", LocalCameraRole::node,
         message("command", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"pairToken", "t"}, {"command", "setLive"},
                             {"enabled", 1}})},
        {"command with a numeric camera id", LocalCameraRole::node,
         message("command", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"pairToken", "t"},
                             {"command", "selectCamera"}, {"cameraId", 3}})},
        {"node status without a token", LocalCameraRole::main,
         message("nodeStatus", {{"targetControllerId", "self"}, {"node", networkNode("n1")}})},
        {"node status for another Main", LocalCameraRole::main,
         message("nodeStatus", {{"targetControllerId", "other"}, {"pairToken", "t"}, {"node", networkNode("n1")}})},
        {"join request for another Main", LocalCameraRole::main,
         message("joinRequest", {{"targetControllerId", "other"}, {"joinToken", "1"}, {"node", networkNode("n1")}})},
        {"join request with a numeric token", LocalCameraRole::main,
         message("joinRequest", {{"targetControllerId", "self"}, {"joinToken", 1}, {"node", networkNode("n1")}})},
        {"unknown kind", LocalCameraRole::main, message("later", {{"node", networkNode("n1")}})},
        {"kind as a number", LocalCameraRole::main, message("hello", {{"kind", 3}})},
    };
    // All three outputs are checked, so a dropped message must not trigger a reply through either
    // flag.
    for (const auto& entry : cases) {
        const LanReading reading = readAs(entry.role, entry.message);
        EXPECT_FALSE(reading.event) << entry.what;
        EXPECT_FALSE(reading.shouldAnswerWithHello) << entry.what;
        EXPECT_FALSE(reading.shouldPingBack) << entry.what;
    }
}

TEST(LanMessageReader, MessagesThatBecomeEvents)
{
    // A ping with no controllerId, or with this device's own id, still makes a node answer with a
    // hello but raises no event. A numeric controllerId, by contrast, drops the ping entirely. A
    // hello sets shouldPingBack only when a Main hears it.
    const struct {
        const char* what;
        LocalCameraRole role;
        Json message;
        // Must match in both variant type and fields, including the source address and port for
        // the event types that carry them.
        std::optional<LocalCameraLanEvent> event;
        bool shouldAnswerWithHello;
        bool shouldPingBack;
    } cases[] = {
        {"hello heard by a Main", LocalCameraRole::main, message("hello", {{"node", networkNode("n1")}}),
         LocalCameraNodeSeen{expectedNode("n1")}, false, true},
        {"hello heard by a node", LocalCameraRole::node, message("hello", {{"node", networkNode("n1")}}),
         LocalCameraNodeSeen{expectedNode("n1")}, false, false},
        {"ping", LocalCameraRole::node, message("ping", {{"controllerId", "m1"}}),
         LocalCameraControllerSeen{"m1", "", kSource, kPort}, true, false},
        {"ping with a pair token", LocalCameraRole::node, message("ping", {{"controllerId", "m1"}, {"pairToken", "tok"}}),
         LocalCameraControllerSeen{"m1", "tok", kSource, kPort}, true, false},
        {"ping without a controller", LocalCameraRole::node, message("ping", {}), std::nullopt, true, false},
        {"ping from this device's id", LocalCameraRole::node, message("ping", {{"controllerId", "self"}}), std::nullopt,
         true, false},
        {"pair request with defaults", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", ""}, {"controllerId", "m1"}}),
         LocalCameraPairRequestReceived{"", "m1", "Studio main", "", kSource, kPort, ""}, false, false},
        {"pair request for another node", LocalCameraRole::main,
         message("pairRequest", {{"targetNodeId", "n9"}, {"controllerId", "m1"}, {"controllerName", "Desk"},
                                 {"pairingCode", "123456"}}),
         LocalCameraPairRequestReceived{"n9", "m1", "Desk", "123456", kSource, kPort, ""}, false, false},
        {"pair request with the token of an earlier pairing", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", "n9"}, {"controllerId", "m1"}, {"pairingCode", ""}, {"pairToken", "tok"}}),
         LocalCameraPairRequestReceived{"n9", "m1", "Studio main", "", kSource, kPort, "tok"}, false, false},
        {"pair request with its nonce", LocalCameraRole::node,
         message("pairRequest", {{"targetNodeId", "n9"}, {"controllerId", "m1"}, {"pairingCode", "123456"},
                                 {"pairNonce", "5e1f"}}),
         LocalCameraPairRequestReceived{"n9", "m1", "Studio main", "123456", kSource, kPort, "", "5e1f"}, false, false},
        {"pair response echoing a nonce", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "self"}, {"pairToken", "tok"}, {"accepted", true},
                                  {"message", "Paired"}, {"node", networkNode("n1")}, {"pairNonce", "5e1f"}}),
         LocalCameraPairResponseReceived{"self", "tok", true, "Paired", expectedNode("n1"), "5e1f"}, false, false},
        {"pair response without accepted", LocalCameraRole::main,
         message("pairResponse", {{"targetControllerId", "self"}, {"pairToken", "tok"}, {"node", networkNode("n1")}}),
         LocalCameraPairResponseReceived{"self", "tok", false, "", expectedNode("n1")}, false, false},
        {"command without enabled", LocalCameraRole::node,
         message("command", {{"targetNodeId", "other"}, {"controllerId", "m1"}, {"pairToken", "t"}, {"command", "setLive"}}),
         LocalCameraCommandReceived{"other", "m1", "t", LocalCameraRemoteCommand::setLive, kSource, kPort, std::nullopt,
                                    std::nullopt},
         false, false},
        {"command with camera and enabled", LocalCameraRole::main,
         message("command", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"pairToken", "t"},
                             {"command", "selectCamera"}, {"cameraId", "c1"}, {"enabled", false}}),
         LocalCameraCommandReceived{"self", "m1", "t", LocalCameraRemoteCommand::selectCamera, kSource, kPort,
                                    QString("c1"), false},
         false, false},
        {"node status", LocalCameraRole::main,
         message("nodeStatus", {{"targetControllerId", "self"}, {"pairToken", "t"}, {"node", networkNode("n1")}}),
         LocalCameraNodeStatusReceived{"self", "t", expectedNode("n1")}, false, false},
        {"join request with defaults", LocalCameraRole::main,
         message("joinRequest", {{"targetControllerId", "self"}, {"node", networkNode("n1")}}),
         LocalCameraJoinRequestReceived{"self", "", "", expectedNode("n1")}, false, false},
    };
    // Each output is compared on its own, so a wrong flag is reported even when the event matches.
    for (const auto& entry : cases) {
        const LanReading reading = readAs(entry.role, entry.message);
        EXPECT_EQ(reading.event, entry.event) << entry.what;
        EXPECT_EQ(reading.shouldAnswerWithHello, entry.shouldAnswerWithHello) << entry.what;
        EXPECT_EQ(reading.shouldPingBack, entry.shouldPingBack) << entry.what;
    }
}

TEST(LanMessageReader, IdsAndTokensLongerThanSixtyFourCharactersDropTheDatagram)
{
    // Adds one camera so the node has the same shape camerasWith builds, then sets one node key to
    // the tested value.
    const auto nodeWith = [](const char* key, const std::string& value) {
        Json node = networkNode("n1");
        node["cameras"] = Json::array({{{"id", "c1"}, {"name", "Front"}}});
        node[key] = value;
        return node;
    };
    // Puts the tested value in the id of the node's only camera.
    const auto camerasWith = [](const std::string& id) {
        Json node = networkNode("n1");
        node["cameras"] = Json::array({{{"id", id}, {"name", "Front"}}});
        return node;
    };
    const struct {
        const char* what;
        LocalCameraRole role;
        // Built for each length, so the same message is tried with 64, 65 and 63+1 characters.
        std::function<Json(const std::string&)> message;
    } cases[] = {
        {"a hello's node id", LocalCameraRole::main,
         [&](const std::string& id) { return message("hello", {{"node", nodeWith("id", id)}}); }},
        {"a hello's camera id", LocalCameraRole::main,
         [&](const std::string& id) { return message("hello", {{"node", camerasWith(id)}}); }},
        {"a hello's active camera id", LocalCameraRole::main,
         [&](const std::string& id) { return message("hello", {{"node", nodeWith("activeCameraId", id)}}); }},
        {"a hello's controller id", LocalCameraRole::main,
         [&](const std::string& id) { return message("hello", {{"node", nodeWith("pairedControllerId", id)}}); }},
        {"a pair request's controller id", LocalCameraRole::node,
         [](const std::string& id) {
             return message("pairRequest", {{"targetNodeId", "self"}, {"controllerId", id}});
         }},
        {"a pair response's token", LocalCameraRole::main,
         [](const std::string& token) {
             // The response names "self" as its target, because one for another Main is dropped
             // whatever its length.
             return message("pairResponse", {{"targetControllerId", "self"}, {"pairToken", token}, {"accepted", true},
                                             {"node", networkNode("n1")}});
         }},
        {"a pair request's nonce", LocalCameraRole::node,
         [](const std::string& nonce) {
             return message("pairRequest", {{"targetNodeId", "self"}, {"controllerId", "m1"}, {"pairNonce", nonce}});
         }},
        {"a pair response's nonce", LocalCameraRole::main,
         [](const std::string& nonce) {
             return message("pairResponse", {{"targetControllerId", "self"}, {"pairToken", "t"}, {"accepted", true},
                                             {"pairNonce", nonce}, {"node", networkNode("n1")}});
         }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Exactly 64 characters is the longest accepted value.
        EXPECT_TRUE(readAs(entry.role, entry.message(std::string(64, 'i'))).event);
        EXPECT_FALSE(readAs(entry.role, entry.message(std::string(65, 'i'))).event);
        // Counted in characters, as names are: 64 characters in 66 bytes.
        EXPECT_TRUE(readAs(entry.role, entry.message(std::string(63, 'i') + "\xe0\xb8\x81")).event);
    }
}

// The node's address is taken from the datagram's source, and lastSeenMs from the time passed to
// read.
TEST(LanMessageReader, NodesTakeTheSourceAddress)
{
    const LanReading reading =
        readAs(LocalCameraRole::main, message("hello", {{"node", networkNode("n1")}}));
    ASSERT_TRUE(reading.event);
    // std::get throws if the event holds another type, which gtest reports as a failure of this
    // test.
    const auto& seen = std::get<LocalCameraNodeSeen>(*reading.event);
    EXPECT_EQ(seen.node.address, kSource);
    EXPECT_EQ(seen.node.lastSeenMs, kNow);
}

TEST(LanMessageReader, NetworkNamesStayPlainTextCutAtSixtyFourCharacters)
{
    // A 10000-character name wrapped in markup: the tags stay as literal text, and only the first
    // 64 characters survive.
    const std::string markup = "<b><a href='http://x'>" + std::string(10000, 'n') + "</a></b>";
    const std::string thai = "\xe0\xb8\x81";  // one character, three bytes
    const std::string emoji = "\xf0\x9f\x8e\xa5";  // one character, two UTF-16 units
    // Concatenates count copies of text.
    const auto repeated = [](const std::string& text, int count) {
        std::string result;
        for (int index = 0; index < count; ++index)
            result += text;
        return result;
    };
    // The emoji case keeps 63 letters plus the whole emoji, which is 64 characters, and drops "b".
    // The cut therefore counts characters, not UTF-16 units. Seventy Thai characters shrink to 64.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {markup, markup.substr(0, 64)},
        {std::string(64, 'a'), std::string(64, 'a')},
        {std::string(63, 'a') + emoji + "b", std::string(63, 'a') + emoji},
        {repeated(thai, 70), repeated(thai, 64)},
    };
    for (const auto& entry : cases) {
        // A node reading a pair request cuts its controllerName this way.
        const LanReading request = readAs(LocalCameraRole::node,
                                          message("pairRequest", {{"targetNodeId", "self"}, {"controllerId", "m1"},
                                                                  {"controllerName", entry.name}}));
        ASSERT_TRUE(request.event);
        EXPECT_EQ(std::get<LocalCameraPairRequestReceived>(*request.event).controllerName.toStdString(), entry.expected);

        // A Main reading a hello cuts the node name, each camera name and pairedControllerName the
        // same way.
        const Json announced = {{"id", "n1"},
                                {"name", entry.name},
                                {"cameras", Json::array({{{"id", "c1"}, {"name", entry.name}}})},
                                {"pairedControllerName", entry.name}};
        const LanReading hello = readAs(LocalCameraRole::main, message("hello", {{"node", announced}}));
        ASSERT_TRUE(hello.event);
        const LocalCameraNode& seen = std::get<LocalCameraNodeSeen>(*hello.event).node;
        EXPECT_EQ(seen.name, entry.expected);
        // The single camera must survive the reading so that its name can be checked.
        ASSERT_EQ(seen.cameras.size(), 1u);
        EXPECT_EQ(seen.cameras.front().name, entry.expected);
        EXPECT_EQ(seen.pairedControllerName, entry.expected);
    }
}

}  // namespace
}  // namespace vlm::app
