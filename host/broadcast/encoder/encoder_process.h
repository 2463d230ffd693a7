#pragma once

#include "child_process.h"
#include "broadcast/publish/publish_target.h"
#include "platform/unique_fd.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace vlm {

// The inputs of one encoder start, taken from the calling session.
struct EncoderSettings {
    QString encoderPath;
    PublishTarget target;
    int audioBitrateKbps = 0;
    bool isStereo = true;
    bool isVideoEnabled = false;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoFps = 0;
    int videoBitrateKbps = 0;
};

// A running encoder and the host's ends of its pipes, all owned by the caller. Destroying it
// closes every descriptor and ends and reaps a process that still runs.
struct EncoderProcess {
    ChildProcess process;
    // Write end of the encoder's standard input, which takes the PCM.
    UniqueFd stdinPipe;
    // Read end of the pipe that carries the encoder's standard output and standard error.
    UniqueFd outputPipe;
    // The loopback listener the encoder pulls pictures from, or none.
    UniqueFd listener;
    // Port of the listener, 0 when this attempt carries no video.
    std::uint16_t loopbackPort = 0;
};

// Starts the encoder for one connection attempt. Empty when the pipes or the process could not
// be created; nothing it opened is left behind then. A listener that cannot be created makes
// the attempt carry sound alone.
std::optional<EncoderProcess> spawnEncoder(const EncoderSettings& settings);

}  // namespace vlm
