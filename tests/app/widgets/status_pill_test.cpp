/*
 * Checks that StatusPill keeps the whole label in text() while its inner label, found by object
 * name, shows a copy cut with a trailing ellipsis once the text passes the set maximum width.
 */
#include "views/widgets/status_pill.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace vlm::app {
namespace {

const QLabel* shownLabel(const StatusPill& pill)
{
    return pill.findChild<QLabel*>(QStringLiteral("statusPillLabel"));
}

TEST(StatusPill, ALabelPastTheWidestTextIsElidedWhileTheWholeTextStays)
{
    struct Case {
        const char* name;
        QString label;
        bool isElided;
    };
    const Case cases[] = {
        {"short", QStringLiteral("Enabled"), false},
        {"long", QStringLiteral("A very long label that a narrow pill cannot hold in one line"), true},
        {"Thai", QStringLiteral("เชื่อมต่อใหม่อัตโนมัติเมื่อหลุดและเชื่อมต่อใหม่อัตโนมัติอีกครั้ง"), true},
    };
    StatusPill pill(StatusPill::Size::large);
    pill.setMaximumTextWidth(120);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // One pill is reused across the cases, so each setValues must replace the shown text,
        // including undoing an earlier elision.
        pill.setValues(QPixmap(), test.label, 0xFF6C5CE7);
        EXPECT_EQ(pill.text(), test.label);
        EXPECT_EQ(shownLabel(pill)->text() != test.label, test.isElided);
        if (test.isElided) {
            EXPECT_TRUE(shownLabel(pill)->text().endsWith(QChar(0x2026)));
        }
        // Elided or not, what is shown must fit within the 120 pixel limit.
        EXPECT_LE(shownLabel(pill)->fontMetrics().horizontalAdvance(shownLabel(pill)->text()), 120);
    }
}

}  // namespace
}  // namespace vlm::app
