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

// A message of `leading` values and then a map of `entries` with, last, `key` -> a byte list of
// `size` bytes, left zero at `offset` for the caller to fill in place: a large payload is then
// written once, straight into the message.
struct EncodedWithRoom {
    Bytes bytes;
    std::size_t offset = 0;
};
EncodedWithRoom encodeSequenceWithByteRoom(std::initializer_list<std::reference_wrapper<const EncodableValue>> leading,
                                           const EncodableMap& entries, const EncodableValue& key, std::size_t size);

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

// Where a byte list lies in a message.
struct ByteListPlace {
    std::size_t offset = 0;
    std::size_t size = 0;
};
// As decodeSequence, but a byte list under the string `key` of a map at the top level stays in
// the message: it reads as null there, and `place` tells where it lies.
DecodeSequenceResult decodeSequenceLeavingBytes(std::span<const std::uint8_t> bytes, const std::string& key,
                                                std::optional<ByteListPlace>& place);

inline constexpr int kMaxNesting = 256;

}  // namespace vlm::engine
