/*
 * Checks isolatedText: text with no right-to-left characters comes back unchanged, while Hebrew,
 * or Arabic even within Latin, comes back wrapped in a mark character at each end. The layout test
 * shows why: unwrapped, a Hebrew name draws the next name's digit before itself, and wrapped, the
 * digit stays to its right.
 */
#include "views/widgets/isolated_text.h"

#include <QFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

const QString kHebrewName = QString::fromUtf8("מצלמה");

// Where, left to right, the character at the index is drawn in the line.
qreal shownAt(const QString& line, qsizetype index)
{
    // Lays out the string as one line in the default font; cursorToX gives the x of the cursor
    // before the character at the index.
    QTextLayout layout(line, QFont());
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    return textLine.cursorToX(int(index));
}

TEST(IsolatedTextTest, OnlyRightToLeftTextIsIsolated)
{
    const struct {
        const char* label;
        QString text;
        QString shown;
    } cases[] = {
        {"latin", QStringLiteral("Stage Left"), QStringLiteral("Stage Left")},
        {"thai", QString::fromUtf8("กล้อง 1"), QString::fromUtf8("กล้อง 1")},
        {"hebrew", kHebrewName, QChar(0x2068) + kHebrewName + QChar(0x2069)},
        {"arabic within latin", QString::fromUtf8("Cam كاميرا"), QChar(0x2068) + QString::fromUtf8("Cam كاميرا") + QChar(0x2069)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(isolatedText(testCase.text), testCase.shown);
    }
}

TEST(IsolatedTextTest, ARightToLeftNameDoesNotPullTheNextNameAcrossTheSeparator)
{
    // Without isolation the digits of the next name are drawn before the Hebrew one.
    const QString plain = kHebrewName + QStringLiteral(" – 2 Cam");
    EXPECT_LT(shownAt(plain, plain.indexOf(QLatin1Char('2'))), shownAt(plain, 0));

    const QString isolated = isolatedText(kHebrewName) + QStringLiteral(" – 2 Cam");
    const qsizetype digit = isolated.indexOf(QLatin1Char('2'));
    // The leading mark is at index 0, so indices 1 to the name's length are the name's letters and
    // the position just after them; the digit must lie to the right of each.
    for (qsizetype index = 1; index <= kHebrewName.size(); ++index)
        EXPECT_GT(shownAt(isolated, digit), shownAt(isolated, index)) << index;
    // The digit must also come after the dash that separates the two names.
    EXPECT_GT(shownAt(isolated, digit), shownAt(isolated, isolated.indexOf(QChar(0x2013))));
}

}  // namespace
}  // namespace vlm::app
