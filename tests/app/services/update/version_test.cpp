/*
 * Tests Version parsing, ordering and text form. fromString trims the text, reads up to three
 * dot-separated core numbers and an optional build after "+", and rejects malformed core text.
 * compareTo orders field by field, with the build last. The tests also check that the comparison
 * operators, hashCode and toString agree with it.
 */
#include "services/update/version.h"

#include <gtest/gtest.h>

#include <array>

namespace vlm::app {
namespace {

struct ParseCase {
    const char* text;
    bool isVersion;
    std::array<qint64, 4> fields;
};

TEST(Version, ReadsTheCoreAndTheBuild)
{
    // Missing fields become 0. A non-numeric build also reads as 0, and only the text before a
    // second "+" counts. A fourth core field is ignored, and a leading minus sign is accepted.
    // Empty core fields, a letter prefix, non-numeric core fields, a trailing dot, empty text, a
    // lone build and a number too large for qint64 all fail.
    const ParseCase cases[] = {
        {"1.5.7+38", true, {1, 5, 7, 38}},
        {"  1.5.7+38\n", true, {1, 5, 7, 38}},
        {"2", true, {2, 0, 0, 0}},
        {"1.5.7+beta", true, {1, 5, 7, 0}},
        {"1.5.7", true, {1, 5, 7, 0}},
        {"1.6.0.9", true, {1, 6, 0, 0}},
        {"1.5.7+38+extra", true, {1, 5, 7, 38}},
        {"-1.2", true, {-1, 2, 0, 0}},
        {"1..7", false, {}},
        {"v1.5.7", false, {}},
        {"1.5.x", false, {}},
        {"1.5.", false, {}},
        {"", false, {}},
        {"+38", false, {}},
        {"99999999999999999999.1", false, {}},
    };
    for (const ParseCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const std::optional<Version> version = Version::fromString(QString::fromUtf8(testCase.text));
        ASSERT_EQ(version.has_value(), testCase.isVersion);
        if (version) {
            EXPECT_EQ((std::array<qint64, 4>{version->major(), version->minor(), version->patch(), version->build()}),
                      testCase.fields);
        }
    }
}

TEST(Version, ComparesFieldByFieldWithTheBuildLast)
{
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    const Case cases[] = {
        {"1.5.8", "1.5.7+38", 1},     {"1.5.7+39", "1.5.7+38", 1}, {"1.5.7", "1.5.7+38", -1},
        {"1.5.7+38", "1.5.7+38", 0},  {"1.6", "1.5.7+38", 1},      {"1.10.0", "1.9.9+99", 1},
        {"2", "10", -1},             {"1.5.7+38", "1.5.7.1+38", 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.left) + " vs " + testCase.right);
        const Version left = *Version::fromString(QString::fromUtf8(testCase.left));
        const Version right = *Version::fromString(QString::fromUtf8(testCase.right));
        EXPECT_EQ(left.compareTo(right), testCase.expected);
        // Swapping the operands must negate the result, and equal versions must share a hash code.
        EXPECT_EQ(right.compareTo(left), -testCase.expected);
        EXPECT_EQ(left > right, testCase.expected > 0);
        EXPECT_EQ(left == right, testCase.expected == 0);
        if (testCase.expected == 0) {
            EXPECT_EQ(left.hashCode(), right.hashCode());
        }
    }
}

TEST(Version, WritesMajorMinorPatchPlusBuild)
{
    EXPECT_EQ(Version::fromString(QStringLiteral("1.5.7+38"))->toString(), QStringLiteral("1.5.7+38"));
    // toString always writes all four fields, so "2" becomes "2.0.0+0".
    EXPECT_EQ(Version::fromString(QStringLiteral("2"))->toString(), QStringLiteral("2.0.0+0"));
}

}  // namespace
}  // namespace vlm::app
