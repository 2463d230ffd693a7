/*
 * Checks conversion between JSON and `EncodableValue` in both directions. Plain integers become
 * int32 while they fit and int64 past that, and reals become double. Tagged objects (`$i64`,
 * `$f64`, `$bytes`, `$fill` with a count) force a kind, and malformed tags throw. Going back,
 * `toJson` keeps the integer/double distinction in its text, tags NaN and infinities, shows bytes
 * as a head plus their full length, and writes a non-string map key as its text.
 */
#include "json_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm::hostctl {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

struct InputCase {
    const char* name;
    const char* json;
    EncodableValue expected;
};

class ToEncodable : public ::testing::TestWithParam<InputCase> {};

TEST_P(ToEncodable, GivesTheKindAsked)
{
    const auto value = toEncodable(Json::parse(GetParam().json));
    EXPECT_EQ(value, GetParam().expected);
    // Equality alone is not enough here; comparing the variant index too makes a value with the
    // right number but the wrong kind fail.
    EXPECT_EQ(value.index(), GetParam().expected.index());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ToEncodable,
    ::testing::Values(
        InputCase{"small_integer_is_int32", "7", EncodableValue(7)},
        InputCase{"int32_max", "2147483647", EncodableValue(2147483647)},
        InputCase{"past_int32_is_int64", "2147483648", EncodableValue(std::int64_t{2147483648})},
        InputCase{"negative_past_int32", "-2147483649", EncodableValue(std::int64_t{-2147483649})},
        InputCase{"real", "2.5", EncodableValue(2.5)},
        InputCase{"forced_int64", R"({"$i64":5})", EncodableValue(std::int64_t{5})},
        InputCase{"forced_double", R"({"$f64":3})", EncodableValue(3.0)},
        InputCase{"infinity", R"({"$f64":"-inf"})", EncodableValue(-std::numeric_limits<double>::infinity())},
        InputCase{"bytes", R"({"$bytes":"AQID"})", EncodableValue(std::vector<std::uint8_t>{1, 2, 3})},
        InputCase{"fill", R"({"$fill":"FF0080FF","count":2})",
                  EncodableValue(std::vector<std::uint8_t>{255, 0, 128, 255, 255, 0, 128, 255})},
        InputCase{"nested", R"({"a":[true,null,"x"],"b":{"c":1}})",
                  EncodableValue(EncodableMap{{"a", EncodableList{true, EncodableValue(), "x"}},
                                              {"b", EncodableMap{{"c", 1}}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToEncodable, NanIsADouble)
{
    const auto value = toEncodable(Json::parse(R"({"$f64":"nan"})"));
    ASSERT_TRUE(value.get<double>());
    EXPECT_TRUE(std::isnan(*value.get<double>()));
}

TEST(ToEncodable, BadTagsAreRefused)
{
    // A `$f64` text that names no special value, a fractional `$i64`, non-hex fill text and a
    // negative fill count are each refused.
    for (const char* json : {R"({"$f64":"many"})", R"({"$i64":1.5})", R"({"$fill":"zz","count":1})",
                             R"({"$fill":"FF","count":-1})"}) {
        EXPECT_THROW(toEncodable(Json::parse(json)), std::exception) << json;
    }
}

TEST(ToJson, BytesShowTheirHeadAndLength)
{
    // Only a head of the 100 bytes is encoded in `$bytes`; the true size is kept in `length`.
    std::vector<std::uint8_t> bytes(100, 0xFF);
    const auto json = toJson(EncodableValue(bytes));
    EXPECT_EQ(json["length"], 100);
    EXPECT_EQ(json["$bytes"], "/////////////////////w==");
}

TEST(ToJson, NumbersKeepTheirKindAndSpecialDoublesAreTagged)
{
    // The double 2.0 dumps as "2.0" and the int64 2 as "2", so the kind survives a round trip
    // through text.
    EXPECT_EQ(toJson(EncodableValue(2.0)).dump(), "2.0");
    EXPECT_EQ(toJson(EncodableValue(std::int64_t{2})).dump(), "2");
    EXPECT_EQ(toJson(EncodableValue(std::numeric_limits<double>::quiet_NaN())), Json::parse(R"({"$f64":"nan"})"));
    const EncodableMap map{{"level", 0.5}, {EncodableValue(3), "three"}};
    // The integer key 3 is written as the string "3", since JSON object keys are text.
    EXPECT_EQ(toJson(map).dump(), R"({"level":0.5,"3":"three"})");
}

}  // namespace
}  // namespace vlm::hostctl
