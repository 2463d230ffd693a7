/*
 * Tests how CameraPresetSlot reads and writes JSON, and when a LocalCameraQuickPreset counts as
 * configured. Both tests are tables. The slot cases parse a JSON text, check whether fromJson
 * accepted it and compare the ids it read. Accepted slots are written back and compared with the
 * expected text. The preset cases build presets directly from an index and two optional ids.
 */
#include "models/camera/camera_preset_slot.h"
#include "models/camera/local_camera_quick_preset.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(CameraPresetSlotTest, TrimsIdsAndReadsBlankOnesAsAbsent)
{
    struct Case {
        const char* json;
        bool readable;
        std::optional<std::string> nodeId;
        std::optional<std::string> cameraId;
        const char* written;
    };
    // Missing or whitespace-only ids read as absent and are written as null, and padded ids are
    // trimmed. A number, an array or a non-object document makes fromJson return nothing. The
    // written text keeps the nodeId-then-cameraId order that ordered_json preserves.
    const Case cases[] = {
        {R"({})", true, std::nullopt, std::nullopt, R"({"nodeId":null,"cameraId":null})"},
        {R"({"nodeId":" n1 ","cameraId":"c1"})", true, "n1", "c1", R"({"nodeId":"n1","cameraId":"c1"})"},
        {R"({"nodeId":"   ","cameraId":null})", true, std::nullopt, std::nullopt, R"({"nodeId":null,"cameraId":null})"},
        {R"({"nodeId":1})", false, std::nullopt, std::nullopt, ""},
        {R"({"cameraId":[]})", false, std::nullopt, std::nullopt, ""},
        {R"(null)", false, std::nullopt, std::nullopt, ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto slot = CameraPresetSlot::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(slot.has_value(), testCase.readable);
        // Unreadable cases stop here, so their empty written text is never compared.
        if (!slot)
            continue;
        EXPECT_EQ(slot->nodeId, testCase.nodeId);
        EXPECT_EQ(slot->cameraId, testCase.cameraId);
        EXPECT_EQ(slot->toJson().dump(), testCase.written);
    }
}

TEST(LocalCameraQuickPresetTest, IsConfiguredOnlyWithANumberAndTwoNonBlankIds)
{
    struct Case {
        int index;
        std::optional<std::string> nodeId;
        std::optional<std::string> cameraId;
        bool isConfigured;
    };
    // The index must be at least 0. The ids must be present and not all whitespace, so " n "
    // counts but " " and a tab do not.
    const Case cases[] = {
        {0, "n", "c", true},
        {5, " n ", " c ", true},
        {-1, "n", "c", false},
        {0, std::nullopt, "c", false},
        {0, "n", std::nullopt, false},
        {0, " ", "c", false},
        {0, "n", "\t", false},
    };
    for (const Case& testCase : cases) {
        const LocalCameraQuickPreset slot{testCase.index, testCase.nodeId, testCase.cameraId};
        // Absent ids print as "-" in the failure message.
        EXPECT_EQ(slot.isConfigured(), testCase.isConfigured) << testCase.index << " " << testCase.nodeId.value_or("-")
                                                              << " " << testCase.cameraId.value_or("-");
    }
}

}  // namespace
}  // namespace vlm::app
