/*
 * Builds and parses method calls and their replies on top of the sequence codec. A call is a
 * sequence of the method name and one argument. decodeMethodCall and decodeMethodCallLeavingBytes
 * both turn a decoded sequence into a MethodCall through methodCallOf. A reply is one tag byte
 * followed by a sequence, and decodeEnvelope reads that sequence from offset 1 so that alignment
 * still counts from the tag.
 */
#include "method_codec.h"

namespace vlm::engine {

namespace {

// The envelope's first byte; decodeEnvelope reports any other first byte as malformed.
constexpr std::uint8_t kSuccess = 0;
constexpr std::uint8_t kError = 1;

MethodError malformed(const std::string& why)
{
    return {"MALFORMED_REPLY", why, {}};
}

}  // namespace

Bytes encodeMethodCall(const MethodCall& call)
{
    // The arguments are read in place: they can hold a whole picture.
    const EncodableValue method(call.method);
    return encodeSequence({std::cref(method), std::cref(call.arguments)});
}

namespace {

std::optional<MethodCall> methodCallOf(DecodeSequenceResult decoded)
{
    // A failed decode, an empty sequence or more than two values gives no call. One value is a
    // call with no argument, whose arguments stay default-constructed.
    if (!decoded.values || decoded.values->empty() || decoded.values->size() > 2)
        return std::nullopt;
    const auto* name = decoded.values->front().get<std::string>();
    if (!name)
        return std::nullopt;
    MethodCall call{*name, {}};
    if (decoded.values->size() == 2)
        call.arguments = std::move(decoded.values->back());
    return call;
}

}  // namespace

std::optional<MethodCall> decodeMethodCall(std::span<const std::uint8_t> bytes)
{
    return methodCallOf(decodeSequence(bytes));
}

MethodCallWithRoom encodeMethodCallWithRoom(const std::string& method, const EncodableMap& arguments,
                                            const std::string& key, std::size_t size)
{
    const EncodableValue name(method);
    // The name is the only leading value, so the room sits in the call's argument map and the
    // offset counts from the message's first byte.
    EncodedWithRoom encoded = encodeSequenceWithByteRoom({std::cref(name)}, arguments, EncodableValue(key), size);
    return {std::move(encoded.bytes), encoded.offset};
}

std::optional<MethodCallLeavingBytes> decodeMethodCallLeavingBytes(std::span<const std::uint8_t> message,
                                                                   const std::string& key)
{
    std::optional<ByteListPlace> place;
    // place is filled only when the call's top-level map has a byte list under key.
    std::optional<MethodCall> call = methodCallOf(decodeSequenceLeavingBytes(message, key, place));
    if (!call)
        return std::nullopt;
    return MethodCallLeavingBytes{std::move(*call), place};
}

Bytes encodeSuccessEnvelope(const EncodableValue& value)
{
    // The tag goes in as leading bytes so the Writer's alignment counts it. For a double, the type
    // byte lands at offset 1 and its eight bytes start at 8.
    return encodeSequence({&value, 1}, Bytes{kSuccess});
}

Bytes encodeErrorEnvelope(const MethodError& error)
{
    const EncodableValue values[] = {error.code, error.message, error.details};
    return encodeSequence(values, Bytes{kError});
}

MethodReply decodeEnvelope(std::span<const std::uint8_t> bytes)
{
    // An empty reply has no tag at all, so it is handled before bytes[0] is read.
    if (bytes.empty())
        return MethodNotImplemented{};
    auto decoded = decodeSequence(bytes, 1);
    if (!decoded.values)
        return malformed(decoded.error);
    auto& values = *decoded.values;
    if (bytes[0] == kSuccess) {
        if (values.size() != 1)
            return malformed("a success envelope holds one value");
        return MethodSuccess{std::move(values[0])};
    }
    if (bytes[0] == kError) {
        // Some peers add a stack trace as a fourth value.
        if (values.size() < 3 || values.size() > 4)
            return malformed("an error envelope holds code, message and details");
        const auto* code = values[0].get<std::string>();
        const auto* message = values[1].get<std::string>();
        // A null message is accepted and becomes an empty string; a code that is not a string, or
        // a message of any other kind, is malformed. A fourth value is dropped.
        if (!code || (!message && !values[1].isNull()))
            return malformed("an error envelope's code and message are strings");
        return MethodError{*code, message ? *message : std::string{}, std::move(values[2])};
    }
    return malformed("unknown envelope tag");
}

}  // namespace vlm::engine
