/*
 * Runs the name lookup on the pool and posts the answer as a queued call on _receiver, so done
 * runs on the receiver's thread. An empty name counts as no device.
 */
#include "capture_device_probe.h"

#include "audio/devices/default_input_device_name.h"

namespace vlm {

CaptureDeviceProbe::~CaptureDeviceProbe()
{
    _workers.waitForDone();
}

void CaptureDeviceProbe::probe(AudioBackend backend, Done done)
{
    const AudioBackendChoice choice = backend == AudioBackend::null ? AudioBackendChoice::null : AudioBackendChoice::pulse;
    _workers.start([this, choice, done = std::move(done)] {
        const bool found = !defaultInputDeviceName(choice).empty();
        QMetaObject::invokeMethod(&_receiver, [done, found] { done(found); }, Qt::QueuedConnection);
    });
}

}  // namespace vlm
