/*
 * Tests the standard binary codec and the method codec built on it. Every value kind must
 * round-trip with its variant alternative intact. Sizes take one, three or five bytes, and doubles
 * and typed lists are padded to their element size counted from the start of the whole message.
 * Malformed input is refused with a reason, and nesting stops at kMaxNesting. The method-codec
 * tests cover calls, calls that reserve room for a byte list written later, decoding that leaves a
 * named byte list in place, and reply envelopes.
 */
#include "codec/method_codec.h"
#include "codec/standard_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vlm::engine {
namespace {

struct RoundTripCase {
    const char* name;
    EncodableValue value;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodesToTheSameValue)
{
    const auto& value = GetParam().value;
    const auto bytes = encodeMessage(value);
    const auto decoded = decodeMessage(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(*decoded.value, value);
    // Equal values are not enough, because the index must match too; a small int64 such as 5 must
    // come back as int64 and not int32.
    EXPECT_EQ(decoded.value->index(), value.index());
}

std::string longText(std::size_t length)
{
    return std::string(length, 'x');
}

// The string lengths straddle the size-form limits: 253 is the last one-byte size, and 65535 the
// last two-byte one before the four-byte form. The int64 cases check that the width stays as sent,
// whatever the value.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, RoundTrip,
    ::testing::Values(
        RoundTripCase{"null", EncodableValue()},
        RoundTripCase{"true", EncodableValue(true)},
        RoundTripCase{"false", EncodableValue(false)},
        RoundTripCase{"int32_min", EncodableValue(std::numeric_limits<std::int32_t>::min())},
        RoundTripCase{"int32_max", EncodableValue(std::numeric_limits<std::int32_t>::max())},
        RoundTripCase{"int64_min", EncodableValue(std::numeric_limits<std::int64_t>::min())},
        RoundTripCase{"int64_above_int32", EncodableValue(std::int64_t{4294967297})},
        RoundTripCase{"int64_small_stays_int64", EncodableValue(std::int64_t{5})},
        RoundTripCase{"double", EncodableValue(-2.5)},
        RoundTripCase{"nan", EncodableValue(std::numeric_limits<double>::quiet_NaN())},
        RoundTripCase{"infinity", EncodableValue(std::numeric_limits<double>::infinity())},
        RoundTripCase{"negative_zero", EncodableValue(-0.0)},
        RoundTripCase{"empty_string", EncodableValue(std::string())},
        RoundTripCase{"thai_text", EncodableValue("ช่อง RTMP — ÄÖ 🎙")},
        RoundTripCase{"string_253", EncodableValue(longText(253))},
        RoundTripCase{"string_254", EncodableValue(longText(254))},
        RoundTripCase{"string_65535", EncodableValue(longText(65535))},
        RoundTripCase{"string_65536", EncodableValue(longText(65536))},
        RoundTripCase{"bytes", EncodableValue(std::vector<std::uint8_t>{0, 255, 7})},
        RoundTripCase{"empty_bytes", EncodableValue(std::vector<std::uint8_t>{})},
        RoundTripCase{"int32_list", EncodableValue(std::vector<std::int32_t>{-1, 0, 1 << 30})},
        RoundTripCase{"int64_list", EncodableValue(std::vector<std::int64_t>{-1, std::int64_t{1} << 40})},
        RoundTripCase{"float32_list", EncodableValue(std::vector<float>{1.5f, -0.25f})},
        RoundTripCase{"float64_list",
                      EncodableValue(std::vector<double>{std::numeric_limits<double>::quiet_NaN(), -1e300})},
        RoundTripCase{"empty_list", EncodableValue(EncodableList{})},
        RoundTripCase{"empty_map", EncodableValue(EncodableMap{})},
        RoundTripCase{"nested",
                      EncodableValue(EncodableMap{
                          {"type", "state"},
                          {"levels", EncodableList{0.5, EncodableList{}, EncodableMap{{1, "one"}}}},
                          {EncodableValue(std::int64_t{9}), std::vector<double>{1.0}},
                          {EncodableValue(), true},
                      })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCodec, AlignsTypedListsAndDoublesToTheWholeMessage)
{
    // A byte of type, a one-byte size and then padding to the element size.
    const EncodableValue list[] = {"a", std::vector<double>{1.0}};
    // The two values are encoded back to back, so the list's padding depends on where "a" ended.
    const auto bytes = encodeSequence(list);
    // "a": type, size, 'a' = 3 bytes; list: type, size = 5 bytes; pad to 8.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[3], 11);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 0);

    const auto decoded = decodeSequence(bytes);
    ASSERT_TRUE(decoded.values);
    EXPECT_EQ((*decoded.values)[1], EncodableValue(std::vector<double>{1.0}));
}

TEST(StandardCodec, WritesLittleEndianSizesInOneThreeOrFiveBytes)
{
    // Size bytes 254 and 255 are markers. 254 is followed by two little-endian bytes, so 300 is
    // written as 0x2C 0x01. 255 is followed by four bytes.
    EXPECT_EQ(encodeMessage(EncodableValue(longText(253)))[1], 253);
    const auto medium = encodeMessage(EncodableValue(longText(300)));
    EXPECT_EQ(medium[1], 254);
    EXPECT_EQ(medium[2] | (medium[3] << 8), 300);
    const auto large = encodeMessage(EncodableValue(longText(70000)));
    EXPECT_EQ(large[1], 255);
    EXPECT_EQ(large[2] | (large[3] << 8) | (large[4] << 16), 70000);
}

struct MalformedCase {
    const char* name;
    Bytes bytes;
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsRejectedWithAReason)
{
    const auto decoded = decodeMessage(GetParam().bytes);
    EXPECT_FALSE(decoded.value);
    EXPECT_FALSE(decoded.error.empty());
}

// Each level is a list (type 12) of one element, ending in a null. For example, nested(2) gives
// {12, 1, 12, 1, 0}.
Bytes nested(std::size_t depth)
{
    Bytes bytes;
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.push_back(12);
        bytes.push_back(1);
    }
    bytes.push_back(0);
    return bytes;
}

// Each input runs out too early or claims too much. For example, int32_list_past_end declares four
// ints but holds one after its two pad bytes, list_count_past_end declares 200 elements and holds
// one, and trailing_bytes is a whole null followed by an extra byte.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Malformed,
    ::testing::Values(MalformedCase{"empty", {}},
                      MalformedCase{"unknown_type", {99}},
                      MalformedCase{"large_int_kind_is_not_spoken", {5, 1, '1'}},
                      MalformedCase{"truncated_int32", {3, 1, 2}},
                      MalformedCase{"truncated_int64", {4, 1, 2, 3, 4, 5, 6, 7}},
                      MalformedCase{"double_without_padding_room", {6, 0, 0}},
                      MalformedCase{"string_past_end", {7, 5, 'a', 'b'}},
                      MalformedCase{"size_marker_without_size", {7, 254, 1}},
                      MalformedCase{"huge_size", {7, 255, 0xff, 0xff, 0xff, 0xff}},
                      MalformedCase{"int32_list_past_end", {9, 4, 0, 0, 1, 0, 0, 0}},
                      MalformedCase{"list_count_past_end", {12, 200, 0}},
                      MalformedCase{"map_missing_value", {13, 1, 0}},
                      MalformedCase{"trailing_bytes", {0, 0}},
                      MalformedCase{"absurd_nesting", nested(100000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardCodec, AcceptsNestingUpToTheLimit)
{
    // The limit is exact: kMaxNesting levels decode, and one more is refused.
    EXPECT_TRUE(decodeMessage(nested(kMaxNesting)).value);
    EXPECT_FALSE(decodeMessage(nested(kMaxNesting + 1)).value);
}

TEST(StandardCodec, MapKeepsKeyOrderOnTheWire)
{
    // The keys are not in sorted order, so the test shows the map keeps insertion order through
    // encoding and decoding.
    const EncodableMap map{{"b", 1}, {"a", 2}, {"c", 3}};
    const auto decoded = decodeMessage(encodeMessage(map));
    ASSERT_TRUE(decoded.value);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *decoded.value->get<EncodableMap>())
        keys.push_back(*key.get<std::string>());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(MethodCodec, CallCarriesNameAndArguments)
{
    const MethodCall call{"setVolume", EncodableMap{{"value", 0.5}}};
    const auto decoded = decodeMethodCall(encodeMethodCall(call));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->method, "setVolume");
    EXPECT_EQ(decoded->arguments, call.arguments);
}

TEST(MethodCodec, CallWithoutArgumentsDecodesToNull)
{
    // A message that is only a name decodes as a call with null arguments.
    const auto decoded = decodeMethodCall(encodeMessage(EncodableValue("stop")));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->arguments.isNull());
}

TEST(MethodCodec, RejectsCallsThatAreNotANameAndAnArgument)
{
    // A bare int, a three-value sequence and a string claiming nine bytes but holding one are all
    // refused.
    EXPECT_FALSE(decodeMethodCall(encodeMessage(EncodableValue(3))));
    const EncodableValue three[] = {"a", 1, 2};
    EXPECT_FALSE(decodeMethodCall(encodeSequence(three)));
    EXPECT_FALSE(decodeMethodCall(Bytes{7, 9, 'x'}));
}

TEST(MethodCodec, ACallWithRoomIsAnOrdinaryCallOnceItsBytesAreWritten)
{
    const EncodableMap arguments{{"width", 300}, {"height", 2}};
    // Past 65,535 bytes the list's size takes five bytes.
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{300 * 2 * 4 * 60}}) {
        SCOPED_TRACE(size);
        // The message is built with "rgba" already sized and padded. The caller writes exactly
        // size bytes starting at offset.
        MethodCallWithRoom call = encodeMethodCallWithRoom("append", arguments, "rgba", size);
        ASSERT_LE(call.offset + size, call.message.size());
        std::vector<std::uint8_t> payload(size);
        for (std::size_t index = 0; index < size; ++index)
            payload[index] = static_cast<std::uint8_t>(index * 7);
        std::copy(payload.begin(), payload.end(), call.message.begin() + static_cast<std::ptrdiff_t>(call.offset));

        const auto decoded = decodeMethodCall(call.message);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->method, "append");
        EXPECT_EQ(decoded->arguments, EncodableValue(EncodableMap{{"width", 300}, {"height", 2}, {"rgba", payload}}));
        // Filling the room must give byte for byte what a plain encode of the same arguments
        // gives.
        EXPECT_EQ(call.message, encodeMethodCall({"append", EncodableMap{{"width", 300}, {"height", 2}, {"rgba", payload}}}));
    }
}

