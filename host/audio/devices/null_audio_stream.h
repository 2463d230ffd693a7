#pragma once

#include "audio/devices/audio_stream.h"
#include "audio/devices/null_microphone.h"

#include <ctime>
#include <vector>

namespace vlm {

// A device without sound hardware: blocks of 480 frames every 10 ms, paced by the monotonic
// clock. Render output is appended to VELMORANT_NULL_OUT (raw s16le stereo 48 kHz) when set;
// capture loops the WAV file named by VELMORANT_NULL_MIC, or gives silence. A render stream
// that saves its output never pauses, so the file stays a timeline of the device's clock.
class NullAudioStream final : public AudioStream {
public:
    static constexpr uint32_t kBlockFrames = 480;

    // Reads the hooks from the environment; never fails.
    static StreamOpening open(DeviceDirection direction);

    explicit NullAudioStream(DeviceDirection direction);
    ~NullAudioStream() override;
    NullAudioStream(const NullAudioStream&) = delete;
    NullAudioStream& operator=(const NullAudioStream&) = delete;

    StreamStatus exchange(const DeviceCallback& callback, std::chrono::milliseconds timeout) override;
    StreamStatus pause(DeviceWake& wake, std::uint64_t seen, const std::atomic<bool>& running) override;
    std::string failure() const override;

private:
    void _openOutputFile(const char* path);
    void _appendToOutputFile();

    const DeviceDirection _direction;
    std::vector<int16_t> _block;
    NullMicrophone _microphone;
    int _outputFile = -1;
    timespec _deadline{};
};

}  // namespace vlm
