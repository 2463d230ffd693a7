/*
 * Tests for the live screen's assets section, its add, edit and resize actions, and the size
 * dialog. AssetsFixture builds an AssetsSection on the shared parts fixture, with stub editors and
 * an image chooser. The stubs record what they were asked and return whatever answer the test set
 * beforehand. Each test acts on tiles or dialogs, then checks the ProgramFx kept by the view
 * model, so the path runs from a widget click through the section's actions into the view model
 * state.
 */
#include "parts_fixture.h"

#include "views/screens/live/parts/assets/asset_actions.h"
#include "views/screens/live/parts/assets/asset_size_dialog.h"
#include "views/screens/live/parts/assets/asset_tile.h"
#include "views/screens/live/parts/assets/assets_section.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using vlm::app::testing::clickWidget;

// Fixture whose answer fields are read only when an editor or chooser coroutine runs, so a test
// may set them after construction but before the click.
struct AssetsFixture : PartsFixture {
    // One entry per text-editor call, as "title|initial", so tests can check both the prompt and
    // the starting text.
    std::vector<QString> editedTexts;
    std::optional<QString> textAnswer;
    std::optional<ProgramLowerThird> lowerThirdAnswer;
    QString chosenImage;
    AssetsSection* section = nullptr;

    AssetsFixture()
    {
        AssetEditors editors;
        // Records the call and returns textAnswer; std::nullopt stands for a cancelled editor.
        editors.editText = [this](QWidget*, QString title, QString initial, QString) -> QCoro::Task<std::optional<QString>> {
            editedTexts.push_back(title + QStringLiteral("|") + initial);
            co_return textAnswer;
        };
        // Returns the preset answer but keeps the id of the lower third passed in, so the edited
        // copy still matches the entry being edited.
        editors.editLowerThird = [this](QWidget*, ProgramLowerThird third) -> QCoro::Task<std::optional<ProgramLowerThird>> {
            if (!lowerThirdAnswer)
                co_return std::nullopt;
            ProgramLowerThird edited = *lowerThirdAnswer;
            edited.id = third.id;
            co_return edited;
        };
        // The third argument is the image chooser, which always yields chosenImage, an empty path
        // unless a test sets one.
        section = host(new AssetsSection(*viewModel, editors,
                                         [this](QWidget*) -> QCoro::Task<QString> { co_return chosenImage; }));
    }

    // Tile labels in display order, used to compare the whole strip at once.
    std::vector<QString> labels() const
    {
        std::vector<QString> shown;
        for (AssetTile* tile : section->tiles())
            shown.push_back(tile->spec().label);
        return shown;
    }
    // First tile whose label matches, or nullptr, so a missing tile fails the later click rather
    // than a lookup.
    AssetTile* tileLabelled(const QString& label) const
    {
        for (AssetTile* tile : section->tiles()) {
            if (tile->spec().label == label)
                return tile;
        }
        return nullptr;
    }
    const ProgramFx& fx() const { return state().programFx; }
};

// A new look lists Scoreboard, Logo, Slate and Ticker in that order, followed by the add tile.
TEST(AssetsSectionTest, FreshLookOffersTheFourSingleGraphicsAfterAdd)
{
    AssetsFixture fixture;
    EXPECT_EQ(fixture.labels(), (std::vector<QString>{"Scoreboard", "Logo", "Slate", "Ticker"}));
    EXPECT_NE(fixture.section->findChild<QWidget*>(QStringLiteral("assetAddTile")), nullptr);
}

// Index 2 is the slate tile in the fresh order above; beRightBack makes it on air before the first
// tap.
TEST(AssetsSectionTest, SlateTapsBetweenStartingSoonAndOff)
{
    AssetsFixture fixture;
    ProgramFx fx = fixture.fx();
    fx.slate = ProgramSlate::beRightBack;
    fixture.viewModel->setProgramFx(fx);
    AssetTile* slate = fixture.section->tiles()[2];
    ASSERT_TRUE(slate->spec().isOnAir);
    // A tap on a slate that is on air turns it off, whatever slate was showing, and the label
    // stays "Slate".
    clickWidget(slate);
    EXPECT_EQ(fixture.fx().slate, ProgramSlate::none);
    EXPECT_EQ(slate->spec().label, QStringLiteral("Slate"));
    // A tap on a slate that is off always brings up startingSoon, not the slate shown before.
    clickWidget(slate);
    EXPECT_EQ(fixture.fx().slate, ProgramSlate::startingSoon);
    EXPECT_TRUE(slate->spec().isOnAir);
}

