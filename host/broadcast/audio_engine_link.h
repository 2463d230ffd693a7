#pragma once

#include "broadcast_engine_link.h"

namespace vlm {

class AudioEngine;

// Broadcasting's view of the studio's audio engine, which must outlive every user of the link.
BroadcastEngineLink broadcastEngineLink(AudioEngine& engine);

}  // namespace vlm
