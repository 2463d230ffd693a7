/*
 * Draws the selectable cards of the layout sheet. Each card is a dark 16:9 panel holding a
 * schematic of one layout mode, with the mode's name underneath. paintLayoutDiagram turns a mode
 * into rounded cells: diagramCells splits an area evenly, and diagramCell fills one box. The card
 * keeps its mode, its selection and its width. setSelected triggers a repaint, and setCardWidth
 * makes the layout reread sizeHint, whose height follows the width. The label set as the
 * accessible name at construction is also the text paintEvent draws and elides.
 */
#include "views/screens/live/parts/layout/layout_mode_card.h"

#include "theme/view_style.h"
#include "views/screens/live/parts/layout/layout_modes.h"

#include <QPainter>

namespace vlm::app {
namespace {

// Height of the text strip under the panel. Both sizeHint and paintEvent use it, so the reserved
// height and the drawn height match.
constexpr int kModeLabelHeight = 16;

// Opacity scales the colour's own alpha instead of replacing it. For example, an unselected colour
// at alpha 0.54 drawn at 0.62 ends near 0.33. The caller must already have turned the pen off, as
// paintLayoutDiagram does.
void diagramCell(QPainter& painter, const QRectF& box, const QColor& colour, double opacity)
{
    QColor fill = colour;
    fill.setAlphaF(colour.alphaF() * opacity);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 2, 2);
}

// Splits the area along the orientation into count equal cells with gap between neighbours.
// Example: width 100, count 3 and gap 3 give each (100 − 6) / 3 ≈ 31.33, with cells starting at 0,
// 34.33 and 68.67.
void diagramCells(QPainter& painter, const QRectF& area, int count, Qt::Orientation orientation, double gap, const QColor& colour)
{
    const double length = orientation == Qt::Horizontal ? area.width() : area.height();
    const double each = (length - gap * (count - 1)) / count;
    for (int index = 0; index < count; ++index) {
        const double start = index * (each + gap);
        diagramCell(painter,
             orientation == Qt::Horizontal ? QRectF(area.left() + start, area.top(), each, area.height())
                                           : QRectF(area.left(), area.top() + start, area.width(), each),
             colour, 0.62);
    }
}

}  // namespace

// save and restore keep the hint, pen and brush changes out of the caller's painter. The
// picture-in-picture modes draw the full area first, then fixed-size insets on top at the higher
// opacity 0.95, so the insets stand out over the base cell.
void paintLayoutDiagram(QPainter& painter, const QRectF& area, CameraPresetLayoutMode mode, const QColor& colour)
{
    using Mode = CameraPresetLayoutMode;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (mode) {
    case Mode::single:
        diagramCell(painter, area, colour, 0.62);
        break;
    case Mode::pictureInPicture:
        diagramCell(painter, area, colour, 0.62);
        // The inset is 15×10 px, set 3 px in from the right and bottom edges.
        diagramCell(painter, QRectF(area.right() - 3 - 15, area.bottom() - 3 - 10, 15, 10), colour, 0.95);
        break;
    case Mode::dualPip:
        diagramCell(painter, area, colour, 0.62);
        diagramCell(painter, QRectF(area.right() - 3 - 13, area.bottom() - 3 - 9, 13, 9), colour, 0.95);
        // The second inset is a little smaller than the single PiP inset and sits in the
        // bottom-left corner, mirroring the first.
        diagramCell(painter, QRectF(area.left() + 3, area.bottom() - 3 - 9, 13, 9), colour, 0.95);
        break;
    case Mode::sideBySide:
        diagramCells(painter, area, 2, Qt::Horizontal, 3, colour);
        break;
    case Mode::splitVertical:
        diagramCells(painter, area, 2, Qt::Vertical, 3, colour);
        break;
    case Mode::triple:
        diagramCells(painter, area, 3, Qt::Horizontal, 3, colour);
        break;
    case Mode::tripleVertical:
        diagramCells(painter, area, 3, Qt::Vertical, 3, colour);
        break;
    case Mode::grid:
    case Mode::mosaic: {
        // Grid and mosaic share the 2×2 shape; mosaic only narrows the gap to 1 px. Example: with
        // an area height of 40 and a gap of 3, each row is 18.5 tall and the second row starts at
        // top + 21.5.
        const double gap = mode == Mode::grid ? 3 : 1;
        const double half = (area.height() - gap) / 2;
        diagramCells(painter, QRectF(area.left(), area.top(), area.width(), half), 2, Qt::Horizontal, gap, colour);
        diagramCells(painter, QRectF(area.left(), area.top() + half + gap, area.width(), half), 2, Qt::Horizontal, gap, colour);
        break;
    }
    }
    painter.restore();
}

