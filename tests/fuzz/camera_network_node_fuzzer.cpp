#include "models/camera/camera_text.h"
#include "models/camera/local_camera_node.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// A node description from any datagram: the reader never crashes, never keeps a pair
// token, always takes the receiver's address and time, keeps at most the cameras a node may
// list with names that are clean already, and a node it read announces and reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Json = nlohmann::ordered_json;
    using vlm::app::LocalCameraNode;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return 0;
    constexpr std::string_view kSource = "192.168.1.20";
    const auto node = LocalCameraNode::fromNetworkJson(json, kSource, 42);
    if (!node)
        return 0;
    if (node->pairToken || node->address != kSource || node->lastSeenMs != 42)
        std::abort();
    if (node->cameras.size() > vlm::app::kMaxNodeCameras || vlm::app::boundedName(node->name) != node->name)
        std::abort();
    for (const auto& camera : node->cameras) {
        if (vlm::app::boundedName(camera.name) != camera.name)
            std::abort();
    }
    const Json announced = node->toNetworkJson();
    (void)announced.dump();
    const auto again = LocalCameraNode::fromNetworkJson(announced, kSource, 42);
    if (!again || !(*again == *node))
        std::abort();
    return 0;
}
