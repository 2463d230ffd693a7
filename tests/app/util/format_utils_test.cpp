#include "util/format_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm::app {
namespace {

struct DurationCase {
    double seconds;
    const char* expected;
};

TEST(FormatUtilsTest, FormatsDurations)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const DurationCase cases[] = {
        {0, "0:00"},
        {0.999, "0:00"},
        {59.999, "0:59"},
        {60, "1:00"},
        {61, "1:01"},
        {600, "10:00"},
        {3599.5, "59:59"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {36005, "10:00:05"},
        {90061.7, "25:01:01"},
        {360000, "100:00:00"},
        {-0.0, "0:00"},
        {-1, "0:00"},
        {-3600, "0:00"},
        {infinity, "0:00"},
        {-infinity, "0:00"},
        {std::nan(""), "0:00"},
        {std::numeric_limits<double>::denorm_min(), "0:00"},
    };
    for (const DurationCase& entry : cases) {
        EXPECT_EQ(FormatUtils::formatDuration(entry.seconds).toStdString(), entry.expected)
            << "seconds " << entry.seconds;
    }
}

TEST(FormatUtilsTest, HugeFiniteDurationKeepsTheClockShape)
{
    // Far beyond any integer type: must neither overflow nor lose the minutes and seconds.
    // The double nearest to this is a whole number; the expectation uses its exact value.
    const double seconds = 1e18 + 3661;
    const QString text = FormatUtils::formatDuration(seconds);
    const qint64 whole = static_cast<qint64>(seconds);
    const QString expected = QString::number(whole / 3600) + QStringLiteral(":") +
                             QString::number((whole % 3600) / 60).rightJustified(2, QLatin1Char('0')) +
                             QStringLiteral(":") + QString::number(whole % 60).rightJustified(2, QLatin1Char('0'));
    EXPECT_EQ(text, expected);
}

struct SizeCase {
    qint64 bytes;
    const char* expected;
};

TEST(FormatUtilsTest, FormatsFileSizes)
{
    const SizeCase cases[] = {
        {std::numeric_limits<qint64>::min(), "-9223372036854775808 B"},
        {-1, "-1 B"},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1535, "1 KB"},
        {1536, "2 KB"},
        // A half rounds away from zero: half-to-even would give "2 KB".
        {2560, "3 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1572864, "1.5 MB"},
        // 1.25 MB and 1.75 MB are exact binary halves at one decimal.
        {1310720, "1.3 MB"},
        {1835008, "1.8 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
        // 1.125 GB is an exact half at two decimals.
        {1207959552, "1.13 GB"},
        {5492165909, "5.11 GB"},
        {std::numeric_limits<qint64>::max(), "8589934592.00 GB"},
    };
    for (const SizeCase& entry : cases) {
        EXPECT_EQ(FormatUtils::formatFileSize(entry.bytes).toStdString(), entry.expected) << "bytes " << entry.bytes;
    }
}

}  // namespace
}  // namespace vlm::app
