/*
 * Checks the readers that pull typed values out of a method call's argument map. Each reader
 * returns the stored value when the key holds a kind it accepts. It returns the caller's default
 * when the key is missing, the key is not a string, or the value is of another kind. argumentMap
 * turns any argument that is not a map into an empty one.
 */
#include "protocol/argument_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm {
namespace {

// NaN has no integer to truncate to, so it must give the default rather than saturate as infinity
// does.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct IntCase {
    const char* name;
    EncodableValue value;
    std::int32_t expected;
};

// Each case stores its value under "index" and reads it with a default of -7, which none of the
// conversions can produce.
class ArgInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ArgInt, ConvertsOrFallsBack)
{
    const EncodableMap args{{"index", GetParam().value}};
    EXPECT_EQ(argInt(args, "index", -7), GetParam().expected);
}

// int64 keeps its low 32 bits: 4294967297 is 2^32 + 1, so it reads as 1. Doubles truncate toward
// zero (2.9 gives 2, -2.9 gives -2) and clamp to the int32 range, and bool, string and null fall
// back to the default.
INSTANTIATE_TEST_SUITE_P(
    Values, ArgInt,
    ::testing::Values(IntCase{"int32", EncodableValue(5), 5},
                      IntCase{"int64_low_bits", EncodableValue(std::int64_t{4294967297}), 1},
                      IntCase{"int64_negative", EncodableValue(std::int64_t{-2}), -2},
                      IntCase{"double_truncates", EncodableValue(2.9), 2},
                      IntCase{"negative_double_truncates", EncodableValue(-2.9), -2},
                      IntCase{"double_too_large_saturates", EncodableValue(1e12), std::numeric_limits<std::int32_t>::max()},
                      IntCase{"double_too_small_saturates", EncodableValue(-1e12), std::numeric_limits<std::int32_t>::min()},
                      IntCase{"infinity_saturates", EncodableValue(kInfinity), std::numeric_limits<std::int32_t>::max()},
                      IntCase{"nan_gives_default", EncodableValue(kNan), -7},
                      IntCase{"bool_gives_default", EncodableValue(true), -7},
                      IntCase{"string_gives_default", EncodableValue("3"), -7},
                      IntCase{"null_gives_default", EncodableValue(), -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentReaders, MissingKeyAndNonStringKeyGiveTheDefault)
{
    // Keys compare exactly: "Index" does not match "index", and the integer key 5 is not found by
    // the string "5".
    const EncodableMap args{{EncodableValue(5), EncodableValue(3)}, {"Index", EncodableValue(4)}};
    EXPECT_EQ(argInt(args, "index", 9), 9);
    EXPECT_EQ(argInt(args, "5", 9), 9);
    EXPECT_EQ(argDouble(args, "index", 0.25), 0.25);
    EXPECT_TRUE(argBool(args, "index", true));
    EXPECT_EQ(argString(args, "index"), "");
}

TEST(ArgumentReaders, EachReaderAcceptsItsKinds)
{
    const EncodableMap args{{"flag", true},
                            {"int", 3},
                            {"long", EncodableValue(std::int64_t{1} << 40)},
                            {"real", 0.5},
                            {"text", "ok"}};
    EXPECT_TRUE(argBool(args, "flag", false));
    // argBool takes no integer, so 3 gives the default false rather than a truthy value.
    EXPECT_FALSE(argBool(args, "int", false));
    EXPECT_EQ(argDouble(args, "int", 0), 3.0);
    EXPECT_EQ(argDouble(args, "long", 0), static_cast<double>(std::int64_t{1} << 40));
    EXPECT_EQ(argDouble(args, "real", 0), 0.5);
    EXPECT_EQ(argDouble(args, "text", 1.5), 1.5);
    EXPECT_EQ(argString(args, "text"), "ok");
    EXPECT_EQ(argString(args, "int"), "");
}

TEST(ArgumentReaders, ArgumentThatIsNotAMapCountsAsEmpty)
{
    EXPECT_TRUE(argumentMap(EncodableValue("x")).empty());
    EXPECT_TRUE(argumentMap(EncodableValue(engine::EncodableList{1, 2})).empty());
    EXPECT_TRUE(argumentMap(EncodableValue()).empty());
    const EncodableValue map = EncodableMap{{"a", 1}};
    EXPECT_EQ(argumentMap(map).size(), 1u);
}

}  // namespace
}  // namespace vlm
