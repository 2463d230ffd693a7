#include "overlay_gesture_mapping.h"

#include <algorithm>

namespace vlm::app {

namespace {

using Kind = ProgramLayoutPass::OverlayKind;

struct ScaleRange {
    double minimum;
    double maximum;
    // Wheel pixels per unit of scale.
    double wheelPixels;
};

// Lower thirds and the scoreboard are magnified; the logo and pictures are sized as a share
// of the canvas width, so they take finer steps.
ScaleRange scaleRangeOf(Kind kind)
{
    switch (kind) {
    case Kind::logo:
        return {0.05, 0.6, 1000};
    case Kind::imageOverlay:
        return {0.1, 0.95, 1000};
    case Kind::lowerThird:
    case Kind::scoreboard:
        break;
    }
    return {0.5, 2.5, 600};
}

double clampOffset(double offset)
{
    return std::clamp(offset, -1.0, 1.0);
}

// The offsets and scale of one overlay, read from and written back into a look.
struct Placement {
    double offsetX;
    double offsetY;
    double scale;
};

template <class Entry>
Entry* entryWithId(std::vector<Entry>& entries, const QString& id)
{
    const std::string wanted = id.toStdString();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == wanted; });
    return found == entries.end() ? nullptr : &*found;
}

// Applies `change` to the target's placement inside a copy of `fx`; none when the target is gone.
template <class Change>
std::optional<ProgramFx> withPlacement(const ProgramFx& fx, const OverlayTarget& target, Change change)
{
    ProgramFx changed = fx;
    const auto apply = [&](double& offsetX, double& offsetY, double& scale) {
        Placement placement{offsetX, offsetY, scale};
        change(placement);
        offsetX = placement.offsetX;
        offsetY = placement.offsetY;
        scale = placement.scale;
    };
    switch (target.kind) {
    case Kind::lowerThird:
        if (ProgramLowerThird* lowerThird = entryWithId(changed.lowerThirds, target.id)) {
            apply(lowerThird->offsetX, lowerThird->offsetY, lowerThird->scale);
            return changed;
        }
        return std::nullopt;
    case Kind::imageOverlay:
        if (ProgramImageOverlay* overlay = entryWithId(changed.imageOverlays, target.id)) {
            apply(overlay->offsetX, overlay->offsetY, overlay->scale);
            return changed;
        }
        return std::nullopt;
    case Kind::scoreboard:
        apply(changed.scoreboardOffsetX, changed.scoreboardOffsetY, changed.scoreboardScale);
        return changed;
    case Kind::logo:
        apply(changed.logoOffsetX, changed.logoOffsetY, changed.logoScale);
        return changed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<OverlayTarget> overlayAt(const std::vector<ProgramLayoutPass::OverlayBox>& overlays, QPointF canvasPoint)
{
    for (auto overlay = overlays.rbegin(); overlay != overlays.rend(); ++overlay) {
        if (overlay->box.contains(canvasPoint))
            return OverlayTarget{overlay->kind, overlay->id};
    }
    return std::nullopt;
}

std::optional<double> overlayScale(const ProgramFx& fx, const OverlayTarget& target)
{
    std::optional<double> scale;
    withPlacement(fx, target, [&](Placement& placement) { scale = placement.scale; });
    return scale;
}

std::optional<ProgramFx> movedOverlay(const ProgramFx& fx, const OverlayTarget& target, QSizeF canvas,
                                      QPointF canvasDelta, double startScale, double factor)
{
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    const ScaleRange range = scaleRangeOf(target.kind);
    return withPlacement(fx, target, [&](Placement& placement) {
        placement.offsetX = clampOffset(placement.offsetX + 2 * canvasDelta.x() / canvas.width());
        placement.offsetY = clampOffset(placement.offsetY + 2 * canvasDelta.y() / canvas.height());
        if (factor != 1)
            placement.scale = std::clamp(startScale * factor, range.minimum, range.maximum);
    });
}

std::optional<ProgramFx> scrolledOverlay(const ProgramFx& fx, const OverlayTarget& target, double scrollDown)
{
    const ScaleRange range = scaleRangeOf(target.kind);
    return withPlacement(fx, target, [&](Placement& placement) {
        placement.scale = std::clamp(placement.scale - scrollDown / range.wheelPixels, range.minimum, range.maximum);
    });
}

double wheelScrollDown(QPoint angleDelta, QPoint pixelDelta)
{
    // A notch is 120 eighths of a degree; 60 pixels a notch makes one notch down 0.9 of a
    // caption's scale and 0.06 less of a picture's width.
    constexpr double kPixelsPerNotch = 60;
    if (!pixelDelta.isNull())
        return -pixelDelta.y();
    return -angleDelta.y() / 120.0 * kPixelsPerNotch;
}

}  // namespace vlm::app
