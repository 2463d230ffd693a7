#include "live_console_fixture.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card_style.h"

#include <QImage>
#include <QScrollBar>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;

// The share of a widget's drawn pixels that are light.
double lightShare(QWidget* widget)
{
    const QImage picture = widget->grab().toImage();
    qint64 light = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            light += QColor(picture.pixel(x, y)).lightness() > 150;
    }
    return picture.isNull() ? 1.0 : double(light) / (double(picture.width()) * picture.height());
}

class DarkSheetsTest : public LiveConsoleFixture {};

TEST_F(DarkSheetsTest, TheToolSheetsDrawWhatTheyScrollAndHoldOnTheirDarkFill)
{
    beMainWithCameras(4);
    // Short enough that every tool sheet's content scrolls.
    LiveVideoScreen& console = makeConsole(900, 420);
    for (const auto& [name, open] : {std::pair<const char*, void (LiveVideoScreen::*)()>{"effects", &LiveVideoScreen::showFxSheet},
                                     {"layout", &LiveVideoScreen::showLayoutSheet},
                                     {"menu", &LiveVideoScreen::openMenu}}) {
        (console.*open)();
        pumpEvents(400);
        const QList<BottomSheet*> sheets = console.findChildren<BottomSheet*>();
        ASSERT_EQ(sheets.size(), 1) << name;
        int shownBars = 0;
        for (QScrollBar* bar : sheets.front()->panel()->findChildren<QScrollBar*>()) {
            if (!bar->isVisible())
                continue;
            ++shownBars;
            EXPECT_LT(lightShare(bar), 0.05) << name << " " << bar->width() << "x" << bar->height();
        }
        // The sheets that scroll show their bar; the effects toolbar scrolls its rows without one.
        EXPECT_EQ(shownBars > 0, std::string(name) != "effects") << name;
        for (CardStyle* card : sheets.front()->panel()->findChildren<CardStyle*>()) {
            if (card->isVisibleTo(sheets.front()->panel()) && card->color() == std::nullopt) {
                EXPECT_LT(lightShare(card), 0.3) << name << " " << card->width() << "x" << card->height();
            }
        }
        sheets.front()->dismiss();
        pumpEvents(400);
    }
}

}  // namespace
}  // namespace vlm::app::testing
