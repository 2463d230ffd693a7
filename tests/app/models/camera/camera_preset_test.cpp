/*
 * Checks how CameraPreset reads and writes its JSON form. fromJson fills missing keys with
 * defaults and, when no slots array is present, builds the slots from older per-slot keys. toJson
 * writes its keys in a fixed order and adds optional keys only when they are set. Each check reads
 * with fromJson and compares toJson().dump() byte for byte, so key order and the difference
 * between null and empty text both matter. A wrong type in a text field fails the whole preset,
 * while malformed list elements and unknown names are dropped or replaced by defaults.
 */
#include "models/camera/camera_preset.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(CameraPresetTest, AnEmptyObjectReadsWithTwoOlderSlotsAndWritesOnlyTheAlwaysWrittenKeys)
{
    // With no slots key and no older slot keys, two empty slots appear, and fx, layoutSlots,
    // programSource and cameraOff are left out of the output.
    const auto preset = CameraPreset::fromJson(Json::object());
    ASSERT_TRUE(preset.has_value());
    EXPECT_EQ(preset->toJson().dump(),
        R"({"id":"","name":"","slots":[{"nodeId":null,"cameraId":null},{"nodeId":null,"cameraId":null}],)"
        R"("layoutMode":"sideBySide"})");
}

TEST(CameraPresetTest, RoundTripsEveryKeyInItsWrittenOrder)
{
    CameraPreset preset;
    preset.id = "p1";
    preset.name = "Wide + PiP";
    preset.sceneSlots = {{"n1", "c1"}, {"n2", std::nullopt}};
    preset.layoutMode = CameraPresetLayoutMode::tripleVertical;
    preset.programSource = CameraPresetSlot{"n1", "c1"};
    // fx starts from the default look with only the filter changed, so the round trip must keep a
    // nested look that differs in one field.
    preset.fx = ProgramFx{}.copyWith({.filter = ProgramFilter::noir});
    preset.layoutSlots = std::vector<std::optional<ProgramLayoutSlot>>{
        std::nullopt, ProgramLayoutSlot{"", "", "a.png"}};
    preset.cameraOff = true;

    const Json written = preset.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "slots", "layoutMode", "fx", "layoutSlots",
                        "programSource", "cameraOff"}));
    // A null layout slot keeps its place in the list, and a slot's empty node and camera ids are
    // written as empty strings rather than null.
    EXPECT_EQ(written["layoutSlots"].dump(), R"([null,{"nodeId":"","cameraId":"","imagePath":"a.png"}])");

    // Reading the parsed dump instead of the in-memory Json checks that the text form itself reads
    // back.
    const auto back = CameraPreset::fromJson(Json::parse(written.dump()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toJson().dump(), written.dump());
    EXPECT_EQ(back->fx, preset.fx);
    EXPECT_EQ(back->layoutSlots, preset.layoutSlots);
}

TEST(CameraPresetTest, ReadsOlderSlotKeysAndLenientNestedValues)
{
    struct Case {
        const char* json;
        const char* written;
    };
    // In order, the cases show the following. A lone older key still yields two slots. A non-array
    // slots value falls back to the older keys, which keep their spaces and empty strings. An
    // array's non-object elements are dropped, its ids are trimmed, blank ids become null, an
    // unknown or wrongly cased layoutMode falls back, and older keys are ignored. A non-object
    // layout slot becomes null. An empty slots array stays empty and wrongly typed fx,
    // layoutSlots, programSource and cameraOff are dropped. A false cameraOff is not written.
    const Case cases[] = {
        {R"({"slot1CameraId":"c1"})",
         R"({"id":"","name":"","slots":[{"nodeId":null,"cameraId":null},{"nodeId":null,"cameraId":"c1"}],)"
         R"("layoutMode":"sideBySide"})"},
        {R"({"slots":"old","slot0NodeId":" n0 ","slot0CameraId":"","slot1NodeId":null})",
         R"({"id":"","name":"","slots":[{"nodeId":" n0 ","cameraId":""},{"nodeId":null,"cameraId":null}],)"
         R"("layoutMode":"sideBySide"})"},
        {R"({"slots":[1,{"nodeId":" n ","cameraId":"  "},null],"layoutMode":"Grid","slot0NodeId":5})",
         R"({"id":"","name":"","slots":[{"nodeId":"n","cameraId":null}],"layoutMode":"sideBySide"})"},
        {R"({"layoutSlots":[null,{"imagePath":"p.png"},5],"layoutMode":"mosaic"})",
         R"({"id":"","name":"","slots":[{"nodeId":null,"cameraId":null},{"nodeId":null,"cameraId":null}],)"
         R"("layoutMode":"mosaic","layoutSlots":[null,{"nodeId":"","cameraId":"","imagePath":"p.png"},null]})"},
        {R"({"slots":[],"fx":5,"layoutSlots":{},"programSource":"n1","cameraOff":"true"})",
         R"({"id":"","name":"","slots":[],"layoutMode":"sideBySide"})"},
        {R"({"slots":[],"programSource":{"nodeId":" n1 ","cameraId":""},"cameraOff":false})",
         R"({"id":"","name":"","slots":[],"layoutMode":"sideBySide","programSource":{"nodeId":"n1","cameraId":null}})"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto preset = CameraPreset::fromJson(Json::parse(testCase.json));
        ASSERT_TRUE(preset.has_value());
        EXPECT_EQ(preset->toJson().dump(), testCase.written);
    }
}

// Each entry fails for a single wrongly typed value: a top-level text, a slot id, an older slot
// key, a nested look field, a layout slot id or a programSource id; a non-object root fails too.
TEST(CameraPresetTest, AWrongTypeAnywhereInTheSceneMakesItUnreadable)
{
    const char* unreadable[] = {
        R"({"name":5})",
        R"({"id":false})",
        R"({"slots":[{"nodeId":5}]})",
        R"({"slot0NodeId":3})",
        R"({"fx":{"logoScale":"x"}})",
        R"({"layoutSlots":[{"nodeId":1}]})",
        R"({"programSource":{"cameraId":[]}})",
        R"([])",
    };
    for (const char* json : unreadable) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(CameraPreset::fromJson(Json::parse(json)).has_value());
    }
}

}  // namespace
}  // namespace vlm::app
