/*
 * Checks that every camera enum's name table matches its enumerators in index order, and that
 * names are read back only on an exact match. expectNamesRoundTrip checks the table size against
 * the list, then casts each position to the enum. For each value it checks valueName, enumFromName
 * and textForm, which is the type name, a dot and the value name. The order of each list is
 * therefore part of the test: position n must be the enumerator whose value is n.
 */
#include "models/camera/camera_enums.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

template <typename E>
void expectNamesRoundTrip(std::initializer_list<std::string_view> names)
{
    // ASSERT stops before the loop if the sizes differ, so a missing or extra name is reported
    // once and not as a run of shifted mismatches.
    ASSERT_EQ(EnumNames<E>::kValueNames.size(), names.size());
    int index = 0;
    for (const std::string_view name : names) {
        // Relies on the enumerators being numbered 0, 1, 2 and so on with no gaps.
        const E value = static_cast<E>(index++);
        EXPECT_EQ(valueName(value), name);
        EXPECT_EQ(enumFromName<E>(name), value) << name;
        EXPECT_EQ(textForm(value), std::string(EnumNames<E>::kTypeName) + "." + std::string(name));
    }
}

TEST(CameraEnumsTest, EveryValueIsWrittenAndReadByItsNameInIndexOrder)
{
    expectNamesRoundTrip<LocalCameraRole>({"off", "main", "node"});
    expectNamesRoundTrip<LocalCameraSourceKind>({"externalStream", "deviceCamera"});
    expectNamesRoundTrip<LocalCameraRemoteCommand>(
        {"selectCamera", "setPreview", "setLive", "setMic", "setCameraOff", "unpair"});
    expectNamesRoundTrip<LocalCameraStreamKind>(
        {"empty", "unsupportedProtocol", "snapshot", "motionJpeg", "video", "invalid"});
    expectNamesRoundTrip<CameraPresetLayoutMode>({"sideBySide", "pictureInPicture", "single", "grid", "triple",
        "dualPip", "mosaic", "tripleVertical", "splitVertical"});
    expectNamesRoundTrip<OverlayCorner>({"topLeft", "topRight", "bottomLeft", "bottomRight"});
    expectNamesRoundTrip<ProgramSlate>(
        {"none", "startingSoon", "beRightBack", "thanks", "intermission", "technicalDifficulties", "custom"});
    expectNamesRoundTrip<LowerThirdAuto>({"none", "nowPlaying", "upNext"});
    expectNamesRoundTrip<LowerThirdStyle>({"bar", "boxed", "minimal", "gradient"});
    expectNamesRoundTrip<ScoreboardStyle>({"pill", "boxScore", "broadcast", "esports", "minimal"});
    expectNamesRoundTrip<ProgramClockMode>({"none", "clock", "countdown"});
    expectNamesRoundTrip<ProgramFilter>({"none", "mono", "sepia", "vivid", "warm", "cool", "noir", "vintage"});
    expectNamesRoundTrip<ProgramTransition>({"cut", "fade", "wipe", "slide"});
    expectNamesRoundTrip<ProgramAspect>({"landscape16x9", "portrait9x16", "square1x1"});
    expectNamesRoundTrip<ProgramCaptureTarget>({"production", "appScreen", "deviceScreen"});
    expectNamesRoundTrip<SplitDirection>({"horizontal", "vertical"});
    expectNamesRoundTrip<SplitRatio>({"even", "primaryLarger", "secondaryLarger"});
    expectNamesRoundTrip<GridArrangement>({"quad", "leftFeature", "topFeature", "rightFeature", "bottomFeature"});
}

TEST(CameraEnumsTest, NamesMatchOnlyExactly)
{
    EXPECT_EQ(textForm(ProgramSlate::none), "ProgramSlate.none");
    // Case, a trailing space, the empty string and the qualified textForm are all refused, so
    // textForm output does not read back through enumFromName.
    for (const std::string_view name : {"Fade", "fade ", "FADE", "", "ProgramTransition.fade"})
        EXPECT_FALSE(enumFromName<ProgramTransition>(name).has_value()) << name;
    EXPECT_FALSE(enumFromName<LocalCameraRole>("Main").has_value());
}

}  // namespace
}  // namespace vlm::app
