#pragma once

#include "audio/devices/audio_backend_choice.h"

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace vlm {

// Asks the sound server for a default input on a worker thread (it can take seconds when
// the server is slow) and answers on the thread that made the probe.
class CaptureDeviceProbe {
public:
    using Done = std::function<void(bool hasCaptureDevice)>;

    CaptureDeviceProbe() = default;
    // Waits for a running probe; its answer never comes.
    ~CaptureDeviceProbe();

    CaptureDeviceProbe(const CaptureDeviceProbe&) = delete;
    CaptureDeviceProbe& operator=(const CaptureDeviceProbe&) = delete;

    void probe(AudioBackend backend, Done done);

private:
    // What is still posted to it when the probe goes is dropped with it.
    QObject _receiver;
    QThreadPool _workers;
};

}  // namespace vlm
