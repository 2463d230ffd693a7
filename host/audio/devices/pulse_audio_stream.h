#pragma once

#include "audio/devices/audio_stream.h"
#include "audio/devices/pulse_connection.h"

#include <atomic>
#include <vector>

struct pa_stream;

namespace vlm {

// A PulseAudio playback (s16le stereo 48 kHz) or record (s16le mono 48 kHz) stream on the
// server's default sink or source.
class PulseAudioStream final : public AudioStream {
public:
    static StreamOpening open(DeviceDirection direction, const std::atomic<bool>& keepGoing);

    // Not connected yet: use open().
    explicit PulseAudioStream(DeviceDirection direction);
    ~PulseAudioStream() override;

    StreamStatus exchange(const DeviceCallback& callback, std::chrono::milliseconds timeout) override;
    StreamStatus pause(DeviceWake& wake, std::uint64_t seen, const std::atomic<bool>& running) override;
    std::string failure() const override;

private:
    std::string _openStream(const std::atomic<bool>& keepGoing);
    bool _isAlive() const;
    bool _prefillSilence();
    bool _setCorked(bool corked);
    StreamStatus _render(const DeviceCallback& callback, std::chrono::steady_clock::time_point deadline);
    StreamStatus _capture(const DeviceCallback& callback, std::chrono::steady_clock::time_point deadline);
    void _deliverCaptured(const DeviceCallback& callback, const int16_t* samples, size_t count);

    const DeviceDirection _direction;
    PulseConnection _connection;
    pa_stream* _stream = nullptr;
    // Captured samples are handed over from here: holes arrive as zeros, and the callback never
    // sees the server's memory. Sized once, at open.
    std::vector<int16_t> _scratch;
    const char* _failure = "";
};

}  // namespace vlm
