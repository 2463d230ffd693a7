/*
 * Checks ProgramFx, the program look: its JSON form, equality, hash and copyWith. toJson writes
 * every key in a fixed order. fromJson starts from the defaults, clamps scales and offsets,
 * truncates and saturates numbers, falls back on unknown enum names, and fails the whole look on a
 * wrongly typed value. Lists skip non-object elements, and older single lower-third keys become
 * one lower third only when there is no lowerThirds array. copyWith stores the given values as
 * they are, without clamping.
 */
#include "models/camera/program_fx.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using Json = nlohmann::ordered_json;

// Every key of the default look in written order; reading {} must give the same text, so this pins
// both the defaults and the order.
constexpr const char* kDefaultLook
    = R"({"lowerThirds":[],"logoEnabled":false,"logoCorner":"topRight","logoCustomPath":"","logoOffsetX":1.0,)"
      R"("logoOffsetY":1.0,"logoScale":0.14,"scoreboardOffsetX":0.0,"scoreboardOffsetY":-1.0,"fadeToBlack":false,)"
      R"("slate":"none","slateText":"","pipCorner":"bottomRight","pipScale":0.34,"splitDirection":"horizontal",)"
      R"("splitRatio":"even","gridArrangement":"quad","layoutBorderless":false,"roundedCorners":true,)"
      R"("scoreboardEnabled":false,"scoreboardStyle":"pill","scoreboardScale":1.0,"scoreboardTitle":"",)"
      R"("teamAName":"A","teamBName":"B","teamAScore":0,"teamBScore":0,"teamALogoPath":"","teamBLogoPath":"",)"
      R"("teamAColor":0,"teamBColor":0,"clockMode":"none","countdownEndMs":0,"filter":"none","transition":"fade",)"
      R"("videoOutEnabled":false,"tickerEnabled":false,"tickerText":"","vignetteEnabled":false,)"
      R"("grainEnabled":false,"standbyEnabled":false,"standbyCountdownEndMs":0,"aspect":"landscape16x9",)"
      R"("imageOverlays":[],"programImagePath":"","captureTarget":"production","tiktokEnabled":false,)"
      R"("tiktokHandle":"","tiktokCaption":"","tiktokActionRail":true,"tiktokSoundLabel":""})";

// Reads a look that is expected to parse; on failure it reports the JSON and returns the default
// look so the later checks still run.
ProgramFx readLook(const char* json)
{
    const auto fx = ProgramFx::fromJson(Json::parse(json));
    EXPECT_TRUE(fx.has_value()) << json;
    return fx.value_or(ProgramFx{});
}

TEST(ProgramFxTest, TheDefaultLookAndAnEmptyObjectWriteEveryKeyInOrderByteForByte)
{
    EXPECT_EQ(ProgramFx{}.toJson().dump(), kDefaultLook);
    EXPECT_EQ(readLook("{}").toJson().dump(), kDefaultLook);
    EXPECT_EQ(readLook("{}"), ProgramFx{});
}

// One value per key that differs from the default and stays as written when read.
struct ChangedKey {
    const char* key;
    Json value;
};

