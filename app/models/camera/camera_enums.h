/*
 * Declares the camera and program-picture enumerations, and ties each one to its value names
 * through an EnumNames specialisation that a macro generates. valueName indexes the name array by
 * the enumerator's underlying value, enumFromName searches the array for a name, and textForm adds
 * the type name as a prefix. The enumerators carry no explicit values, so each one's index is its
 * position. Each name list must therefore follow the same order as its enum. A value added to an
 * enum without a matching name makes valueName throw for that value.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vlm::app {

// The enumerations of the camera network and the program picture. Each value is stored
// and sent by its value name; EnumNames gives the names in index order.
enum class LocalCameraRole { off, main, node };
enum class LocalCameraSourceKind { externalStream, deviceCamera };
enum class LocalCameraRemoteCommand { selectCamera, setPreview, setLive, setMic, setCameraOff, unpair };
enum class LocalCameraStreamKind { empty, unsupportedProtocol, snapshot, motionJpeg, video, invalid };
enum class CameraPresetLayoutMode {
    sideBySide, pictureInPicture, single, grid, triple, dualPip, mosaic, tripleVertical, splitVertical
};
enum class OverlayCorner { topLeft, topRight, bottomLeft, bottomRight };
enum class ProgramSlate { none, startingSoon, beRightBack, thanks, intermission, technicalDifficulties, custom };
enum class LowerThirdAuto { none, nowPlaying, upNext };
enum class LowerThirdStyle { bar, boxed, minimal, gradient };
enum class ScoreboardStyle { pill, boxScore, broadcast, esports, minimal };
enum class ProgramClockMode { none, clock, countdown };
enum class ProgramFilter { none, mono, sepia, vivid, warm, cool, noir, vintage };
enum class ProgramTransition { cut, fade, wipe, slide };
enum class ProgramAspect { landscape16x9, portrait9x16, square1x1 };
enum class ProgramCaptureTarget { production, appScreen, deviceScreen };
enum class SplitDirection { horizontal, vertical };
enum class SplitRatio { even, primaryLarger, secondaryLarger };
enum class GridArrangement { quad, leftFeature, topFeature, rightFeature, bottomFeature };

// Left undefined, so only the specialisations below exist and using these helpers with any other
// enum fails to compile.
template <typename E>
struct EnumNames;

// #Enum turns the type name into text, and std::to_array sizes the array from the names given, so
// the array holds exactly the names listed.
#define VLM_CAMERA_ENUM_NAMES(Enum, ...)                                                   \
    template <>                                                                            \
    struct EnumNames<Enum> {                                                               \
        static constexpr std::string_view kTypeName = #Enum;                               \
        static constexpr auto kValueNames = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

VLM_CAMERA_ENUM_NAMES(LocalCameraRole, "off", "main", "node")
VLM_CAMERA_ENUM_NAMES(LocalCameraSourceKind, "externalStream", "deviceCamera")
VLM_CAMERA_ENUM_NAMES(LocalCameraRemoteCommand, "selectCamera", "setPreview", "setLive", "setMic", "setCameraOff",
    "unpair")
VLM_CAMERA_ENUM_NAMES(LocalCameraStreamKind, "empty", "unsupportedProtocol", "snapshot", "motionJpeg", "video",
    "invalid")
VLM_CAMERA_ENUM_NAMES(CameraPresetLayoutMode, "sideBySide", "pictureInPicture", "single", "grid", "triple",
    "dualPip", "mosaic", "tripleVertical", "splitVertical")
VLM_CAMERA_ENUM_NAMES(OverlayCorner, "topLeft", "topRight", "bottomLeft", "bottomRight")
VLM_CAMERA_ENUM_NAMES(ProgramSlate, "none", "startingSoon", "beRightBack", "thanks", "intermission",
    "technicalDifficulties", "custom")
VLM_CAMERA_ENUM_NAMES(LowerThirdAuto, "none", "nowPlaying", "upNext")
VLM_CAMERA_ENUM_NAMES(LowerThirdStyle, "bar", "boxed", "minimal", "gradient")
VLM_CAMERA_ENUM_NAMES(ScoreboardStyle, "pill", "boxScore", "broadcast", "esports", "minimal")
VLM_CAMERA_ENUM_NAMES(ProgramClockMode, "none", "clock", "countdown")
VLM_CAMERA_ENUM_NAMES(ProgramFilter, "none", "mono", "sepia", "vivid", "warm", "cool", "noir", "vintage")
VLM_CAMERA_ENUM_NAMES(ProgramTransition, "cut", "fade", "wipe", "slide")
VLM_CAMERA_ENUM_NAMES(ProgramAspect, "landscape16x9", "portrait9x16", "square1x1")
VLM_CAMERA_ENUM_NAMES(ProgramCaptureTarget, "production", "appScreen", "deviceScreen")
VLM_CAMERA_ENUM_NAMES(SplitDirection, "horizontal", "vertical")
VLM_CAMERA_ENUM_NAMES(SplitRatio, "even", "primaryLarger", "secondaryLarger")
VLM_CAMERA_ENUM_NAMES(GridArrangement, "quad", "leftFeature", "topFeature", "rightFeature", "bottomFeature")

#undef VLM_CAMERA_ENUM_NAMES

template <typename E>
constexpr std::string_view valueName(E value)
{
    // at() checks the index: a value cast from an integer past the last name throws
    // std::out_of_range instead of reading outside the array.
    return EnumNames<E>::kValueNames.at(static_cast<std::size_t>(value));
}

// "ProgramSlate.none": the form used when a value is turned into text directly.
template <typename E>
std::string textForm(E value)
{
    // Example: textForm(ProgramSlate::thanks) gives "ProgramSlate.thanks".
    return std::string(EnumNames<E>::kTypeName) + "." + std::string(valueName(value));
}

// The first value, in index order, whose name equals the text exactly (case matters).
template <typename E>
constexpr std::optional<E> enumFromName(std::string_view name)
{
    // A linear search over at most nine names, and the names in each list are distinct. Example:
    // for OverlayCorner, "bottomLeft" gives index 2, which is bottomLeft, while "BottomLeft" gives
    // nullopt.
    const auto& names = EnumNames<E>::kValueNames;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == name)
            return static_cast<E>(index);
    }
    return std::nullopt;
}

}  // namespace vlm::app