LayoutModeCard::LayoutModeCard(CameraPresetLayoutMode mode, std::function<void()> onTap, QWidget* parent)
    : PressableSurface(std::move(onTap), parent), _mode(mode)
{
    setCursor(Qt::PointingHandCursor);
    // The mode's label is stored as the accessible name, and paintEvent reads it back for the text
    // under the diagram.
    setAccessibleName(layoutModeLabel(mode));
}

void LayoutModeCard::setSelected(bool selected)
{
    // Returning early on an unchanged value avoids a needless repaint.
    if (_isSelected == selected)
        return;
    _isSelected = selected;
    update();
}

void LayoutModeCard::setCardWidth(int width)
{
    if (_cardWidth == width)
        return;
    _cardWidth = width;
    // updateGeometry rather than update, because the width changes sizeHint and the layout must
    // ask for it again.
    updateGeometry();
}

QSize LayoutModeCard::sizeHint() const
{
    // The height stacks an 8 px margin, a 16:9 diagram, 10 + 8 px, the label and a final 8 px. At
    // the default width 96: diagram = int(76 × 9 / 16) = 42, giving a height of 8 + 42 + 10 + 8 +
    // 16 + 8 = 92.
    const int diagram = int((_cardWidth - 20) * 9.0 / 16.0);
    return {_cardWidth, 8 + diagram + 10 + 8 + kModeLabelHeight + 8};
}

void LayoutModeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(ViewStyle::kPurple);
    // A selected card gets a faint accent tint (alpha 0.16), others a dark grey. Pressing or
    // hovering lightens either fill by 15%.
    QColor fill = _isSelected ? accent : QColor(0x2A, 0x2D, 0x31);
    if (_isSelected)
        fill.setAlphaF(0.16);
    if (isPressed() || isHovered())
        fill = fill.lighter(115);
    const qreal border = _isSelected ? 1.5 : 1.0;
    painter.setPen(QPen(_isSelected ? accent : QColor(255, 255, 255, 26), border));
    painter.setBrush(fill);
    // Inset by half the pen width so the whole border stroke falls inside the widget rect instead
    // of being clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 12, 12);

    // The panel follows the widget's actual width, with 8 px margins and a 16:9 height.
    const QRectF panel(8, 8, width() - 16, (width() - 16) * 9.0 / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x0B, 0x0D, 0x0F));
    painter.drawRoundedRect(panel, 4, 4);
    QColor diagramColour = _isSelected ? accent : QColor(Qt::white);
    if (!_isSelected)
        diagramColour.setAlphaF(0.54);
    // The schematic is inset 5 px inside the dark panel. Unselected cards draw it in white at 0.54
    // alpha, selected ones in the accent colour.
    paintLayoutDiagram(painter, panel.adjusted(5, 5, -5, -5), _mode, diagramColour);

    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    QColor text(Qt::white);
    if (!_isSelected)
        text.setAlphaF(0.7);
    painter.setPen(text);
    // The label starts 8 px below the panel. Text wider than the strip is cut with an ellipsis on
    // the right.
    const QRectF label(4, panel.bottom() + 8, width() - 8, kModeLabelHeight);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(accessibleName(), Qt::ElideRight, int(label.width())));
}

}  // namespace vlm::app