TEST(MethodCodec, AByteListLeftInPlaceIsFoundWhereItLiesAndNothingElseIs)
{
    const std::vector<std::uint8_t> picture{9, 8, 7, 6, 5};
    struct Case {
        const char* what;
        Bytes message;
        bool isCall;
        // Where the list lies, when it is left in place.
        std::optional<ByteListPlace> place;
        EncodableValue arguments;
    };
    const Bytes call = encodeMethodCall({"append", EncodableMap{{"rgba", picture}, {"width", 1}}});
    // The picture's place is found by searching the plain encoding, so the expected offset does
    // not depend on the codec's layout rules.
    const auto pictureStart = std::search(call.begin(), call.end(), picture.begin(), picture.end());
    ASSERT_NE(pictureStart, call.end());
    const auto pictureOffset = static_cast<std::size_t>(pictureStart - call.begin());
    Bytes truncated = call;
    // Cutting two bytes into the picture makes the whole message fail to decode.
    truncated.resize(pictureOffset + 2);
    // Only a byte list directly under the named top-level key is left in place, and its slot in
    // the arguments becomes null. A text under that key, a list under another key, or one deeper
    // down decodes as usual with no place reported.
    const std::vector<Case> cases{
        {"a list first in the map", call, true, ByteListPlace{pictureOffset, picture.size()},
         EncodableMap{{"rgba", EncodableValue()}, {"width", 1}}},
        {"a text under the key", encodeMethodCall({"append", EncodableMap{{"rgba", "red"}}}), true, std::nullopt,
         EncodableMap{{"rgba", "red"}}},
        {"a list under another key", encodeMethodCall({"append", EncodableMap{{"rgb", picture}}}), true, std::nullopt,
         EncodableMap{{"rgb", picture}}},
        {"a list deeper down", encodeMethodCall({"append", EncodableMap{{"inner", EncodableMap{{"rgba", picture}}}}}), true,
         std::nullopt, EncodableMap{{"inner", EncodableMap{{"rgba", picture}}}}},
        {"a list cut short", truncated, false, std::nullopt, {}},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.what);
        const auto decoded = decodeMethodCallLeavingBytes(check.message, "rgba");
        ASSERT_EQ(decoded.has_value(), check.isCall);
        if (!decoded)
            continue;
        EXPECT_EQ(decoded->call.method, "append");
        EXPECT_EQ(decoded->call.arguments, check.arguments);
        ASSERT_EQ(decoded->bytes.has_value(), check.place.has_value());
        if (!check.place)
            continue;
        EXPECT_EQ(decoded->bytes->offset, check.place->offset);
        EXPECT_EQ(decoded->bytes->size, check.place->size);
        // The reported place must point at the picture's own bytes inside the message.
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(),
                               check.message.begin() + static_cast<std::ptrdiff_t>(decoded->bytes->offset)));
    }
}

