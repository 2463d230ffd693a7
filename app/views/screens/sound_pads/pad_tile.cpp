/*
 * Draws one pad of the grid and fades its fill between colours. setValues stores new PadTileValues
 * and, when the target colour changes, restarts _fade from the colour now on screen; each fade
 * step writes _fill and repaints. paintEvent reads only _values and _fill: it draws the glow, the
 * rounded body, the number, the loop mark, the label lines from labelLines and the volume bar.
 * Each real change also renews the name set through IconControl from the number and centre text.
 */
#include "views/screens/sound_pads/pad_tile.h"

#include "theme/view_style.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace vlm::app {

namespace {

// kTileGlow is the inset on every side that leaves room for the glow rings; kLabelMargin is the
// text's side inset inside the body.
constexpr qreal kTileRadius = 14;
constexpr int kTileGlow = 6;
constexpr int kLabelMargin = 10;

// At most two lines of the text in the rectangle, the second cut with an ellipsis.
QStringList tileLabelLines(const QString& text, const QFont& font, int width)
{
    // Lines are taken from QTextLayout one at a time, so the loop stops at two lines or when the
    // text runs out, whichever comes first.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Only the second line can be last-and-cut: when text remains after it, the whole rest of
        // the text is taken and elided, so the ellipsis marks the cut.
        const bool isLast = lines.size() == 1 && line.textStart() + line.textLength() < text.size();
        // A word longer than the tile is wider than its line: it is cut too.
        const QString shown = isLast ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength()).trimmed();
        // Eliding also cuts a first line whose single word is wider than the width, because the
        // layout cannot break inside that word.
        lines.append(QFontMetrics(font).elidedText(shown, Qt::ElideRight, width));
    }
    layout.endLayout();
    return lines;
}

}  // namespace

PadTile::PadTile(int index, QWidget* parent) : TapTarget(parent)
{
    _values.index = index;
    setObjectName(QStringLiteral("padTile%1").arg(index + 1));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Starting at the target colour means the first paint shows the right fill with no fade.
    _fill = targetColor();
    _fade.setDuration(kFadeMs);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _fill = value.value<QColor>();
        update();
    });
}

void PadTile::setValues(const PadTileValues& values)
{
    // Equal values do nothing: no fade restart, no name change, no repaint.
    if (values == _values)
        return;
    const QColor before = targetColor();
    _values = values;
    const QColor after = targetColor();
    if (after != before) {
        _fade.stop();
        // The fade starts from _fill rather than from before, so a change arriving mid-fade
        // continues from the colour on screen.
        _fade.setStartValue(_fill);
        _fade.setEndValue(after);
        _fade.start();
    }
    // The painted label may be cut short: the tooltip gives it whole.
    IconControl::setName(this, SoundPadTexts::padNumber(_values.index) + QLatin1Char(' ') + centreText());
    update();
}

QString PadTile::centreText() const
{
    return _values.hasFile ? _values.label : SoundPadTexts::tapToLoad();
}

QFont PadTile::_labelFont() const
{
    QFont labelFont = font();
    labelFont.setBold(_values.hasFile);
    return labelFont;
}

QStringList PadTile::labelLines() const
{
    // A 96-wide tile leaves 96 - 2 * (6 + 10) = 64 for the text; the floor of 1 keeps the width
    // positive on a tile not yet laid out.
    const int inner = width() - 2 * (kTileGlow + kLabelMargin);
    return tileLabelLines(centreText(), _labelFont(), std::max(inner, 1));
}

QColor PadTile::targetColor() const
{
    if (!_values.hasFile)
        return QColor::fromRgba(kEmptyColor);
    return QColor::fromRgba(_values.isPlaying ? ViewStyle::kPurple : ViewStyle::kTeal);
}

void PadTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kTileGlow, kTileGlow, -kTileGlow, -kTileGlow);
    const bool sounding = _values.hasFile && _values.isPlaying;
    if (sounding) {
        // Each ring is a filled rounded rectangle of 7% violet, from the widest inward, so the
        // tint builds up toward the body: the outermost band gets one layer, the band next to the
        // body six.
        for (int ring = kTileGlow; ring > 0; --ring) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ViewStyle::color(ViewStyle::kPurple, 0.07));
            painter.drawRoundedRect(box.adjusted(-ring, -ring, ring, ring), kTileRadius + ring, kTileRadius + ring);
        }
    }
    painter.setBrush(_fill);
    painter.setPen(sounding ? QPen(QColor(255, 255, 255, 180), 2) : Qt::NoPen);
    painter.drawRoundedRect(box, kTileRadius, kTileRadius);

    const QColor ink = _values.hasFile ? QColor(Qt::white) : QColor::fromRgba(ViewStyle::kGrey);
    painter.setPen(ink);
    painter.setFont(ViewStyle::monospace(0.8));
    // Text sits 10 in from the sides and 8 from the top and bottom of the body.
    const QRectF inner = box.adjusted(kLabelMargin, 8, -kLabelMargin, -8);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, SoundPadTexts::padNumber(_values.index));
    if (_values.isLooping) {
        const int size = 16;
        painter.drawPixmap(QPointF(inner.right() - size, inner.top()), GlyphIcon::pixmap(GlyphIcon::Kind::repeatOne, ink, size));
    }

    const QFont labelFont = _labelFont();
    painter.setFont(labelFont);
    const QStringList lines = labelLines();
    const QFontMetrics metrics(labelFont);
    const qreal textHeight = metrics.lineSpacing() * lines.size();
    // The block of lines is centred on the body: two lines of spacing 18 are 36 high and start 18
    // above the centre.
    qreal y = box.center().y() - textHeight / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(inner.left(), y, inner.width(), metrics.lineSpacing()), Qt::AlignCenter, line);
        y += metrics.lineSpacing();
    }

    if (_values.hasFile) {
        // The volume track spans the text width, 4 high, 10 above the body's bottom edge.
        const QRectF track(inner.left(), box.bottom() - 10, inner.width(), 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70));
        painter.drawRoundedRect(track, 2, 2);
        QRectF filled = track;
        // The volume is clamped to 0..1, so out-of-range values give an empty or full bar; 0.5 on
        // a 64-wide track fills 32.
        filled.setWidth(track.width() * std::clamp(_values.volume, 0.0, 1.0));
        painter.setBrush(QColor(Qt::white));
        painter.drawRoundedRect(filled, 2, 2);
    }
}

}  // namespace vlm::app
