/*
 * Paints an auto-raised tool button with a folder glyph through the applied style, in hovered and
 * pressed states on a dark page and on a light one. It checks that the glyph keeps a contrast of
 * at least 3 against the fill the style draws under it. The style is driven directly with a
 * hand-built option, so the states need no real pointer.
 */
#include "support/color_contrast.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace vlm::app {
namespace {

struct HoverCase {
    const char* name;
    QRgb page;
    QRgb icon;
    QStyle::State state;
};

class IconButtonHover : public ::testing::TestWithParam<HoverCase> {};

TEST_P(IconButtonHover, TheIconStandsOutFromTheFillUnderThePointer)
{
    AppTheme::apply();
    const HoverCase& test = GetParam();
    QToolButton button;
    button.setAutoRaise(true);
    button.setIcon(GlyphIcon::icon(GlyphIcon::Kind::folder, QColor::fromRgba(test.icon)));
    button.setIconSize(QSize(22, 22));
    button.resize(80, 44);
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect = button.rect();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    option.subControls = QStyle::SC_ToolButton;
    option.features = QStyleOptionToolButton::None;
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    // The row's state is added to the enabled, auto-raised base; lightPressed passes State_Sunken
    // alone, without the hover flags.
    option.state = QStyle::State_Enabled | QStyle::State_AutoRaise | test.state;
    option.activeSubControls = QStyle::SC_ToolButton;

    QImage picture(button.size(), QImage::Format_ARGB32);
    // The page colour is painted first, so any area the style leaves unfilled keeps it, which the
    // last check detects.
    picture.fill(test.page);
    {
        QPainter painter(&picture);
        button.style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
    }
    // The fill beside the icon, and the icon's pixel that differs most from it.
    const QRgb fill = picture.pixel(12, picture.height() / 2);
    QRgb icon = fill;
    // The 22 px icon is centred in the 80 by 44 button: x runs from (80-22)/2 = 29 to 51 and y
    // from (44-22)/2 = 11 to 33.
    for (int y = 11; y < 33; ++y) {
        for (int x = 29; x < 51; ++x) {
            if (vlm::test::contrastRatio(picture.pixel(x, y), fill) > vlm::test::contrastRatio(icon, fill))
                icon = picture.pixel(x, y);
        }
    }
    EXPECT_GE(vlm::test::contrastRatio(icon, fill), 3.0) << test.name << std::hex << ": icon " << icon << " on fill " << fill;
    // The page colour is compared with its alpha set to full, as pixel() reports it; equal values
    // mean the style drew no fill beside the icon.
    EXPECT_NE(fill, test.page | 0xFF000000) << test.name << ": no hover fill at all";
}

INSTANTIATE_TEST_SUITE_P(
    LightAndDarkPages, IconButtonHover,
    // The states a tool button under the pointer gives its style: raised while hovered.
    ::testing::Values(HoverCase{"darkHovered", 0xFF171B1F, 0xFFE9ECEF, QStyle::State_MouseOver | QStyle::State_Raised},
                      HoverCase{"darkPressed", 0xFF171B1F, 0xFFE9ECEF,
                                QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_Sunken},
                      HoverCase{"lightHovered", 0xFFFFFFFF, 0xFF2D3436, QStyle::State_MouseOver | QStyle::State_Raised},
                      HoverCase{"lightPressed", 0xFFFFFFFF, 0xFF2D3436, QStyle::State_Sunken}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlm::app
