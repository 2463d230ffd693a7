/*
 * Checks ProgramLayoutSlot, a node id, camera id and image path triple, through its JSON reading
 * and writing, its camera and image tests, its equality and hashing, and reading a saved list of
 * cells from text. The cases show that reading keeps strings exactly as written and treats a
 * missing or null key as empty. isImage trims the path before judging it, while isCamera does not
 * trim the ids.
 */
#include "models/camera/program_layout_slot.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(ProgramLayoutSlotTest, ReadsUntrimmedStringsAndFailsOnOtherTypes)
{
    struct Case {
        const char* json;
        bool readable;
        ProgramLayoutSlot slot;
    };
    // Any key with a non-string, non-null value makes the whole slot unreadable, and so does a
    // top-level value that is not an object.
    const Case cases[] = {
        {R"({})", true, {"", "", ""}},
        {R"({"nodeId":" n ","cameraId":"c","imagePath":null})", true, {" n ", "c", ""}},
        {R"({"imagePath":"/a b.png"})", true, {"", "", "/a b.png"}},
        {R"({"nodeId":1})", false, {}},
        {R"({"imagePath":{}})", false, {}},
        {R"([])", false, {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto slot = ProgramLayoutSlot::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(slot.has_value(), testCase.readable);
        if (slot) {
            // Readable cases are compared whole, so stray spaces must survive the read untouched.
            EXPECT_EQ(*slot, testCase.slot);
        }
    }
    // The expected text fixes the key order as nodeId, cameraId, imagePath; ordered_json keeps
    // keys in the order they are inserted.
    EXPECT_EQ(ProgramLayoutSlot({"n", "c", "p"}).toJson().dump(), R"({"nodeId":"n","cameraId":"c","imagePath":"p"})");
}

TEST(ProgramLayoutSlotTest, ShowsACameraOrAPictureByItsIdsAndTrimmedPath)
{
    struct Case {
        ProgramLayoutSlot slot;
        bool isCamera;
        bool isImage;
    };
    // A camera needs both ids non-empty, and a node id of one space still counts. An image needs a
    // path that is non-empty after trimming, so three spaces fail and " /logo.png " passes. A slot
    // can be both at once.
    const Case cases[] = {
        {{"", "", "   "}, false, false},
        {{" ", "c", ""}, true, false},
        {{"n", "", ""}, false, false},
        {{"", "c", " /logo.png "}, false, true},
        {{"n", "c", "/logo.png"}, true, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.slot.toJson().dump());
        EXPECT_EQ(testCase.slot.isCamera(), testCase.isCamera);
        EXPECT_EQ(testCase.slot.isImage(), testCase.isImage);
    }
}

TEST(ProgramLayoutSlotTest, EqualCellsHashAlikeAndEachStringCounts)
{
    const ProgramLayoutSlot cell{"n", "c", "p"};
    EXPECT_EQ(std::hash<ProgramLayoutSlot>{}(cell), std::hash<ProgramLayoutSlot>{}(ProgramLayoutSlot{"n", "c", "p"}));
    // The last variant swaps the node and camera strings, so the hash must depend on which field
    // holds which string and not only on the set of strings.
    for (const ProgramLayoutSlot& other :
        {ProgramLayoutSlot{"x", "c", "p"}, ProgramLayoutSlot{"n", "x", "p"}, ProgramLayoutSlot{"n", "c", "x"},
            ProgramLayoutSlot{"c", "n", "p"}}) {
        EXPECT_NE(other, cell);
        EXPECT_NE(std::hash<ProgramLayoutSlot>{}(other), std::hash<ProgramLayoutSlot>{}(cell));
    }
}

TEST(ProgramLayoutSlotTest, SavedCellsKeepWhatWasReadBeforeAFailure)
{
    const ProgramLayoutSlot picture{"", "", "a.png"};
    const ProgramLayoutSlot camera{"n", "c", ""};
    struct Case {
        const char* text;
        ProgramLayoutSlot::Cells cells;
    };
    // Text that is blank, not JSON, or not an array gives no cells. Inside an array, null and
    // entries that read but show neither a camera nor an image give an empty cell. An entry that
    // fails to read, such as imagePath 5, blanks the cells after it, so the camera behind it is
    // lost. Every array case expects three cells, and the fourth entry, d.png, is dropped.
    const Case cases[] = {
        {"", {}},
        {"  ", {}},
        {"not json", {}},
        {R"({"imagePath":"a.png"})", {}},
        {R"([null,{"imagePath":"a.png"},5])", {std::nullopt, picture, std::nullopt}},
        {R"([{"nodeId":"n","cameraId":"c"},{"nodeId":"n"},{"imagePath":" "}])", {camera, std::nullopt, std::nullopt}},
        {R"([{"imagePath":"a.png"},{"imagePath":5},{"nodeId":"n","cameraId":"c"}])", {picture, std::nullopt, std::nullopt}},
        {R"([{"nodeId":"n","cameraId":"c"},{"imagePath":"a.png"},{"imagePath":"a.png"},{"imagePath":"d.png"}])",
         {camera, picture, picture}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(ProgramLayoutSlot::readSavedCells(testCase.text), testCase.cells);
    }
}

}  // namespace
}  // namespace vlm::app
