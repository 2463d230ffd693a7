#include "live_console_fixture.h"
#include "support/color_contrast.h"
#include "views/screens/live/parts/menu/level_line.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/card_style.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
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

// The contrast of a text's ink against what it stands on, read off a picture of the sheet: the
// box's commonest colour is the ground, its pixel farthest from that the ink.
double inkContrast(const QImage& sheet, const QRect& box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[sheet.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = 0;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry) {
        if (entry.value() > most) {
            most = entry.value();
            ground = entry.key();
        }
    }
    double best = 1.0;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry)
        best = std::max(best, vlm::test::contrastRatio(entry.key(), ground));
    return best;
}

class DarkSheetsTest : public LiveConsoleFixture {};

TEST_F(DarkSheetsTest, EveryTextOfTheMenuSheetReadsOnItsDarkCards)
{
    beMainWithCameras(2);
    LiveVideoScreen& console = makeConsole(1280, 1000);
    console.openMenu();
    pumpEvents(400);
    const QList<BottomSheet*> sheets = console.findChildren<BottomSheet*>();
    ASSERT_EQ(sheets.size(), 1);
    QWidget* panel = sheets.front()->panel();
    auto* stack = panel->findChild<SecondaryStack*>();
    ASSERT_NE(stack, nullptr);
    for (int tab = 0; tab < 3; ++tab) {
        stack->setTab(tab);
        pumpEvents(200);
        const QImage picture = panel->grab().toImage();
        int texts = 0;
        const auto expectReadable = [&](QWidget* text, const QString& what, QRect box = {}) {
            // Scrolled out of the sheet's view: nothing of it is in the picture.
            if (!text->isVisibleTo(panel) || what.isEmpty() || text->visibleRegion().isEmpty())
                return;
            ++texts;
            box = box.isNull() ? text->rect() : box;
            box.moveTopLeft(text->mapTo(panel, box.topLeft()));
            EXPECT_GE(inkContrast(picture, box.intersected(picture.rect())), 4.5)
                << "tab " << tab << ": \"" << what.toStdString() << "\"";
        };
        for (QLabel* label : panel->findChildren<QLabel*>())
            expectReadable(label, label->text());
        for (LevelLine* meter : panel->findChildren<LevelLine*>())
            expectReadable(meter, meter->accessibleName());
        // The role segments and the buttons drawn on the sheet's own fill (text and outlined).
        for (QPushButton* button : panel->findChildren<QPushButton*>()) {
            const bool onTheFill = button->isFlat() || button->property("variant").toString() == QStringLiteral("outlined");
            // A disabled button is dimmed on purpose; readable contrast is asked of working controls.
            if ((!button->objectName().startsWith(QStringLiteral("roleSegment")) && !onTheFill) || !button->isEnabled())
                continue;
            // The label alone, right of the icon: an icon that shows does not make a label readable.
            const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            const int left = button->width() / 2 - (iconWidth + textWidth) / 2 + iconWidth;
            expectReadable(button, button->text(), QRect(left, 4, textWidth, button->height() - 8));
        }
        EXPECT_GT(texts, 0) << "tab " << tab;
    }
}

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
