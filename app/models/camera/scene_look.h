#pragma once

#include "models/camera/program_fx.h"

namespace vlm::app {

// The look a scene stores: never a fade to black, a running countdown or the standby card.
ProgramFx sceneFxSnapshot(const ProgramFx& fx);

// Something of the look is visible on program (graphics, overlays, a program picture);
// filter, transition, layout and aspect settings alone do not count.
bool sceneFxHasContent(const ProgramFx& fx);

// The scene's look with what belongs to the moment kept from the live one: fade to black,
// countdowns, standby, a countdown clock, video out, capture target, and the aspect while
// it is locked.
ProgramFx sceneFxRestore(const ProgramFx& live, const ProgramFx& scene, bool aspectLocked);

}  // namespace vlm::app
