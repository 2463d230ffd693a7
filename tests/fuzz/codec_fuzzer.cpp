#include "codec/method_codec.h"
#include "codec/standard_codec.h"

#include <cstdlib>

// Any input either fails to decode or decodes to a value that encodes back to the same
// bytes; nothing may read outside the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const auto decoded = vlm::engine::decodeMessage(bytes);
    if (decoded.value) {
        const auto again = vlm::engine::decodeMessage(vlm::engine::encodeMessage(*decoded.value));
        if (!again.value || !(*again.value == *decoded.value))
            std::abort();
    }
    (void)vlm::engine::decodeMethodCall(bytes);
    (void)vlm::engine::decodeEnvelope(bytes);
    return 0;
}
