#include "views/widgets/card_shadow.h"
#include "views/widgets/card_style.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include <optional>

namespace vlm::app {
namespace {

using test::pumpEvents;
using test::waitUntil;

const QColor kChildColor(255, 0, 0);

QWidget* solidChild(const QColor& color)
{
    auto* child = new QWidget;
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, color);
    child->setPalette(palette);
    return child;
}

QImage snapshot(QWidget& widget)
{
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

// Darkness summed over the colour channels: 0 for white.
int darkness(QRgb pixel)
{
    return 3 * 255 - qRed(pixel) - qGreen(pixel) - qBlue(pixel);
}

struct ClipCase {
    const char* name;
    std::optional<QMargins> padding;
    bool showsChildAtCorner;
};

TEST(CardStyleTest, WithoutPaddingTheChildIsClippedToTheRoundedCorners)
{
    // (2, 2) lies outside a radius-16 corner, and inside a child that starts at a 2 px padding.
    const ClipCase cases[] = {
        {"no padding", std::nullopt, false},
        {"zero padding", QMargins(0, 0, 0, 0), true},
        {"2 px padding", QMargins(2, 2, 2, 2), true},
    };
    for (const ClipCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        CardStyle card(solidChild(kChildColor));
        card.setPadding(entry.padding);
        card.resize(200, 120);
        card.show();
        const QImage image = snapshot(card);
        ASSERT_EQ(image.size(), QSize(200, 120));
        EXPECT_EQ(QColor(image.pixel(100, 60)), kChildColor);
        EXPECT_EQ(QColor(image.pixel(2, 2)) == kChildColor, entry.showsChildAtCorner);
        EXPECT_EQ(QColor(image.pixel(197, 117)) == kChildColor, entry.showsChildAtCorner);
        // Beside the corner the child shows either way.
        EXPECT_EQ(QColor(image.pixel(100, 3)), kChildColor);
    }
}

TEST(CardStyleTest, PaintsAWhiteBorderedCardAndAnimatesAColourChange)
{
    // A child without a background of its own lets the card show through.
    CardStyle card(new QWidget);
    card.setPadding(QMargins(20, 20, 20, 20));
    card.resize(200, 120);
    card.show();
    QImage image = snapshot(card);
    EXPECT_EQ(QColor(image.pixel(100, 60)), QColor(Qt::white));
    // The faint border darkens the edge a little, never much.
    EXPECT_GT(darkness(image.pixel(100, 0)), 0);
    EXPECT_LT(darkness(image.pixel(100, 0)), 60);
    EXPECT_EQ(QColor(image.pixel(100, 5)), QColor(Qt::white));

    const QColor target(0x20, 0x40, 0x80);
    card.setColor(target);
    // The change starts from what was on screen and ends at the new colour.
    EXPECT_EQ(QColor(card.grab().toImage().pixel(100, 60)), QColor(Qt::white));
    ASSERT_TRUE(waitUntil([&card, &target] { return QColor(card.grab().toImage().pixel(100, 60)) == target; },
                          1000));

    card.setColor(std::nullopt);
    ASSERT_TRUE(waitUntil([&card] { return QColor(card.grab().toImage().pixel(100, 60)) == QColor(Qt::white); },
                          1000));
}

TEST(CardStyleTest, ElevationLevelsGiveTheirShadows)
{
    const std::vector<BoxShadow> normal{{QColor::fromRgba(0x146C5CE7), QPointF(0, 1), 6},
                                        {QColor::fromRgba(0x146C5CE7), QPointF(0, 4), 16}};
    const std::vector<BoxShadow> elevated{{QColor::fromRgba(0x146C5CE7), QPointF(0, 2), 8},
                                          {QColor::fromRgba(0x1F6C5CE7), QPointF(0, 6), 24}};
    EXPECT_EQ(Elevation::forElevation(1), normal);
    EXPECT_EQ(Elevation::forElevation(2), elevated);
    EXPECT_TRUE(Elevation::forElevation(0).empty());
    EXPECT_TRUE(Elevation::forElevation(3).empty());
}

class CardShadowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page_.setAutoFillBackground(true);
        QPalette palette = page_.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page_.setPalette(palette);
        page_.resize(400, 300);
        card_ = new CardStyle(new QWidget, &page_);
        card_->setGeometry(100, 80, 200, 120);
        page_.show();
    }

