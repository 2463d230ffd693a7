/*
 * Decodes a file into a shared clip by routing the decoder's output through ClipConversionSink,
 * which converts each delivered block to the clip's 16-bit stereo format and appends it to the
 * clip's own sample vector. The converter exists only once begin has run, so take and finish fail
 * when the decoder never began. An allocation failure anywhere in the load gives an empty pointer,
 * like any other failure.
 */
#include "audio/decoding/pcm_clip_loader.h"

#include "audio/decoding/audio_file_reader.h"
#include "audio/decoding/engine_format_converter.h"
#include "audio/sample_rate.h"

#include <new>
#include <optional>
#include <utility>

namespace vlm {

namespace {

constexpr std::uint32_t kClipChannels = 2;

// Feeds the decode straight into the conversion to the clip's format.
class ClipConversionSink : public DecodedSampleSink {
public:
    explicit ClipConversionSink(std::vector<std::int16_t>& output) : _output(output) {}

    bool begin(std::uint32_t sampleRate, std::uint32_t channels, double estimatedSeconds) override
    {
        _converter.emplace(sampleRate, channels, kClipChannels, _output);
        // A little over the stated length, so that the clip rarely has to move while it grows.
        const double frames = (estimatedSeconds * 1.02 + 1.0) * static_cast<double>(kEngineSampleRate);
        const double expected = estimatedSeconds * static_cast<double>(kEngineSampleRate);
        return _converter->reserveFrames(static_cast<std::uint64_t>(frames), static_cast<std::uint64_t>(expected));
    }

    bool take(const std::int16_t* samples, std::uint64_t frames) override
    {
        return _converter && _converter->append(samples, frames);
    }

    bool finish() { return _converter && _converter->finish(); }

private:
    std::vector<std::int16_t>& _output;
    std::optional<EngineFormatConverter> _converter;
};

}  // namespace

std::shared_ptr<const PcmClip> loadPcmClip(const std::string& path, const std::atomic<bool>* cancelled)
{
    try {
        auto clip = std::make_shared<PcmClip>();
        ClipConversionSink sink(clip->samples);
        // finish drains what the converter still holds; a decode that never called begin fails
        // here.
        if (!decodeAudioFile(path, sink, cancelled) || !sink.finish())
            return nullptr;
        // Interleaved stereo, so there are two samples per frame.
        clip->frames = static_cast<std::int64_t>(clip->samples.size() / 2);
        return clip;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vlm
