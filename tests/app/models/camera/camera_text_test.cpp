/*
 * Checks boundedName, which takes a name received from elsewhere and drops control characters,
 * direction embeddings, overrides, isolates and marks, line and paragraph separators and broken
 * UTF-8 sequences. It turns newline, tab and carriage return into spaces, keeps other scripts and
 * emoji, and cuts what remains to 64 characters.
 */
#include "models/camera/camera_text.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

TEST(CameraTextTest, NamesFromOutsideLoseControlAndDirectionCharacters)
{
    const struct {
        const char* label;
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain", "Stage Left", "Stage Left"},
        {"right-to-left override", "Stage \u202E" "tfeL", "Stage tfeL"},
        {"every embedding, override and isolate",
         "\u202A" "a\u202B" "b\u202C" "c\u202D" "d\u2066" "e\u2067" "f\u2068" "g\u2069", "abcdefg"},
        {"direction marks", "\u200E" "a\u200F" "b\u061C" "c", "abc"},
        {"bell and escape", "Cam\a\x1b[31m", "Cam[31m"},
        {"delete and a C1 control", "a\x7F" "b\u0085" "c", "abc"},
        {"line breaks and tabs become spaces", "one\ntwo\tthree\r", "one two three "},
        {"line and paragraph separators", "a\u2028" "b\u2029" "c", "abc"},
        {"Thai and emoji kept", "กล้อง 📷", "กล้อง 📷"},
        {"Hebrew kept, only the override goes", "\u202E" "מצלמה", "מצלמה"},
        {"a broken sequence goes", "a\xE0\x80" "b\xFF" "c", "abc"},
        {"cut after removal", std::string(10, '\a') + std::string(70, 'x'), std::string(64, 'x')},
    };
    // The last case shows the cut comes after removal: the ten bell characters go first, so 64 of
    // the 70 x's remain rather than 54.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(boundedName(testCase.name), testCase.shown);
    }
}

}  // namespace
}  // namespace vlm::app