// There must be exactly one entry per written key, which the size assertion below enforces, so a
// key added to toJson needs a value here as well.
std::vector<ChangedKey> changedKeys()
{
    return {
        {"lowerThirds", Json::parse(R"([{"id":"a","title":"","subtitle":"","auto":"none","shown":true,)"
                                    R"("offsetX":-1.0,"offsetY":1.0,"style":"bar","scale":1.0,"accentColor":0}])")},
        {"logoEnabled", true}, {"logoCorner", "bottomLeft"}, {"logoCustomPath", "/x/logo.png"},
        {"logoOffsetX", -0.5}, {"logoOffsetY", 0.25}, {"logoScale", 0.5}, {"scoreboardOffsetX", 0.75},
        {"scoreboardOffsetY", 0.5}, {"fadeToBlack", true}, {"slate", "technicalDifficulties"}, {"slateText", "Soon"},
        {"pipCorner", "topLeft"}, {"pipScale", 0.45}, {"splitDirection", "vertical"}, {"splitRatio", "secondaryLarger"},
        {"gridArrangement", "bottomFeature"}, {"layoutBorderless", true}, {"roundedCorners", false},
        {"scoreboardEnabled", true}, {"scoreboardStyle", "esports"}, {"scoreboardScale", 2.0},
        {"scoreboardTitle", "Final"}, {"teamAName", "Home"}, {"teamBName", "Away"}, {"teamAScore", 3},
        {"teamBScore", 4}, {"teamALogoPath", "a.png"}, {"teamBLogoPath", "b.png"}, {"teamAColor", 4285290727LL},
        {"teamBColor", 4294901760LL}, {"clockMode", "countdown"}, {"countdownEndMs", 1765700000000LL},
        {"filter", "vintage"}, {"transition", "slide"}, {"videoOutEnabled", true}, {"tickerEnabled", true},
        {"tickerText", "News"}, {"vignetteEnabled", true}, {"grainEnabled", true}, {"standbyEnabled", true},
        {"standbyCountdownEndMs", 1765700000001LL}, {"aspect", "square1x1"},
        {"imageOverlays", Json::parse(R"([{"id":"o","path":"p.png","offsetX":0.0,"offsetY":0.0,"scale":0.3,)"
                                      R"("shown":true}])")},
        {"programImagePath", "slide.png"}, {"captureTarget", "deviceScreen"}, {"tiktokEnabled", true},
        {"tiktokHandle", "@studio"}, {"tiktokCaption", "Live"}, {"tiktokActionRail", false},
        {"tiktokSoundLabel", "Original sound"},
    };
}

TEST(ProgramFxTest, EveryKeyReadsIntoItsOwnFieldAndChangesEqualityAndHash)
{
    const ProgramFx defaults;
    const std::size_t defaultHash = std::hash<ProgramFx>{}(defaults);
    const auto changes = changedKeys();
    ASSERT_EQ(changes.size(), defaults.toJson().size());
    for (const ChangedKey& change : changes) {
        SCOPED_TRACE(change.key);
        Json stored = Json::object();
        // Only this key is set, so every other field must read as its default; comparing the whole
        // dump catches a value landing in the wrong field.
        stored[change.key] = change.value;
        const auto fx = ProgramFx::fromJson(stored);
        ASSERT_TRUE(fx.has_value());
        Json expected = defaults.toJson();
        ASSERT_TRUE(expected.contains(change.key));
        expected[change.key] = change.value;
        EXPECT_EQ(fx->toJson().dump(), expected.dump());
        EXPECT_NE(*fx, defaults);
        // Each change must also move the hash, which shows that every field feeds it, at least for
        // these values.
        EXPECT_NE(std::hash<ProgramFx>{}(*fx), defaultHash);
    }
}

TEST(ProgramFxTest, ClampsTruncatesAndFallsBackOnReadingOnly)
{
    // logoScale 2 is capped to 0.6 and pipScale 0 raised to 0.2, while scoreboardScale 10 is
    // capped to 2.5. Scores truncate toward zero (3.9 gives 3, -2.5 gives -2). Wrongly cased,
    // unknown or non-string enum names fall back to defaults. Offsets clamp to -1 and 1, the
    // colour's fraction is dropped, and -1e300 saturates to the int64 minimum.
    const ProgramFx fx = readLook(
        R"({"logoScale":2,"pipScale":0,"scoreboardScale":10,"teamAScore":3.9,"teamBScore":-2.5,"transition":"Fade",)"
        R"("filter":"Mono","aspect":5,"logoOffsetX":-7,"scoreboardOffsetY":1e300,"logoCorner":"TopLeft",)"
        R"("pipCorner":"nowhere","teamAColor":4285290727.9,"countdownEndMs":-1e300})");
    EXPECT_EQ(fx.logoScale, 0.6);
    EXPECT_EQ(fx.pipScale, 0.2);
    EXPECT_EQ(fx.scoreboardScale, 2.5);
    EXPECT_EQ(fx.teamAScore, 3);
    EXPECT_EQ(fx.teamBScore, -2);
    EXPECT_EQ(fx.transition, ProgramTransition::fade);
    EXPECT_EQ(fx.filter, ProgramFilter::none);
    EXPECT_EQ(fx.aspect, ProgramAspect::landscape16x9);
    EXPECT_EQ(fx.logoOffsetX, -1.0);
    EXPECT_EQ(fx.scoreboardOffsetY, 1.0);
    EXPECT_EQ(fx.logoCorner, OverlayCorner::topRight);
    EXPECT_EQ(fx.pipCorner, OverlayCorner::bottomRight);
    EXPECT_EQ(fx.teamAColor, 4285290727LL);
    EXPECT_EQ(fx.countdownEndMs, std::numeric_limits<std::int64_t>::min());

    // Writing stores what the field holds, clamped or not.
    const Json written = ProgramFx{}.copyWith({.logoScale = 2.0, .pipScale = 0.0}).toJson();
    EXPECT_EQ(written["logoScale"], 2.0);
    EXPECT_EQ(written["pipScale"], 0.0);
}

