/*
 * Checks LocalCameraNode's saved form (toJson/fromJson) and the form a node announces over the
 * network (toNetworkJson/fromNetworkJson). The network form leaves out address, pairToken and
 * lastSeenMs. On reading it, the address is the sender's source address, the token is empty and
 * the time is the receiver's, whatever the JSON says. Both readers fill missing or null keys with
 * defaults, truncate and saturate numbers, and fail the whole node on a wrong type in the keys
 * they read. Network reads also cap the camera count and text lengths, clean names with
 * boundedName, and rewrite http stream addresses to the sender.
 */
#include "models/camera/local_camera_node.h"

#include "models/camera/camera_text.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

// Every field is set away from its default, so a round trip that drops or mixes up any field shows
// up as inequality.
LocalCameraNode pairedNode()
{
    LocalCameraNode node;
    node.id = "node-1";
    node.name = "Stage left";
    node.address = "192.168.1.20";
    node.controlPort = 47501;
    node.cameras = {
        {"a", "Wide", "http://192.168.1.20:47502/stream.mjpeg", "720p", 25, LocalCameraSourceKind::deviceCamera, "back"},
        {"b", "IP cam", "rtsp://10.0.0.9/live", "1080p", 30, LocalCameraSourceKind::externalStream, ""},
    };
    node.activeCameraId = "a";
    node.isPaired = true;
    node.pairedControllerId = "main-1";
    node.pairedControllerName = "Desk";
    node.pairToken = "token-1";
    node.previewEnabled = true;
    node.liveEnabled = true;
    node.micEnabled = true;
    node.cameraOff = false;
    node.lastSeenMs = 1765700000123;
    return node;
}

TEST(LocalCameraNodeTest, AnEmptyObjectReadsAsTheDefaultsInBothFormsByteForByte)
{
    // The second argument is the lastSeenMs used when the JSON has none, which is why it shows up
    // in the saved form.
    const auto node = LocalCameraNode::fromJson(Json::object(), 1765700000000);
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->toJson().dump(),
        R"({"id":"","name":"Studio node","address":"","controlPort":47500,"cameras":[],"activeCameraId":null,)"
        R"("isPaired":false,"pairedControllerId":null,"pairedControllerName":null,"pairToken":null,)"
        R"("previewEnabled":false,"liveEnabled":false,"micEnabled":false,"cameraOff":false,)"
        R"("lastSeenMs":1765700000000})");
    EXPECT_EQ(node->toNetworkJson().dump(),
        R"({"id":"","name":"Studio node","controlPort":47500,"cameras":[],"activeCameraId":null,)"
        R"("isPaired":false,"pairedControllerId":null,"pairedControllerName":null,)"
        R"("previewEnabled":false,"liveEnabled":false,"micEnabled":false,"cameraOff":false})");
}

TEST(LocalCameraNodeTest, TheSavedFormRoundTripsEveryField)
{
    const LocalCameraNode node = pairedNode();
    // The 0 passed as the fallback time does not come back, because the saved form carries its own
    // lastSeenMs.
    const auto back = LocalCameraNode::fromJson(Json::parse(node.toJson().dump()), 0);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, node);
}

TEST(LocalCameraNodeTest, TheNetworkFormCarriesNoAddressTokenOrTimeAndComesBackWithTheReceiversOwn)
{
    const LocalCameraNode node = pairedNode();
    const Json network = Json::parse(node.toNetworkJson().dump());
    for (const char* key : {"address", "pairToken", "lastSeenMs"})
        EXPECT_FALSE(network.contains(key)) << key;

    // The source address equals the node's own address, so the rewritten http stream address
    // matches the original; only the token and the time differ from the sent node.
    const auto heard = LocalCameraNode::fromNetworkJson(network, "192.168.1.20", 42);
    ASSERT_TRUE(heard.has_value());
    LocalCameraNode expected = node;
    expected.pairToken = std::nullopt;
    expected.lastSeenMs = 42;
    EXPECT_EQ(*heard, expected);
}