TEST(AssetsSectionTest, EmptyTickerAsksForItsTextAndStoresItTrimmed)
{
    // Trimmed text is stored and shown as the ticker's label. Text that trims to nothing, or a
    // cancel, leaves the ticker off and labelled "Ticker".
    const struct {
        std::optional<QString> answer;
        std::string stored;
        bool enabled;
        const char* label;
    } cases[] = {
        {QStringLiteral("  hello "), "hello", true, "hello"},
        {QStringLiteral("   "), "", false, "Ticker"},
        {std::nullopt, "", false, "Ticker"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        AssetsFixture fixture;
        fixture.textAnswer = entry.answer;
        clickWidget(fixture.tileLabelled(QStringLiteral("Ticker")));
        // The editor is a coroutine, so events are pumped for it to resume and apply the answer.
        vlm::test::pumpEvents(5);
        // The editor opens titled "News ticker" with empty initial text, because the fresh ticker
        // has none.
        EXPECT_EQ(fixture.editedTexts, std::vector<QString>{QStringLiteral("News ticker|")});
        EXPECT_EQ(fixture.fx().tickerText, entry.stored);
        EXPECT_EQ(fixture.fx().tickerEnabled, entry.enabled);
        EXPECT_EQ(fixture.section->tiles().back()->spec().label, QString::fromUtf8(entry.label));
    }
}

TEST(AssetsSectionTest, TapsApplyToTheLookAsItIsNow)
{
    AssetsFixture fixture;
    // The tile is captured before the look changes.
    AssetTile* scoreboard = fixture.tileLabelled(QStringLiteral("Scoreboard"));
    // Changed while the section still shows the look before it.
    ProgramFx fx = fixture.fx();
    fx.tickerText = "breaking";
    fx.tickerEnabled = true;
    // Blocking the view model's signals keeps the section from redrawing, so the tile still holds
    // the old look when it is tapped.
    QSignalBlocker quiet(fixture.viewModel.get());
    fixture.viewModel->setProgramFx(fx);
    quiet.unblock();
    clickWidget(scoreboard);
    // The tap enables the scoreboard but keeps the ticker change, so it must read the current
    // state rather than the tile's old copy.
    EXPECT_TRUE(fixture.fx().scoreboardEnabled);
    EXPECT_EQ(fixture.fx().tickerText, "breaking");
    EXPECT_TRUE(fixture.fx().tickerEnabled);
}

TEST(AssetsSectionTest, ImagesAreNumberedByPositionAndRemovalRenumbers)
{
    AssetsFixture fixture;
    for (const char* path : {"/data/fx_images/1_a.png", "/data/fx_images/2_b.png", "/data/fx_images/3_c.png"})
        fixture.viewModel->addImageOverlay(path);
    // Image tiles come before the four single graphics, numbered from 1 in the order they were
    // added.
    EXPECT_EQ(fixture.labels(), (std::vector<QString>{"Image 1", "Image 2", "Image 3", "Scoreboard", "Logo", "Slate", "Ticker"}));
    const std::string second = fixture.fx().imageOverlays[1].id;
    // After the first image is removed, the former second image moves to index 0 and is relabelled
    // "Image 1".
    fixture.viewModel->removeImageOverlay(fixture.fx().imageOverlays[0].id);
    vlm::test::pumpEvents(1);
    EXPECT_EQ(fixture.section->tiles()[0]->spec().id, second);
    EXPECT_EQ(fixture.section->tiles()[0]->spec().label, QStringLiteral("Image 1"));
    EXPECT_EQ(fixture.section->tiles()[1]->spec().label, QStringLiteral("Image 2"));
}

TEST(AssetsSectionTest, AddMenuChoicesActAtOnceOrThroughTheirEditor)
{
    // Each add-menu key maps to a check of the look. Score and slate apply at once, image goes
    // through the chooser, and lt goes through the lower-third editor.
    const struct {
        const char* key;
        std::function<bool(const AssetsFixture&)> done;
    } cases[] = {
        {"score", [](const AssetsFixture& f) { return f.fx().scoreboardEnabled; }},
        {"slate", [](const AssetsFixture& f) { return f.fx().slate == ProgramSlate::startingSoon; }},
        {"image",
         [](const AssetsFixture& f) {
             return f.fx().imageOverlays.size() == 1 && f.fx().imageOverlays[0].path == "/data/fx_images/9_pic.png";
         }},
        {"lt", [](const AssetsFixture& f) { return f.fx().lowerThirds.size() == 1 && f.fx().lowerThirds[0].title == "Host"; }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        AssetsFixture fixture;
        fixture.chosenImage = QStringLiteral("/data/fx_images/9_pic.png");
        ProgramLowerThird host;
        host.title = "Host";
        fixture.lowerThirdAnswer = host;
        QCoro::Task<> adding = fixture.section->showAddMenu();
        auto* menu = fixture.openDialog<ModalDialog>();
        ASSERT_NE(menu, nullptr);
        // Menu options are found by the object name "addOption:" followed by the key.
        clickWidget(menu->findChild<QWidget*>(QStringLiteral("addOption:") + QString::fromUtf8(entry.key)));
        // finish drives the add coroutine to its end after the menu choice, so any editor or
        // chooser step has been applied before the check.
        vlm::test::finish(adding);
        EXPECT_TRUE(entry.done(fixture));
    }
}

TEST(AssetsSectionTest, LowerThirdWithoutTextOrSourceIsNotAdded)
{
    // A lower third is added only if it has non-blank text or an automatic source. Whitespace-only
    // title and subtitle count as blank.
    const struct {
        const char* name;
        std::optional<ProgramLowerThird> answer;
        std::size_t added;
    } cases[] = {
        {"cancelled", std::nullopt, 0},
        {"blank", ProgramLowerThird{.title = "  ", .subtitle = " "}, 0},
        {"follows the player", ProgramLowerThird{.autoText = LowerThirdAuto::nowPlaying}, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        AssetsFixture fixture;
        fixture.lowerThirdAnswer = entry.answer;
        AssetEditors editors;
        // Local editors capture the case by reference and call addAssetLowerThird directly, so the
        // add path is tested without the menu.
        editors.editLowerThird = [&](QWidget*, ProgramLowerThird third) -> QCoro::Task<std::optional<ProgramLowerThird>> {
            if (!entry.answer)
                co_return std::nullopt;
            ProgramLowerThird edited = *entry.answer;
            edited.id = third.id;
            co_return edited;
        };
        QCoro::Task<> adding = addAssetLowerThird(fixture.section, *fixture.viewModel, editors);
        vlm::test::finish(adding);
        EXPECT_EQ(fixture.fx().lowerThirds.size(), entry.added);
    }
}

TEST(AssetsSectionTest, ResizeFromTheMenuMovesTheImageAndEndsWithDone)
{
    AssetsFixture fixture;
    fixture.viewModel->addImageOverlay("/data/fx_images/1_a.png");
    const AssetSpec image = fixture.section->tiles().front()->spec();
    // Resizing an image needs no editor, so an empty AssetEditors is passed.
    QCoro::Task<> resizing = resizeAsset(fixture.section, *fixture.viewModel, image, AssetEditors{});
    auto* dialog = fixture.openDialog<AssetSizeDialog>();
    ASSERT_NE(dialog, nullptr);
    // Moving the slider changes the scale at once, before Done; at its maximum the scale is 0.95.
    dialog->slider()->setValue(dialog->slider()->maximum());
    EXPECT_DOUBLE_EQ(fixture.fx().imageOverlays.front().scale, 0.95);
    clickWidget(dialog->findChild<QWidget*>(QStringLiteral("assetSizeDone")));
    vlm::test::finish(resizing);
    // Done keeps the last slider value rather than reverting it.
    EXPECT_DOUBLE_EQ(fixture.fx().imageOverlays.front().scale, 0.95);
}

TEST(AssetSizeDialogTest, OpensClampedAndSendsEachStep)
{
    // Constructor arguments are title, callback, maximum, minimum and stored value. The stored
    // value is shown clamped: 0.8 with maximum 0.6 opens at "60%". Slider steps map evenly onto
    // the range, so step 24 gives the maximum and step 0 the minimum. For example, step 23 over
    // 0.05..0.6 gives 0.05 + 23 * 0.55 / 24 = 0.6 - 0.55 / 24.
    const struct {
        double minimum;
        double maximum;
        double stored;
        int moveTo;
        double sent;
        const char* shownAtOpen;
    } cases[] = {
        {0.05, 0.6, 0.8, 23, 0.6 - 0.55 / 24, "60%"},
        {0.1, 0.95, 0.3, 24, 0.95, "30%"},
        {0.1, 0.95, 0.3, 0, 0.1, "30%"},
    };
    for (const auto& entry : cases) {
        std::vector<double> sent;
        AssetSizeDialog dialog(QStringLiteral("Size"), [&](double value) { sent.push_back(value); }, entry.maximum,
                               entry.minimum, entry.stored);
        EXPECT_EQ(dialog.valueText(), QString::fromUtf8(entry.shownAtOpen));
        // Opening the dialog sends nothing; only a slider move calls back, once per change.
        EXPECT_TRUE(sent.empty());
        dialog.slider()->setValue(entry.moveTo);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NEAR(sent.front(), entry.sent, 1e-9);
    }
}

}  // namespace
}  // namespace vlm::app::test
