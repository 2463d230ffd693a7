#pragma once

namespace vlm {

// Puts the calling thread under real-time scheduling at `priority` where the system grants it;
// a refusal (an ordinary user, as a rule) leaves the thread at normal priority.
void raiseToRealTime(int priority);

}  // namespace vlm
