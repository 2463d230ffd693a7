/*
 * Decides whether a program built from an unchanged snapshot still needs repainting as time
 * passes. It checks, in order, a switch that is playing, a fade that has not settled, emoji in
 * flight, graphics driven by the clock, and finally any camera area that lacks a still, decoded
 * picture. That last check looks frames up in the snapshot's sources map, keyed by sourceKeyFor.
 */
#include "views/program/render/program_motion.h"

#include "views/program/graphics/emoji_burst_overlay.h"
#include "views/program/render/fade_to_black.h"
#include "views/program/render/program_switcher.h"

#include <optional>

namespace vlm::app {

namespace {

bool graphicsFollowTheClock(const ProgramFx& fx)
{
    // A ticker counts only when it is enabled and its text holds more than whitespace, because an
    // enabled ticker with text such as "   " draws nothing that moves.
    const bool ticker = fx.tickerEnabled && !QString::fromStdString(fx.tickerText).trimmed().isEmpty();
    return ticker || fx.clockMode != ProgramClockMode::none || fx.standbyEnabled || fx.grainEnabled || fx.tiktokEnabled;
}

bool isStillPicture(const ProgramSnapshot& snapshot, const std::optional<LocalCameraSource>& camera, bool isLocal)
{
    // With no camera assigned, no source frame is drawn, so the area counts as still.
    if (!camera)
        return true;
    // A missing key counts as moving, since the surface then shows a card that may pulse. That
    // includes the empty key that sourceKeyFor returns for unusable streams.
    const auto frame = snapshot.sources.constFind(sourceKeyFor(*camera, isLocal));
    return frame != snapshot.sources.constEnd() && frame->status == SourceFrame::Status::picture &&
           !frame->picture.isNull();
}

bool camerasAreStill(const ProgramSnapshot& snapshot)
{
    const LocalCameraVmState& state = snapshot.state;
    if (!isStillPicture(snapshot, state.programCamera(), snapshot.programIsLocal))
        return false;
    for (int index = 0; index < state.programLayoutExtraSlots(); ++index) {
        const std::optional<ProgramLayoutSlot> slot = state.programLayoutSlot(index);
        // An empty slot is treated as remote; the slot's camera lookup alone then decides the
        // result.
        const bool isLocal = slot && state.isLocalMainNodeId(slot->nodeId);
        if (!isStillPicture(snapshot, state.layoutSlotCamera(index), isLocal))
            return false;
    }
    return true;
}

}  // namespace

bool programMovesAt(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    if (SwitchProgress::at(snapshot, timeMs))
        return true;
    // A fade that has settled gives the same opacity now and one full fade duration later. Any
    // difference means a fade is still under way at timeMs.
    if (FadeToBlack::opacityAt(snapshot, timeMs) != FadeToBlack::opacityAt(snapshot, timeMs + FadeToBlack::kDurationMs))
        return true;
    if (!EmojiBurstOverlay::runningAt(snapshot.animation, timeMs).empty())
        return true;
    return graphicsFollowTheClock(snapshot.state.programFx) || !camerasAreStill(snapshot);
}

}  // namespace vlm::app
