/*
 * Tests JSON reading, copying and equality for two program graphics, the lower-third caption and
 * the image overlay. For both types, fromJson fills missing or null keys with defaults and clamps
 * numbers into range. It returns no value when a present key has the wrong JSON type, and toJson
 * writes every key in a fixed order. Lower thirds also have copyWith, whose changes are each
 * checked against equality, hashing and a JSON round trip.
 */
#include "models/camera/program_image_overlay.h"
#include "models/camera/program_lower_third.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

TEST(ProgramLowerThirdTest, AnEmptyObjectReadsAsTheDefaultsWrittenInKeyOrder)
{
    // An empty object must read successfully. The dump fixes both the defaults and the key order
    // that toJson writes.
    const auto lowerThird = ProgramLowerThird::fromJson(Json::object());
    ASSERT_TRUE(lowerThird.has_value());
    EXPECT_EQ(lowerThird->toJson().dump(),
        R"({"id":"","title":"","subtitle":"","auto":"none","shown":true,"offsetX":-1.0,"offsetY":1.0,)"
        R"("style":"bar","scale":1.0,"accentColor":0})");
}

TEST(ProgramLowerThirdTest, ReadsClampedLenientAndFailsOnWrongTypes)
{
    struct Case {
        const char* json;
        bool readable;
        double offsetX;
        double offsetY;
        double scale;
        LowerThirdAuto autoText;
        LowerThirdStyle style;
        std::int64_t accentColor;
    };
    // Case one clamps offsets into -1 to 1 and scale up to 0.5, and drops the fraction of
    // accentColor. Case two shows that enum names must match exactly: "NowPlaying" and "Boxed"
    // fall back to none and bar, and scale 9 clamps down to 2.5. In case three the enum fields
    // tolerate a number or null instead of failing. The remaining cases fail because a bool,
    // string, integer or number field holds the wrong JSON type.
    const Case cases[] = {
        {R"({"offsetX":-3,"offsetY":2.5,"scale":0.1,"auto":"upNext","style":"gradient","accentColor":4285290727.6})",
         true, -1.0, 1.0, 0.5, LowerThirdAuto::upNext, LowerThirdStyle::gradient, 4285290727LL},
        {R"({"offsetX":0.25,"offsetY":-0.5,"scale":9,"auto":"NowPlaying","style":"Boxed"})", true, 0.25, -0.5, 2.5,
         LowerThirdAuto::none, LowerThirdStyle::bar, 0},
        {R"({"auto":1,"style":null,"scale":null})", true, -1.0, 1.0, 1.0, LowerThirdAuto::none, LowerThirdStyle::bar, 0},
        {R"({"shown":"no"})", false, 0, 0, 0, LowerThirdAuto::none, LowerThirdStyle::bar, 0},
        {R"({"title":[]})", false, 0, 0, 0, LowerThirdAuto::none, LowerThirdStyle::bar, 0},
        {R"({"accentColor":"#fff"})", false, 0, 0, 0, LowerThirdAuto::none, LowerThirdStyle::bar, 0},
        {R"({"offsetX":"left"})", false, 0, 0, 0, LowerThirdAuto::none, LowerThirdStyle::bar, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto lowerThird = ProgramLowerThird::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(lowerThird.has_value(), testCase.readable);
        // Unreadable cases carry zero placeholders that are never compared.
        if (!lowerThird)
            continue;
        EXPECT_EQ(lowerThird->offsetX, testCase.offsetX);
        EXPECT_EQ(lowerThird->offsetY, testCase.offsetY);
        EXPECT_EQ(lowerThird->scale, testCase.scale);
        EXPECT_EQ(lowerThird->autoText, testCase.autoText);
        EXPECT_EQ(lowerThird->style, testCase.style);
        EXPECT_EQ(lowerThird->accentColor, testCase.accentColor);
    }
}

TEST(ProgramLowerThirdTest, CopyKeepsTheIdAndEqualityCoversEveryField)
{
    ProgramLowerThird original;
    original.id = "lt-1";
    original.title = "Host";
    // Empty changes must leave every field, including the id, as it was.
    EXPECT_EQ(original.copyWith({}), original);
    EXPECT_EQ(std::hash<ProgramLowerThird>{}(original.copyWith({})), std::hash<ProgramLowerThird>{}(original));

    // Each entry changes exactly one field, so every field must take part in both operator== and
    // the hash. The new values stay inside the clamp ranges so that the round trip can return them
    // unchanged.
    const ProgramLowerThirdChanges changes[] = {
        {.title = "Guest"}, {.subtitle = "Sub"}, {.autoText = LowerThirdAuto::upNext}, {.shown = false},
        {.offsetX = 0.5}, {.offsetY = 0.5}, {.style = LowerThirdStyle::minimal}, {.scale = 2.0},
        {.accentColor = 0xFF6C5CE7},
    };
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        SCOPED_TRACE(index);
        const ProgramLowerThird changed = original.copyWith(changes[index]);
        EXPECT_EQ(changed.id, "lt-1");
        EXPECT_NE(changed, original);
        EXPECT_NE(std::hash<ProgramLowerThird>{}(changed), std::hash<ProgramLowerThird>{}(original));
        // Going through dump and parse proves that toJson writes every field that fromJson reads
        // back.
        const auto back = ProgramLowerThird::fromJson(Json::parse(changed.toJson().dump()));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, changed);
    }
}

