#pragma once

#include "standard_codec.h"

#include <optional>
#include <string>
#include <variant>

namespace vlm::engine {

struct MethodCall {
    std::string method;
    EncodableValue arguments;
};

struct MethodSuccess {
    EncodableValue value;
};

struct MethodError {
    std::string code;
    std::string message;
    EncodableValue details;
};

struct MethodNotImplemented {};

// What a caller gets back for one method call.
using MethodReply = std::variant<MethodSuccess, MethodError, MethodNotImplemented>;

// The standard method codec: a call is the method name followed by its argument; a reply
// is an envelope (0 and a value, or 1 and code, message, details); an empty reply means
// "not implemented".
Bytes encodeMethodCall(const MethodCall& call);
std::optional<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes);

// A call whose argument map holds `arguments` and, last, `key` -> a byte list of `size` bytes at
// `offset` of `message`, left for the caller to write in place (a picture, copied once).
struct MethodCallWithRoom {
    Bytes message;
    std::size_t offset = 0;
};
MethodCallWithRoom encodeMethodCallWithRoom(const std::string& method, const EncodableMap& arguments,
                                            const std::string& key, std::size_t size);

// A call decoded with the byte list under `key` of its argument map left in the message: the map
// holds null there, and `bytes` tells where the list lies (none when there was no such list).
struct MethodCallLeavingBytes {
    MethodCall call;
    std::optional<ByteListPlace> bytes;
};
std::optional<MethodCallLeavingBytes> decodeMethodCallLeavingBytes(std::span<const std::uint8_t> message,
                                                                   const std::string& key);

Bytes encodeSuccessEnvelope(const EncodableValue& value);
Bytes encodeErrorEnvelope(const MethodError& error);
// Malformed envelopes come back as a MethodError with the code "MALFORMED_REPLY".
MethodReply decodeEnvelope(std::span<const std::uint8_t> bytes);

}  // namespace vlm::engine
