#include "audio/decoding/pcm_clip_loader.h"

#include "audio/decoding/engine_format_conversion.h"

#include <new>
#include <utility>

namespace vlm {

std::shared_ptr<const PcmClip> loadPcmClip(const std::string& path)
{
    std::vector<std::int16_t> samples;
    if (!convertToEngineFormat(path, 2, samples))
        return nullptr;
    try {
        auto clip = std::make_shared<PcmClip>();
        clip->frames = static_cast<std::int64_t>(samples.size() / 2);
        clip->samples = std::move(samples);
        return clip;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vlm