TEST(MethodCodec, EnvelopesRoundTrip)
{
    const auto success = decodeEnvelope(encodeSuccessEnvelope(EncodableValue(2.0)));
    ASSERT_TRUE(std::holds_alternative<MethodSuccess>(success));
    EXPECT_EQ(std::get<MethodSuccess>(success).value, EncodableValue(2.0));

    const auto error = decodeEnvelope(encodeErrorEnvelope({"E1", "went wrong", EncodableList{1}}));
    ASSERT_TRUE(std::holds_alternative<MethodError>(error));
    EXPECT_EQ(std::get<MethodError>(error).code, "E1");
    EXPECT_EQ(std::get<MethodError>(error).message, "went wrong");
    EXPECT_EQ(std::get<MethodError>(error).details, EncodableValue(EncodableList{1}));

    // An empty reply decodes as not implemented rather than as an error.
    EXPECT_TRUE(std::holds_alternative<MethodNotImplemented>(decodeEnvelope({})));
}

TEST(MethodCodec, DoubleInAnEnvelopeIsAlignedAfterTheTag)
{
    const auto bytes = encodeSuccessEnvelope(EncodableValue(1.0));
    // tag, type, six bytes of padding, eight bytes of value.
    ASSERT_EQ(bytes.size(), 16u);
    // The double's type 6 comes right after the tag, so its padding is counted from the start of
    // the envelope.
    EXPECT_EQ(bytes[1], 6);
}

TEST(MethodCodec, MalformedEnvelopesBecomeErrors)
{
    // Each of these inputs is refused with the MALFORMED_REPLY code instead of being treated as
    // not implemented.
    for (const Bytes& bytes : {Bytes{0}, Bytes{2, 0}, Bytes{1, 7, 1, 'c'}, Bytes{0, 0, 0}}) {
        const auto reply = decodeEnvelope(bytes);
        ASSERT_TRUE(std::holds_alternative<MethodError>(reply));
        EXPECT_EQ(std::get<MethodError>(reply).code, "MALFORMED_REPLY");
    }
}

}  // namespace
}  // namespace vlm::engine
