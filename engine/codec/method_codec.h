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

Bytes encodeSuccessEnvelope(const EncodableValue& value);
Bytes encodeErrorEnvelope(const MethodError& error);
// Malformed envelopes come back as a MethodError with the code "MALFORMED_REPLY".
MethodReply decodeEnvelope(std::span<const std::uint8_t> bytes);

}  // namespace vlm::engine
