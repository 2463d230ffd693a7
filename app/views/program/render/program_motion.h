#pragma once

#include "views/program/program_snapshot.h"

#include <cstdint>

namespace vlm::app {

// Whether the program drawn from this snapshot may look different a moment after timeMs with
// the snapshot unchanged: a switch or a fade still playing, emoji in flight, a graphic that
// follows the clock (ticker, clock, standby countdown, film grain, the social disc), or a
// camera surface without a picture, whose signal card may pulse. A picture that does not move
// is drawn again only when a new snapshot comes.
bool programMovesAt(const ProgramSnapshot& snapshot, std::int64_t timeMs);

}  // namespace vlm::app
