/*
 * Checks the overlay layer that a window's overlays share. Any widget in the window leads to the
 * same layer, and the layer stays hidden and lets the mouse through until one of its children is
 * shown. Each test builds a Window: an 800x600 window covered by a "shell" label, so childAt
 * returning the shell means the point fell through to the page. The tests also show that the band
 * a child is added with decides which child is on top, whatever order they were added in. The
 * layer stays above widgets added to the window later and follows the window's size.
 */
#include "views/widgets/overlay/overlay_layer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace vlm::app {
namespace {

struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The shell fills the window, so any point no overlay child covers must resolve to it.
    QLabel* shell = new QLabel(QStringLiteral("shell"), window.get());

    Window()
    {
        window->resize(800, 600);
        shell->setGeometry(window->rect());
        window->show();
    }
};

TEST(OverlayLayer, TakesTheMouseOnlyWhereItsChildrenAre)
{
    Window w;
    auto* layer = OverlayLayer::of(w.shell);
    EXPECT_EQ(layer, OverlayLayer::of(w.window.get()));
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(w.window->childAt(400, 300), w.shell);

    auto* card = new QLabel(QStringLiteral("card"));
    layer->add(card, OverlayLayer::Band::dialogs);
    card->setGeometry(100, 100, 200, 100);
    card->show();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(w.window->childAt(150, 150), card);
    EXPECT_EQ(w.window->childAt(400, 300), w.shell);

    card->hide();
    EXPECT_FALSE(layer->isVisible());
    card->show();
    // Deleting a shown child must hide the layer just as hiding the child did.
    delete card;
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(w.window->childAt(150, 150), w.shell);
}

TEST(OverlayLayer, FollowsTheWindowAndStaysAboveTheShell)
{
    Window w;
    auto* layer = OverlayLayer::of(w.shell);
    auto* scrim = new QWidget;
    layer->add(scrim, OverlayLayer::Band::sheets);
    scrim->setGeometry(layer->rect());
    scrim->show();
    // This label covers the whole window and is added after the layer, yet the scrim must still be
    // what childAt finds.
    auto* later = new QLabel(QStringLiteral("added after the layer"), w.window.get());
    later->setGeometry(w.window->rect());
    later->show();
    EXPECT_EQ(w.window->childAt(10, 10), scrim);

    w.window->resize(1000, 700);
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 1000, 700));
}

TEST(OverlayLayer, StacksByBandWhateverTheOrderOfAdding)
{
    Window w;
    auto* layer = OverlayLayer::of(w.shell);
    auto* snack = new QLabel(QStringLiteral("snack"));
    auto* dialog = new QLabel(QStringLiteral("dialog"));
    auto* banner = new QLabel(QStringLiteral("banner"));
    layer->add(snack, OverlayLayer::Band::snacks);
    layer->add(dialog, OverlayLayer::Band::dialogs);
    layer->add(banner, OverlayLayer::Band::banners);
    for (auto* child : {snack, dialog, banner}) {
        child->setGeometry(0, 0, 100, 100);
        child->show();
    }
    EXPECT_EQ(w.window->childAt(50, 50), snack);
    snack->hide();
    EXPECT_EQ(w.window->childAt(50, 50), dialog);
    dialog->hide();
    EXPECT_EQ(w.window->childAt(50, 50), banner);
}

}  // namespace
}  // namespace vlm::app
