/*
 * Holds the fixed facts of the layout sheet that do not depend on state. These are the order of
 * the nine mode cards, each mode's display name, and the option values that step forward on a tap.
 * nextSplitRatio and nextGridArrangement walk closed cycles, and the label functions give the text
 * shown in the option pills. Mode and arrangement names pass an English text and a translated text
 * to AppLocalizations::copy, while split ratios are plain numbers.
 */
#include "views/screens/live/parts/layout/layout_modes.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

const std::array<CameraPresetLayoutMode, 9>& layoutModeOrder()
{
    using Mode = CameraPresetLayoutMode;
    // A function-local static, built on the first call and returned by reference. The toolbar
    // creates its cards in exactly this order.
    static const std::array<Mode, 9> order{Mode::single, Mode::pictureInPicture, Mode::dualPip,
                                           Mode::sideBySide, Mode::splitVertical, Mode::triple,
                                           Mode::tripleVertical, Mode::grid, Mode::mosaic};
    return order;
}

QString layoutModeLabel(CameraPresetLayoutMode mode)
{
    using Mode = CameraPresetLayoutMode;
    // Each enumerator returns inside the switch, so the empty string after it is reached only for
    // a value outside the enum. The toolbar also uses these labels in card object names and the
    // header, so renaming a mode changes those too.
    switch (mode) {
    case Mode::sideBySide:
        return AppLocalizations::copy(QStringLiteral("Split"), QStringLiteral("แบ่งจอ"));
    case Mode::pictureInPicture:
        return AppLocalizations::copy(QStringLiteral("PiP"), QStringLiteral("ภาพซ้อน"));
    case Mode::single:
        return AppLocalizations::copy(QStringLiteral("Single"), QStringLiteral("เดี่ยว"));
    case Mode::grid:
        return AppLocalizations::copy(QStringLiteral("Grid"), QStringLiteral("ตาราง"));
    case Mode::triple:
        return AppLocalizations::copy(QStringLiteral("Triple"), QStringLiteral("3 ช่อง"));
    case Mode::dualPip:
        return AppLocalizations::copy(QStringLiteral("Dual PiP"), QStringLiteral("ซ้อนคู่"));
    case Mode::mosaic:
        return AppLocalizations::copy(QStringLiteral("Mosaic"), QStringLiteral("โมเสก"));
    case Mode::tripleVertical:
        return AppLocalizations::copy(QStringLiteral("3 Stack"), QStringLiteral("3 แนวตั้ง"));
    case Mode::splitVertical:
        return AppLocalizations::copy(QStringLiteral("2 Stack"), QStringLiteral("2 แนวตั้ง"));
    }
    return {};
}

SplitRatio nextSplitRatio(SplitRatio ratio)
{
    // The cycle is even → 70/30 → 30/70 → even. Any unknown value restarts at even.
    switch (ratio) {
    case SplitRatio::even:
        return SplitRatio::primaryLarger;
    case SplitRatio::primaryLarger:
        return SplitRatio::secondaryLarger;
    case SplitRatio::secondaryLarger:
        return SplitRatio::even;
    }
    return SplitRatio::even;
}

GridArrangement nextGridArrangement(GridArrangement arrangement)
{
    // A five-step cycle: quad, left, top, right, bottom feature, then back to quad.
    switch (arrangement) {
    case GridArrangement::quad:
        return GridArrangement::leftFeature;
    case GridArrangement::leftFeature:
        return GridArrangement::topFeature;
    case GridArrangement::topFeature:
        return GridArrangement::rightFeature;
    case GridArrangement::rightFeature:
        return GridArrangement::bottomFeature;
    case GridArrangement::bottomFeature:
        return GridArrangement::quad;
    }
    return GridArrangement::quad;
}

QString splitRatioLabel(SplitRatio ratio)
{
    switch (ratio) {
    case SplitRatio::primaryLarger:
        return QStringLiteral("70 / 30");
    case SplitRatio::secondaryLarger:
        return QStringLiteral("30 / 70");
    case SplitRatio::even:
        // even falls out of the switch on purpose, so it shares the 50 / 50 text with any unknown
        // value.
        break;
    }
    return QStringLiteral("50 / 50");
}

QString gridArrangementLabel(GridArrangement arrangement)
{
    switch (arrangement) {
    case GridArrangement::leftFeature:
        return AppLocalizations::copy(QStringLiteral("Left feature"), QStringLiteral("ซ้ายเด่น"));
    case GridArrangement::topFeature:
        return AppLocalizations::copy(QStringLiteral("Top feature"), QStringLiteral("บนเด่น"));
    case GridArrangement::rightFeature:
        return AppLocalizations::copy(QStringLiteral("Right feature"), QStringLiteral("ขวาเด่น"));
    case GridArrangement::bottomFeature:
        return AppLocalizations::copy(QStringLiteral("Bottom feature"), QStringLiteral("ล่างเด่น"));
    case GridArrangement::quad:
        // quad likewise falls through to share the 2×2 text with any unknown value.
        break;
    }
    return QStringLiteral("2×2");
}

}  // namespace vlm::app