TEST(ProgramImageOverlayTest, ReadsDefaultsAndClampsIntoTheFrame)
{
    const auto defaults = ProgramImageOverlay::fromJson(Json::object());
    ASSERT_TRUE(defaults.has_value());
    // Overlay defaults differ from lower-third defaults: centred at 0,0 with scale 0.3.
    EXPECT_EQ(defaults->toJson().dump(), R"({"id":"","path":"","offsetX":0.0,"offsetY":0.0,"scale":0.3,"shown":true})");

    struct Case {
        const char* json;
        bool readable;
        double offsetX;
        double offsetY;
        double scale;
    };
    // Scale clamps into 0.1 to 0.95 and offsets into -1 to 1. shown tolerates null but not the
    // number 1, and a numeric string is not accepted as a scale.
    const Case cases[] = {
        {R"({"scale":1,"offsetX":-1.5,"offsetY":4})", true, -1.0, 1.0, 0.95},
        {R"({"scale":0,"offsetX":0.4,"offsetY":-0.4})", true, 0.4, -0.4, 0.1},
        {R"({"scale":0.5,"shown":null})", true, 0.0, 0.0, 0.5},
        {R"({"scale":"0.5"})", false, 0, 0, 0},
        {R"({"path":false})", false, 0, 0, 0},
        {R"({"shown":1})", false, 0, 0, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const auto overlay = ProgramImageOverlay::fromJson(Json::parse(testCase.json));
        ASSERT_EQ(overlay.has_value(), testCase.readable);
        if (!overlay)
            continue;
        EXPECT_EQ(overlay->offsetX, testCase.offsetX);
        EXPECT_EQ(overlay->offsetY, testCase.offsetY);
        EXPECT_EQ(overlay->scale, testCase.scale);
    }
}

TEST(ProgramImageOverlayTest, EqualValuesHashAlikeAndAnyFieldMakesADifference)
{
    const ProgramImageOverlay overlay{"o", "/p.png", 0.1, 0.2, 0.3, true};
    // Each variant differs from the overlay in exactly one field, in declaration order.
    const ProgramImageOverlay variants[] = {
        {"x", "/p.png", 0.1, 0.2, 0.3, true},
        {"o", "/q.png", 0.1, 0.2, 0.3, true},
        {"o", "/p.png", 0.2, 0.2, 0.3, true},
        {"o", "/p.png", 0.1, 0.3, 0.3, true},
        {"o", "/p.png", 0.1, 0.2, 0.4, true},
        {"o", "/p.png", 0.1, 0.2, 0.3, false},
    };
    EXPECT_EQ(overlay, (ProgramImageOverlay{"o", "/p.png", 0.1, 0.2, 0.3, true}));
    for (const auto& variant : variants) {
        EXPECT_NE(variant, overlay);
        EXPECT_NE(std::hash<ProgramImageOverlay>{}(variant), std::hash<ProgramImageOverlay>{}(overlay));
    }
}

}  // namespace
}  // namespace vlm::app
