/*
 * Builds a BroadcastEngineLink whose functions each forward to the matching AudioEngine call.
 * Every lambda captures the engine by reference, so the link is usable only while that engine
 * lives.
 */
#include "audio_engine_link.h"

#include "audio/engine/audio_engine.h"

namespace vlm {

BroadcastEngineLink broadcastEngineLink(AudioEngine& engine)
{
    BroadcastEngineLink link;
    link.addPcmTap = [&engine](BroadcastPcmTap tap) { return engine.addPcmTap(std::move(tap)); };
    link.removePcmTap = [&engine](int tapId) { engine.removePcmTap(tapId); };
    link.micEnable = [&engine](bool enabled) { return engine.micEnable(enabled); };
    // The link carries the source as an int (0 mixed, 1 microphone, 2 playlist), and the engine
    // takes it as unsigned, hence the cast.
    link.setProgramSource = [&engine](int source) { engine.setProgramSource(static_cast<unsigned int>(source)); };
    link.setMicMuted = [&engine](bool muted) { engine.setMicMuted(muted); };
    link.setMicGain = [&engine](double gain) { engine.setMicGain(gain); };
    link.setPlaylistVolume = [&engine](double volume) { engine.setPlaylistVolume(volume); };
    link.setMicBoost = [&engine](double boost) { engine.setMicBoost(boost); };
    link.setSidechain = [&engine](bool enabled, double amount) { engine.setSidechain(enabled, amount); };
    return link;
}

}  // namespace vlm