TEST(ProgramFxTest, AValueOfTheWrongTypeMakesTheWholeLookUnreadable)
{
    // Wrongly typed scalars, a non-array imageOverlays, wrong types inside list elements or older
    // lower-third keys, and non-object roots all fail; a non-array lowerThirds, by contrast, is
    // ignored, as the older-key cases show.
    const char* unreadable[] = {
        R"({"logoEnabled":"yes"})",
        R"({"teamAScore":"3"})",
        R"({"slateText":1})",
        R"({"logoScale":true})",
        R"({"imageOverlays":{}})",
        R"({"imageOverlays":"none"})",
        R"({"imageOverlays":[{"scale":"big"}]})",
        R"({"lowerThirds":[{"title":5}]})",
        R"({"lowerThirdTitle":5})",
        R"({"lowerThirdNowPlaying":"true"})",
        R"([])",
        R"("look")",
    };
    for (const char* json : unreadable) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(ProgramFx::fromJson(Json::parse(json)).has_value());
    }
}

TEST(ProgramFxTest, ListsSkipElementsThatAreNotObjects)
{
    // Non-object elements are dropped and the rest keep their order, and an overlay scale of 1
    // reads as 0.95. lowerThirdTitle is ignored because a lowerThirds array is present, and a null
    // imageOverlays reads as empty.
    const ProgramFx fx = readLook(
        R"({"lowerThirds":[1,"x",null,{"id":"a"},{"id":"b"}],"imageOverlays":[null,{"id":"o","scale":1},[]],)"
        R"("lowerThirdTitle":"ignored"})");
    ASSERT_EQ(fx.lowerThirds.size(), 2u);
    EXPECT_EQ(fx.lowerThirds[0].id, "a");
    EXPECT_EQ(fx.lowerThirds[1].id, "b");
    ASSERT_EQ(fx.imageOverlays.size(), 1u);
    EXPECT_EQ(fx.imageOverlays[0].id, "o");
    EXPECT_EQ(fx.imageOverlays[0].scale, 0.95);
    EXPECT_TRUE(readLook(R"({"imageOverlays":null})").imageOverlays.empty());
}

