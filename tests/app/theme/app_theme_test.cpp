/*
 * Checks the studio theme: each text role's font and colour from AppTheme, the weight and spacing
 * a screen may override, and that apply() installs its own light palette and tooltip delay over
 * whatever the desktop set. The font checks run as one parameterised suite over a table of roles,
 * and each row is named after its role.
 */
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>

namespace vlm::app {
namespace {

struct RoleCase {
    const char* name;
    TextRole role;
    int pixelSize;
    int weight;
    qreal letterSpacing;
    QRgb color;
};

constexpr QRgb kDark = 0xFF1A1B2E;
constexpr QRgb kGrey = 0xFF6B6F84;

// Lets gtest name a failing row by its role instead of dumping the struct's bytes.
void PrintTo(const RoleCase& row, std::ostream* out)
{
    *out << row.name;
}

class TextRoles : public ::testing::TestWithParam<RoleCase> {};

TEST_P(TextRoles, FontHasTheRolesSizeWeightSpacingAndColour)
{
    const RoleCase& expected = GetParam();
    const QFont font = AppTheme::font(expected.role);
    EXPECT_EQ(font.pixelSize(), expected.pixelSize);
    EXPECT_EQ(font.weight(), expected.weight);
    // Spacing must be in absolute pixels, so the table's fractional values such as -0.5 are
    // pixels, not a percentage of the font size.
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // Qt keeps the spacing in 1/64 pixel.
    EXPECT_NEAR(font.letterSpacing(), expected.letterSpacing, 1.0 / 64);
    // Only bodySmall and labelSmall take kGrey in the table; every other role takes kDark.
    EXPECT_EQ(AppTheme::textColor(expected.role).rgba(), expected.color);
}

INSTANTIATE_TEST_SUITE_P(
    AllRoles, TextRoles,
    ::testing::Values(RoleCase{"displayLarge", TextRole::displayLarge, 48, 700, -0.5, kDark},
                      RoleCase{"displayMedium", TextRole::displayMedium, 36, 700, -0.3, kDark},
                      RoleCase{"displaySmall", TextRole::displaySmall, 28, 700, -0.2, kDark},
                      RoleCase{"headlineLarge", TextRole::headlineLarge, 24, 700, 0, kDark},
                      RoleCase{"headlineMedium", TextRole::headlineMedium, 22, 600, 0, kDark},
                      RoleCase{"headlineSmall", TextRole::headlineSmall, 20, 600, 0, kDark},
                      RoleCase{"titleLarge", TextRole::titleLarge, 18, 600, 0, kDark},
                      RoleCase{"titleMedium", TextRole::titleMedium, 16, 600, 0.1, kDark},
                      RoleCase{"titleSmall", TextRole::titleSmall, 14, 600, 0.1, kDark},
                      RoleCase{"bodyLarge", TextRole::bodyLarge, 16, 400, 0, kDark},
                      RoleCase{"bodyMedium", TextRole::bodyMedium, 14, 400, 0, kDark},
                      RoleCase{"bodySmall", TextRole::bodySmall, 12, 400, 0, kGrey},
                      RoleCase{"labelLarge", TextRole::labelLarge, 14, 600, 0.2, kDark},
                      RoleCase{"labelMedium", TextRole::labelMedium, 12, 600, 0.3, kDark},
                      RoleCase{"labelSmall", TextRole::labelSmall, 11, 500, 0.4, kGrey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppTheme, ScreensMayOverrideWeightAndSpacingOfARole)
{
    // The override keeps the role's size, 16 px for titleMedium, and replaces only its weight of
    // 600 with 800 and its spacing of 0.1 with 4.
    const QFont brand = AppTheme::font(TextRole::titleMedium, 800, 4);
    EXPECT_EQ(brand.pixelSize(), 16);
    EXPECT_EQ(brand.weight(), 800);
    EXPECT_NEAR(brand.letterSpacing(), 4, 1.0 / 64);
}

TEST(AppTheme, ReplacesADarkDesktopPaletteWithTheLightOne)
{
    // A dark palette goes in first, so the test proves that apply() replaces it rather than
    // finding the light one already in place.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    QApplication::setPalette(dark);

    AppTheme::apply();

    QLabel page;
    // Auto-fill paints the Window colour, so the centre pixel of the grab shows the page
    // background that the palette gives.
    page.setAutoFillBackground(true);
    page.resize(40, 40);
    const QImage picture = page.grab().toImage();
    EXPECT_EQ(picture.pixel(20, 20), AppTheme::kPageBackground);
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText).rgba(), AppTheme::kOnSurface);
    EXPECT_EQ(QApplication::palette().color(QPalette::Base).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight).rgba(), AppTheme::kPrimary);
}

TEST(AppTheme, TooltipsWakeUpAfter450Milliseconds)
{
    AppTheme::apply();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 450);
}

}  // namespace
}  // namespace vlm::app