    QWidget page_;
    CardStyle* card_ = nullptr;
};

TEST_F(CardShadowTest, TheShadowFallsOutsideTheCardWithoutTakingItsSpace)
{
    pumpEvents(50);
    QImage image = snapshot(page_);
    EXPECT_EQ(card_->geometry(), QRect(100, 80, 200, 120));
    const int belowNormal = darkness(image.pixel(200, 204));
    EXPECT_GT(belowNormal, 0);
    // The shadow falls down: less above the card than below it.
    EXPECT_LT(darkness(image.pixel(200, 76)), belowNormal);
    // The card itself covers its shadow.
    EXPECT_EQ(QColor(image.pixel(200, 140)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white));

    card_->setElevated(true);
    pumpEvents(300);
    image = snapshot(page_);
    EXPECT_GT(darkness(image.pixel(200, 204)), belowNormal);
    EXPECT_GT(darkness(image.pixel(200, 215)), 0);
}

TEST_F(CardShadowTest, TheShadowFollowsTheCard)
{
    card_->move(100, 20);
    pumpEvents(50);
    QImage image = snapshot(page_);
    EXPECT_GT(darkness(image.pixel(200, 144)), 0);
    EXPECT_EQ(QColor(image.pixel(200, 210)), QColor(Qt::white));

    card_->hide();
    image = snapshot(page_);
    EXPECT_EQ(QColor(image.pixel(200, 144)), QColor(Qt::white));
}

// The shadow of a card far taller than the largest one rendered, against one of exactly that
// size: their ends match pixel for pixel and their straight sides repeat the short card's middle.
TEST(CardShadowSlicesTest, ATallCardsShadowMatchesAShortOnesAtItsEndsAndAlongItsSides)
{
    const BoxShadow shadow{QColor(0, 0, 0, 90), QPointF(0, 0), 16};
    const qreal radius = 12;
    const int shortHeight = CardShadow::renderedCardSize(radius, shadow).height();
    const int tallHeight = 2400;
    const int reach = CardShadow::reach({shadow});
    const int top = reach + 10;
    const auto shadowImage = [&](int height) {
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page.setPalette(palette);
        page.resize(300, height + 2 * top);
        auto* cast = new CardShadow(&page);
        cast->follow(QRect(top, top, 200, height), radius, {shadow});
        page.show();
        pumpEvents(20);
        return snapshot(page);
    };
    const QImage shortImage = shadowImage(shortHeight);
    const QImage tallImage = shadowImage(tallHeight);
    const int half = shortHeight / 2;
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < top + half; ++y)
            ASSERT_EQ(shortImage.pixel(x, y), tallImage.pixel(x, y)) << x << "," << y;
        for (int fromBottom = 1; fromBottom <= top + half; ++fromBottom) {
            ASSERT_EQ(shortImage.pixel(x, shortImage.height() - fromBottom), tallImage.pixel(x, tallImage.height() - fromBottom))
                << x << "," << fromBottom;
        }
        for (int y : {top + tallHeight / 3, top + tallHeight / 2, top + tallHeight - half - 1})
            ASSERT_EQ(shortImage.pixel(x, top + half), tallImage.pixel(x, y)) << x << "," << y;
    }
    // The shadow is there to compare: dark beside the card, none far from it.
    EXPECT_GT(darkness(tallImage.pixel(reach + 10 + 200 + 2, top + tallHeight / 2)), 0);
    EXPECT_EQ(darkness(tallImage.pixel(299, top + tallHeight / 2)), 0);
}

}  // namespace
}  // namespace vlm::app