TEST(ProgramFxTest, OlderSingleCaptionKeysBecomeOneLowerThirdWrittenInTheNewForm)
{
    struct Case {
        const char* json;
        const char* lowerThirds;
    };
    // A lower third with id lt-legacy is made when the older keys enable it or give an auto mode,
    // with shown following lowerThirdEnabled and the title left untrimmed. A known lowerThirdAuto
    // wins over lowerThirdNowPlaying, while an unknown one yields nowPlaying. A blank disabled
    // title, a subtitle alone, or a lowerThirds array (even an empty one) give none.
    const Case cases[] = {
        {R"({"lowerThirdTitle":"  ","lowerThirdEnabled":false})", "[]"},
        {R"({"lowerThirdTitle":"  ","lowerThirdEnabled":false,"lowerThirdNowPlaying":true})",
         R"([{"id":"lt-legacy","title":"  ","subtitle":"","auto":"nowPlaying","shown":false,"offsetX":-1.0,)"
         R"("offsetY":1.0,"style":"bar","scale":1.0,"accentColor":0}])"},
        {R"({"lowerThirdTitle":" Host ","lowerThirdSubtitle":"Sub","lowerThirdEnabled":true})",
         R"([{"id":"lt-legacy","title":" Host ","subtitle":"Sub","auto":"none","shown":true,"offsetX":-1.0,)"
         R"("offsetY":1.0,"style":"bar","scale":1.0,"accentColor":0}])"},
        {R"({"lowerThirdAuto":"upNext","lowerThirdNowPlaying":true})",
         R"([{"id":"lt-legacy","title":"","subtitle":"","auto":"upNext","shown":false,"offsetX":-1.0,)"
         R"("offsetY":1.0,"style":"bar","scale":1.0,"accentColor":0}])"},
        {R"({"lowerThirdAuto":"UpNext","lowerThirdNowPlaying":true,"lowerThirds":7})",
         R"([{"id":"lt-legacy","title":"","subtitle":"","auto":"nowPlaying","shown":false,"offsetX":-1.0,)"
         R"("offsetY":1.0,"style":"bar","scale":1.0,"accentColor":0}])"},
        {R"({"lowerThirdAuto":"none","lowerThirdEnabled":false,"lowerThirdSubtitle":"only"})", "[]"},
        {R"({"lowerThirds":[],"lowerThirdTitle":"Host","lowerThirdEnabled":true})", "[]"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        const Json written = readLook(testCase.json).toJson();
        EXPECT_EQ(written["lowerThirds"].dump(), testCase.lowerThirds);
        // The older keys are never written back, so after one read and write only the list form
        // remains.
        for (const char* legacyKey : {"lowerThirdTitle", "lowerThirdSubtitle", "lowerThirdEnabled", "lowerThirdAuto",
                 "lowerThirdNowPlaying"})
            EXPECT_FALSE(written.contains(legacyKey)) << legacyKey;
    }
}

TEST(ProgramFxTest, EqualityIsByValueWithListsInOrderAndNumericDoubles)
{
    ProgramLowerThird first;
    first.id = "a";
    ProgramLowerThird second;
    second.id = "b";
    // Lists compare in order, so swapping the two lower thirds changes both equality and the hash.
    const ProgramFx ab = ProgramFx{}.copyWith({.lowerThirds = std::vector{first, second}});
    const ProgramFx abAgain = ProgramFx{}.copyWith({.lowerThirds = std::vector{first, second}});
    const ProgramFx ba = ProgramFx{}.copyWith({.lowerThirds = std::vector{second, first}});
    EXPECT_EQ(ab, abAgain);
    EXPECT_EQ(std::hash<ProgramFx>{}(ab), std::hash<ProgramFx>{}(abAgain));
    EXPECT_NE(ab, ba);
    EXPECT_NE(std::hash<ProgramFx>{}(ab), std::hash<ProgramFx>{}(ba));

    // -0.0 equals 0.0 as a number and must hash like the default, so hashing cannot rely on the
    // raw bits of the double.
    const ProgramFx negativeZero = ProgramFx{}.copyWith({.scoreboardOffsetX = -0.0});
    EXPECT_EQ(negativeZero, ProgramFx{});
    EXPECT_EQ(std::hash<ProgramFx>{}(negativeZero), std::hash<ProgramFx>{}(ProgramFx{}));

    // A NaN field makes a look unequal even to itself, following double comparison.
    const ProgramFx notANumber = ProgramFx{}.copyWith({.pipScale = std::nan("")});
    EXPECT_NE(notANumber, notANumber);
}

TEST(ProgramFxTest, CopyReplacesWhatIsGivenAndKeepsTheRest)
{
    // A given empty string replaces the text instead of meaning "unset", and values given to
    // copyWith are not clamped: 9.0 stays even though reading caps at 2.5.
    const ProgramFx look = ProgramFx{}.copyWith({.slateText = "Back soon", .teamAScore = 2});
    EXPECT_EQ(look.copyWith({}), look);

    const ProgramFx emptied = look.copyWith({.slateText = ""});
    EXPECT_EQ(emptied.slateText, "");
    EXPECT_EQ(emptied.teamAScore, 2);

    const ProgramFx unclamped = look.copyWith({.slate = ProgramSlate::custom, .scoreboardScale = 9.0});
    EXPECT_EQ(unclamped.scoreboardScale, 9.0);
    EXPECT_EQ(unclamped.slate, ProgramSlate::custom);
    EXPECT_EQ(unclamped.slateText, "Back soon");
}

}  // namespace
}  // namespace vlm::app
