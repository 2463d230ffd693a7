#pragma once

#include "models/camera/program_fx.h"

#include <QString>

#include <array>

namespace vlm::app {

// The tabs of the Effects sheet, in the order of its tab row.
enum class FxTab { on, branding, graphics, look, output };

inline constexpr std::array<FxTab, 5> kFxTabs = {FxTab::on, FxTab::branding, FxTab::graphics, FxTab::look,
                                                 FxTab::output};

// How many graphics of each tab are on air; the On tab counts them all. The transition, the
// emoji, the capture target, the output shape and the inset are never counted.
struct FxActiveCounts {
    int branding = 0;
    int graphics = 0;
    int look = 0;
    int output = 0;

    int on() const { return branding + graphics + look + output; }
    int of(FxTab tab) const;
};

FxActiveCounts activeCounts(const ProgramFx& fx);

QString tabLabel(FxTab tab);

}  // namespace vlm::app
