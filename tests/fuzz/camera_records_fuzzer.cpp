#include "models/camera/camera_preset.h"
#include "models/camera/local_camera_node.h"
#include "models/camera/program_fx.h"
#include "models/camera/program_layout_slot.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

// A record read back from what it wrote is the same record: reading normalises once
// (clamps, truncation, fallbacks, trimming) and writing keeps what was read.
template <typename Read>
void expectStableRewrite(const Json& json, Read read)
{
    const auto first = read(json);
    if (!first)
        return;
    const Json written = first->toJson();
    (void)written.dump();
    const auto second = read(written);
    if (!second || second->toJson() != written)
        std::abort();
}

}  // namespace

// Any bytes: either not a JSON value, or every saved-form reader answers without reading
// out of bounds, leaking or allocating without bound, and rewrites stably.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vlm::app;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ProgramLayoutSlot::readSavedCells(text);
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return 0;
    expectStableRewrite(json, [](const Json& value) { return LocalCameraSource::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return LocalCameraNode::fromJson(value, 1765700000000); });
    expectStableRewrite(json, [](const Json& value) { return CameraPresetSlot::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return CameraPreset::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return ProgramFx::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return ProgramLowerThird::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return ProgramImageOverlay::fromJson(value); });
    expectStableRewrite(json, [](const Json& value) { return ProgramLayoutSlot::fromJson(value); });
    return 0;
}