TEST(LocalCameraNodeTest, ReadsLenientlyWhereAllowedAndFailsOnWrongTypes)
{
    struct Case {
        const char* json;
        bool readable;
        const char* name;
        int controlPort;
        std::int64_t lastSeenMs;
    };
    // Fractions truncate toward zero (47501.9 gives 47501, -1.5 gives -1, 12.7 gives 12), and huge
    // values saturate, including an unsigned value above INT64_MAX. Null keeps the default. A
    // string where a number or boolean is expected, an object where a list is expected, a
    // non-object camera, a wrongly typed camera field and a non-object root each fail.
    const Case cases[] = {
        {R"({})", true, "Studio node", 47500, 7},
        {R"({"name":null,"controlPort":47501.9,"lastSeenMs":12.7})", true, "Studio node", 47501, 12},
        {R"({"controlPort":-1.5,"lastSeenMs":-1e300})", true, "Studio node", -1, INT64_MIN},
        {R"({"lastSeenMs":1e300,"cameras":null})", true, "Studio node", 47500, INT64_MAX},
        {R"({"lastSeenMs":18446744073709551615})", true, "Studio node", 47500, INT64_MAX},
        {R"({"name":42})", false, "", 0, 0},
        {R"({"controlPort":"47500"})", false, "", 0, 0},
        {R"({"cameras":{}})", false, "", 0, 0},
        {R"({"cameras":[{"id":"a"},5]})", false, "", 0, 0},
        {R"({"cameras":[{"fps":"30"}]})", false, "", 0, 0},
        {R"({"activeCameraId":5})", false, "", 0, 0},
        {R"({"isPaired":"true"})", false, "", 0, 0},
        {R"({"pairToken":false})", false, "", 0, 0},
        {R"({"lastSeenMs":"now"})", false, "", 0, 0},
        {R"([{"id":"a"}])", false, "", 0, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        // 7 is the fallback time, which the first case reads back as lastSeenMs.
        const auto node = LocalCameraNode::fromJson(Json::parse(testCase.json), 7);
        ASSERT_EQ(node.has_value(), testCase.readable);
        if (!node)
            continue;
        EXPECT_EQ(node->name, testCase.name);
        EXPECT_EQ(node->controlPort, testCase.controlPort);
        EXPECT_EQ(node->lastSeenMs, testCase.lastSeenMs);
    }
}

TEST(LocalCameraNodeTest, ANetworkNodeNeverKeepsATokenAddressOrTimeItsSenderPutIn)
{
    // The second case shows that wrong types in these three keys do not fail the read; the keys
    // are ignored altogether.
    const char* cases[] = {
        R"({"id":"n","pairToken":"planted","address":"10.9.9.9","lastSeenMs":1})",
        R"({"id":"n","pairToken":5,"address":7,"lastSeenMs":"x"})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const auto node = LocalCameraNode::fromNetworkJson(Json::parse(json), "10.77.0.2", 900);
        ASSERT_TRUE(node.has_value());
        EXPECT_FALSE(node->pairToken.has_value());
        EXPECT_EQ(node->address, "10.77.0.2");
        EXPECT_EQ(node->lastSeenMs, 900);
    }
}

TEST(LocalCameraNodeTest, ANetworkNodeIsUnreadableWhenAFieldHasTheWrongType)
{
    // A string root, a non-array cameras value and a non-object camera fail, while a bare id is
    // enough to read a node with the default name.
    for (const char* json : {R"({"name":42})", R"({"cameras":"a"})", R"({"cameras":[1]})", R"("node")"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(LocalCameraNode::fromNetworkJson(Json::parse(json), "10.77.0.2", 1).has_value());
    }
    const auto unnamed = LocalCameraNode::fromNetworkJson(Json::parse(R"({"id":"n"})"), "10.77.0.2", 1);
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_EQ(unnamed->name, "Studio node");
}

TEST(LocalCameraNodeTest, StreamAddressesFromTheNetworkPointAtTheSenderAndKeepOnlyNetworkSchemes)
{
    struct Case {
        const char* announced;
        const char* source;
        const char* stored;
    };
    // An http or https address, trimmed, gets its host replaced by the trimmed source, keeping
    // user info, port, path, query and fragment; an IPv6 host is replaced as well. With an empty
    // source, or with no authority part, the address is kept. rtsp, rtmp and srt addresses are
    // kept unchanged. Other schemes, text without a scheme, a scheme-relative address and a
    // non-numeric port are all stored as empty.
    const Case cases[] = {
        {"http://10.0.0.5:47502/stream.mjpeg", "192.168.1.20", "http://192.168.1.20:47502/stream.mjpeg"},
        {" HTTPS://user:pw@cam.local/a/b?x=1&y=2#top ", " 192.168.1.20 ", "HTTPS://user:pw@192.168.1.20/a/b?x=1&y=2#top"},
        {"http://[fe80::1]:8080/v", "192.168.1.20", "http://192.168.1.20:8080/v"},
        {"http://192.168.1.20:47502/stream.mjpeg", "192.168.1.20", "http://192.168.1.20:47502/stream.mjpeg"},
        {"http://10.0.0.5/stream.mjpeg", "", "http://10.0.0.5/stream.mjpeg"},
        {"http:stream.mjpeg", "192.168.1.20", "http:stream.mjpeg"},
        {"rtsp://10.0.0.5/x", "192.168.1.20", "rtsp://10.0.0.5/x"},
        {"RTMP://10.0.0.5/live/key", "192.168.1.20", "RTMP://10.0.0.5/live/key"},
        {"srt://10.0.0.5:9000", "192.168.1.20", "srt://10.0.0.5:9000"},
        {"", "192.168.1.20", ""},
        {"file:///etc/passwd", "192.168.1.20", ""},
        {"data:image/jpeg;base64,AAAA", "192.168.1.20", ""},
        {"ftp://10.0.0.5/x.mp4", "192.168.1.20", ""},
        {"webrtc://10.0.0.5/x", "192.168.1.20", ""},
        {"10.0.0.5:8080/live", "192.168.1.20", ""},
        {"//10.0.0.5/live", "192.168.1.20", ""},
        {"http://10.0.0.5:port/x", "192.168.1.20", ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.announced);
        // Each case changes only the one camera's streamUrl, so nothing else can affect the stored
        // address.
        Json json = Json::parse(R"({"id":"n","cameras":[{"id":"a"}]})");
        json["cameras"][0]["streamUrl"] = testCase.announced;
        const auto node = LocalCameraNode::fromNetworkJson(json, testCase.source, 1);
        ASSERT_TRUE(node.has_value());
        ASSERT_EQ(node->cameras.size(), 1u);
        EXPECT_EQ(node->cameras[0].streamUrl, testCase.stored);
    }
}

TEST(LocalCameraNodeTest, ANetworkNodeCarriesBoundedCamerasAndTexts)
{
    // The prefix is 16 characters long, so longest is exactly kMaxStreamUrlCharacters characters,
    // and one more 'p' goes over the limit.
    const std::string longest = "rtsp://10.0.0.5/" + std::string(kMaxStreamUrlCharacters - 16, 'p');
    // Cameras past 16 are dropped from the end. An over-long stream address is stored as empty
    // rather than cut, while an over-long resolution is cut to kMaxShortTextCharacters.
    const struct {
        const char* label;
        int cameras;
        std::string streamUrl;
        std::string resolution;
        std::size_t keptCameras;
        std::string keptUrl;
        std::string keptResolution;
    } cases[] = {
        {"a usual node", 2, "rtsp://10.0.0.5/x", "1080p", 2, "rtsp://10.0.0.5/x", "1080p"},
        {"as many cameras as a node may list", 16, "", "720p", 16, "", "720p"},
        {"420 cameras", 420, "", "720p", 16, "", "720p"},
        {"the longest address", 1, longest, "720p", 1, longest, "720p"},
        {"an address one longer", 1, longest + "p", "720p", 1, "", "720p"},
        {"a long resolution", 1, "", std::string(500, 'r'), 1, "", std::string(kMaxShortTextCharacters, 'r')},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Json json = {{"id", "n"}, {"name", "Node"}, {"cameras", Json::array()}};
        for (int index = 0; index < testCase.cameras; ++index)
            json["cameras"].push_back({{"id", "c" + std::to_string(index)},
                                       {"streamUrl", testCase.streamUrl},
                                       {"resolution", testCase.resolution}});
        const auto node = LocalCameraNode::fromNetworkJson(json, "192.168.1.20", 1);
        ASSERT_TRUE(node.has_value());
        ASSERT_EQ(node->cameras.size(), testCase.keptCameras);
        // Checking the first and last ids shows that the kept cameras are the first ones, in their
        // original order.
        EXPECT_EQ(node->cameras.front().id, "c0");
        EXPECT_EQ(node->cameras.back().id, "c" + std::to_string(testCase.keptCameras - 1));
        EXPECT_EQ(node->cameras.front().streamUrl, testCase.keptUrl);
        EXPECT_EQ(node->cameras.front().resolution, testCase.keptResolution);
    }
}

TEST(LocalCameraNodeTest, ANodeAnnouncesNoMoreCamerasThanAMainReadsAndSavesThemAll)
{
    LocalCameraNode node = pairedNode();
    node.cameras.clear();
    for (int index = 0; index < 20; ++index)
        node.cameras.push_back({"c" + std::to_string(index), "Cam", "", "720p", 25, LocalCameraSourceKind::deviceCamera, ""});
    const Json announced = node.toNetworkJson();
    // toNetworkJson announces only the first kMaxNodeCameras cameras, ending at c15, while the
    // saved form keeps all 20.
    ASSERT_EQ(announced["cameras"].size(), kMaxNodeCameras);
    EXPECT_EQ(announced["cameras"].back()["id"], "c15");
    EXPECT_EQ(node.toJson()["cameras"].size(), 20u);
}

TEST(LocalCameraNodeTest, ANetworkNodesNamesLoseControlAndDirectionCharacters)
{
    // Override, isolate, bell and escape characters are dropped from the node name, the controller
    // name and the camera name, and the newline becomes a space.
    const Json json = {{"id", "n"},
                       {"name", "Stage\u202E tfeL\a"},
                       {"pairedControllerName", "\u2066" "Desk\x1b"},
                       {"cameras", Json::array({{{"id", "a"}, {"name", "Wide\u202D\n2"}}})}};
    const auto node = LocalCameraNode::fromNetworkJson(json, "192.168.1.20", 1);
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->name, "Stage tfeL");
    EXPECT_EQ(node->pairedControllerName, "Desk");
    EXPECT_EQ(node->cameras.front().name, "Wide 2");
}

TEST(LocalCameraNodeTest, CopyReplacesOnlyTheNamedFieldsAndClearsNullableTextsOnRequest)
{
    const LocalCameraNode node = pairedNode();
    // With no fields given, copyWith returns an equal node.
    EXPECT_EQ(node.copyWith({}), node);

    // An explicitly given empty optional clears activeCameraId, pairToken and
    // pairedControllerName, rather than being taken as "leave unchanged".
    const std::optional<std::string> cleared;
    const LocalCameraNode copy = node.copyWith({.activeCameraId = cleared, .cameraOff = true, .isPaired = false,
        .lastSeenMs = 5, .liveEnabled = false, .micEnabled = false, .pairToken = cleared,
        .pairedControllerId = std::optional<std::string>("main-2"), .pairedControllerName = cleared,
        .previewEnabled = false});
    LocalCameraNode expected = node;
    expected.activeCameraId = std::nullopt;
    expected.cameraOff = true;
    expected.isPaired = false;
    expected.lastSeenMs = 5;
    expected.liveEnabled = false;
    expected.micEnabled = false;
    expected.pairToken = std::nullopt;
    expected.pairedControllerId = "main-2";
    expected.pairedControllerName = std::nullopt;
    expected.previewEnabled = false;
    EXPECT_EQ(copy, expected);
}

}  // namespace
}  // namespace vlm::app
