/*
 * Turns the camera state into the option rows the layout sheet shows for the current mode.
 * layoutOptionRows walks a fixed order: one row per extra slot, then swap, orientation, split
 * ratio, grid arrangement, the frameless switch and the rounded-corners switch. Each is added only
 * where the mode calls for it. slotRow reads what one slot holds, and switchRow fills the two
 * switch rows. The rows are plain values that compare equal field by field.
 */
#include "views/screens/live/parts/layout/layout_option_rows.h"

#include "l10n/app_localizations.h"
#include "views/screens/live/parts/layout/layout_modes.h"
#include "views/widgets/isolated_text.h"

namespace vlm::app {
namespace {

using Mode = CameraPresetLayoutMode;
using Kind = LayoutOptionRow::Kind;
using Trailing = LayoutOptionRow::Trailing;

// Titles count from 2 because extra slot 0 is the second source: index 0 gives "Source 2". An
// image path takes precedence over a camera. A camera slot shows the camera name, plus its node
// name when there is one. An empty slot invites a tap. Only filled slots are highlighted and get a
// clear button.
LayoutOptionRow slotRow(const LocalCameraVmState& state, int index)
{
    LayoutOptionRow row;
    row.kind = Kind::slot;
    row.slotIndex = index;
    row.title = AppLocalizations::copy(QStringLiteral("Source %1"), QStringLiteral("ช่อง %1")).arg(index + 2);
    const std::optional<ProgramLayoutSlot> slot = state.programLayoutSlot(index);
    const std::optional<LocalCameraSource> camera = state.layoutSlotCamera(index);
    if (slot && !slot->imagePath.empty()) {
        row.icon = GlyphIcon::Kind::playScreen;
        row.subtitle = AppLocalizations::copy(QStringLiteral("Still image"), QStringLiteral("รูปภาพ"));
        row.isHighlighted = true;
        row.trailing = Trailing::clear;
    } else if (!camera) {
        row.icon = GlyphIcon::Kind::plus;
        row.subtitle = AppLocalizations::copy(QStringLiteral("Tap to add a camera or image"),
                                              QStringLiteral("แตะเพื่อเพิ่มกล้อง/รูป"));
    } else {
        row.icon = GlyphIcon::Kind::videocam;
        row.subtitle = isolatedText(camera->name);
        if (const std::optional<LocalCameraNode> node = state.layoutSlotNode(index))
            row.subtitle += QStringLiteral(" · ") + isolatedText(node->name);
        row.isHighlighted = true;
        row.trailing = Trailing::clear;
    }
    return row;
}

// A row whose switch shows, and is highlighted by, whether the option is on.
LayoutOptionRow switchRow(Kind kind, GlyphIcon::Kind icon, QString title, QString subtitle, bool isOn)
{
    LayoutOptionRow row;
    row.kind = kind;
    row.icon = icon;
    row.title = std::move(title);
    row.subtitle = std::move(subtitle);
    row.isHighlighted = isOn;
    row.trailing = Trailing::switchControl;
    row.isOn = isOn;
    return row;
}

}  // namespace

std::vector<LayoutOptionRow> layoutOptionRows(const LocalCameraVmState& state)
{
    std::vector<LayoutOptionRow> rows;
    const Mode mode = state.programLayoutMode;
    const ProgramFx& fx = state.programFx;
    // Single mode has no extra cells, so it gets no slot rows. Every other mode gets one per extra
    // slot the state reports.
    if (mode != Mode::single) {
        for (int index = 0; index < state.programLayoutExtraSlots(); ++index)
            rows.push_back(slotRow(state, index));
    }
    // Swap is offered only in the two-cell PiP and side-by-side modes, and only when slot 0 holds
    // a camera that can produce video.
    if (mode == Mode::pictureInPicture || mode == Mode::sideBySide) {
        const std::optional<LocalCameraSource> camera = state.layoutSlotCamera(0);
        if (camera && camera->canProduceVideo()) {
            LayoutOptionRow row;
            row.kind = Kind::swap;
            row.icon = GlyphIcon::Kind::compareArrows;
            row.title = AppLocalizations::copy(QStringLiteral("Swap with program"), QStringLiteral("สลับขึ้น Program"));
            row.subtitle = AppLocalizations::copy(QStringLiteral("Push the second cell onto the main output"),
                                                  QStringLiteral("ดันช่องรองขึ้นจอหลัก"));
            rows.push_back(row);
        }
    }
    // Orientation applies to side-by-side and triple. The icon and pill show the current
    // direction, and a tap flips it in applyLayoutOptionTap.
    if (mode == Mode::sideBySide || mode == Mode::triple) {
        const bool stacked = fx.splitDirection == SplitDirection::vertical;
        LayoutOptionRow row;
        row.kind = Kind::orientation;
        row.icon = stacked ? GlyphIcon::Kind::arrowDown : GlyphIcon::Kind::compareArrows;
        row.title = AppLocalizations::copy(QStringLiteral("Orientation"), QStringLiteral("แนววาง"));
        row.subtitle = stacked ? AppLocalizations::copy(QStringLiteral("Stacked — top / bottom"), QStringLiteral("เรียงบน/ล่าง"))
                               : AppLocalizations::copy(QStringLiteral("Columns — left / right"), QStringLiteral("เรียงซ้าย/ขวา"));
        row.trailing = Trailing::valuePill;
        row.value = stacked ? AppLocalizations::copy(QStringLiteral("Stacked"), QStringLiteral("แนวตั้ง"))
                            : AppLocalizations::copy(QStringLiteral("Columns"), QStringLiteral("แนวนอน"));
        rows.push_back(row);
    }
    // The split ratio row appears only for the two two-way split modes. Its pill shows the text
    // from splitRatioLabel.
    if (mode == Mode::sideBySide || mode == Mode::splitVertical) {
        LayoutOptionRow row;
        row.kind = Kind::splitRatio;
        row.icon = GlyphIcon::Kind::tune;
        row.title = AppLocalizations::copy(QStringLiteral("Split ratio"), QStringLiteral("สัดส่วนแบ่ง"));
        row.subtitle = AppLocalizations::copy(QStringLiteral("Size of each cell"), QStringLiteral("ขนาดของแต่ละช่อง"));
        row.trailing = Trailing::valuePill;
        row.value = splitRatioLabel(fx.splitRatio);
        rows.push_back(row);
    }
    // Only the plain grid offers arrangements, not the mosaic.
    if (mode == Mode::grid) {
        LayoutOptionRow row;
        row.kind = Kind::gridArrangement;
        row.icon = GlyphIcon::Kind::padGrid;
        row.title = AppLocalizations::copy(QStringLiteral("Grid arrangement"), QStringLiteral("รูปแบบตาราง"));
        row.subtitle = AppLocalizations::copy(QStringLiteral("How the four cells sit"), QStringLiteral("การจัดสี่ช่อง"));
        row.trailing = Trailing::valuePill;
        row.value = gridArrangementLabel(fx.gridArrangement);
        rows.push_back(row);
    }
    // One picture or a seamless mosaic has no gaps to take away.
    if (mode != Mode::single && mode != Mode::mosaic) {
        // The icon follows the current setting, like the switch and highlight that switchRow sets
        // from the same flag.
        rows.push_back(switchRow(Kind::frameless, fx.layoutBorderless ? GlyphIcon::Kind::openInFull : GlyphIcon::Kind::padGrid,
                                 AppLocalizations::copy(QStringLiteral("Frameless"), QStringLiteral("ไร้กรอบ")),
                                 AppLocalizations::copy(QStringLiteral("Edge-to-edge — no gaps between cells"),
                                                        QStringLiteral("ภาพชนขอบ ไม่มีช่องว่างระหว่างจอ")),
                                 fx.layoutBorderless));
    }
    // Rounded corners is added in every mode, so the list is never empty and always ends with this
    // row.
    rows.push_back(switchRow(Kind::roundedCorners, fx.roundedCorners ? GlyphIcon::Kind::ring : GlyphIcon::Kind::desktop,
                             AppLocalizations::copy(QStringLiteral("Rounded corners"), QStringLiteral("มุมมน")),
                             AppLocalizations::copy(QStringLiteral("Round the program corners"),
                                                    QStringLiteral("ทำมุมจอออกอากาศให้มน")),
                             fx.roundedCorners));
    return rows;
}

}  // namespace vlm::app
