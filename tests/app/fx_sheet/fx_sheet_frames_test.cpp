#include "fx_sheet_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vlm::app::testing {
namespace {

using vlm::test::waitUntil;

// The mean of the red, green and blue bytes of a frame handed to the host.
double meanOf(const vlm::test::FakeHost::Call& call)
{
    const auto* map = call.arguments.get<engine::EncodableMap>();
    const engine::EncodableValue* value = map ? map->find("rgba") : nullptr;
    const auto* rgba = value ? value->get<std::vector<std::uint8_t>>() : nullptr;
    if (!rgba || rgba->empty())
        return -1;
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t index = 0; index + 3 < rgba->size(); index += 4 * 37) {
        sum += (*rgba)[index] + (*rgba)[index + 1] + (*rgba)[index + 2];
        count += 3;
    }
    return sum / static_cast<double>(count);
}

class FxSheetFrames : public FxSheetFixture {};

// The graphics are drawn for the Main; its transport here records and sends nothing.
TEST_F(FxSheetFrames, ASwitchFlippedInTheSheetShowsInTheFramesOnAir)
{
    publish(LocalCameraRole::main, camera().state().localNodeId, true);
    setFx(fx().copyWith({.slate = ProgramSlate::startingSoon}));
    makeShell();
    goLiveWithVideo(ProgramCaptureTarget::production);
    ASSERT_TRUE(waitUntil([&]() { return framesSent().size() >= 3; }, 5000));
    const double lit = meanOf(framesSent().back());
    ASSERT_GT(lit, 1);

    toolbar = showFxSheet(shell.get(), {&camera(), &broadcast(), &broadcastBridge});
    settle();
    EXPECT_EQ(toolbar->tab(), FxTab::on);
    showTab(FxTab::look);
    const std::size_t sentBefore = framesSent().size();
    trailing<ToggleSwitch>(QStringLiteral("Fade to black"))->click();
    settle();
    EXPECT_TRUE(fx().fadeToBlack);
    EXPECT_EQ(fx().slate, ProgramSlate::startingSoon);
    ASSERT_TRUE(waitUntil([&]() { return meanOf(framesSent().back()) < 1; }, 5000))
        << "lit " << lit << ", last " << meanOf(framesSent().back());
    const auto frames = framesSent();
    // The dip eases to black: the first frame darker than before is where the switch shows.
    const auto firstDarker = std::find_if(frames.begin() + static_cast<std::ptrdiff_t>(sentBefore), frames.end(),
                                          [lit](const vlm::test::FakeHost::Call& call) { return meanOf(call) < lit * 0.9; });
    const auto firstDark = std::find_if(firstDarker, frames.end(),
                                        [](const vlm::test::FakeHost::Call& call) { return meanOf(call) < 1; });
    std::printf("FX frames handed over from the switch until it shows: %td, until black: %td\n",
                std::distance(frames.begin() + static_cast<std::ptrdiff_t>(sentBefore), firstDarker) + 1,
                std::distance(frames.begin() + static_cast<std::ptrdiff_t>(sentBefore), firstDark) + 1);

    // Off again on the On tab: the picture comes back.
    showTab(FxTab::on);
    trailing<ToggleSwitch>(QStringLiteral("Fade to black"))->click();
    settle();
    EXPECT_FALSE(fx().fadeToBlack);
    ASSERT_TRUE(waitUntil([&]() { return meanOf(framesSent().back()) > lit * 0.9; }, 5000))
        << "lit " << lit << ", last " << meanOf(framesSent().back());
}

}  // namespace
}  // namespace vlm::app::testing
