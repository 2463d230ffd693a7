#pragma once

#include "encodable_value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vlm::engine {

using Bytes = std::vector<std::uint8_t>;

// The standard message codec: little-endian, sizes in 1/3/5 bytes, typed lists and
// doubles aligned to their element size relative to the start of the message.
Bytes encodeMessage(const EncodableValue& value);
// Writes values back to back after the given leading bytes; alignment counts from the
// first leading byte.
Bytes encodeSequence(std::span<const EncodableValue> values, Bytes leading = {});
// The same for values held elsewhere, which are read in place rather than copied.
Bytes encodeSequence(std::initializer_list<std::reference_wrapper<const EncodableValue>> values, Bytes leading = {});

struct DecodeResult {
    std::optional<EncodableValue> value;
    std::string error;  // set when value is empty
};

// Rejects truncated input, unknown type bytes, lengths past the end, nesting deeper
// than kMaxNesting and trailing bytes, without reading outside the input.
DecodeResult decodeMessage(std::span<const std::uint8_t> bytes);

// Reads values one after another until the input ends (method calls and envelopes are
// several values back to back).
struct DecodeSequenceResult {
    std::optional<std::vector<EncodableValue>> values;
    std::string error;
};
// `start` skips leading bytes that are not values (an envelope's tag) while alignment
// still counts from the first byte.
DecodeSequenceResult decodeSequence(std::span<const std::uint8_t> bytes, std::size_t start = 0);

inline constexpr int kMaxNesting = 256;

}  // namespace vlm::engine
