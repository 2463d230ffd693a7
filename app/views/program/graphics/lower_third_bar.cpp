/*
 * Builds a two-line lower-third caption in one of four looks: a dark box with an accent strip,
 * stacked accent and dark boxes, shadowed text over an accent underline, or a box shaded from the
 * accent to dark. size() and paint() both go through _layout, which picks the style method. Each
 * style method computes its geometry and draws only when it is handed a painter, so the measured
 * size and the drawn picture come from the same arithmetic. The bar and gradient looks stack their
 * text through _lines, which elides each line to a width budget.
 */
#include "lower_third_bar.h"

#include "graphics_text.h"
#include "overlay_colors.h"
#include "theme/app_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace vlm::app {

TextLook titleStyle(const QColor& color)
{
    return {AppTheme::font(TextRole::titleSmall, 800), color};
}

TextLook subStyle(const QColor& color)
{
    return {AppTheme::font(TextRole::labelSmall), color};
}

// Only the second line is tested for blankness. A second line of spaces is stored empty, so every
// style treats it as absent and adds no height for it, while a non-blank one is kept with its
// spaces. The first line is kept as given, so a blank first line still takes the title's height.
LowerThirdBar::LowerThirdBar(QString firstLine, QString secondLine, LowerThirdStyle style, QColor accent)
    : _first(std::move(firstLine)), _second(secondLine.trimmed().isEmpty() ? QString() : std::move(secondLine)),
      _style(style), _accent(accent)
{
}

QSizeF LowerThirdBar::size() const
{
    return _layout(nullptr, QPointF());
}

void LowerThirdBar::paint(QPainter& painter, QPointF topLeft) const
{
    // Saving and restoring keeps the antialiasing hints from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    _layout(&painter, topLeft);
    painter.restore();
}

QSizeF LowerThirdBar::_layout(QPainter* painter, QPointF topLeft) const
{
    switch (_style) {
    case LowerThirdStyle::bar:
        return _bar(painter, topLeft);
    case LowerThirdStyle::boxed:
        return _boxed(painter, topLeft);
    case LowerThirdStyle::minimal:
        return _minimal(painter, topLeft);
    case LowerThirdStyle::gradient:
        return _gradient(painter, topLeft);
    }
    // Reached only for a value outside the four styles; it gives an empty size and draws nothing.
    return {};
}

QSizeF LowerThirdBar::_lines(QPainter* painter, QPointF topLeft, double maxWidth, const TextLook& first,
                             const TextLook& second, bool shadowed) const
{
    const SoftShadow* shadow = shadowed ? &GraphicsText::captionShadow() : nullptr;
    // The width is taken from the elided text, so it is the width actually drawn.
    const QString firstText = GraphicsText::elided(first.font, _first, maxWidth);
    double width = GraphicsText::width(first.font, firstText);
    double height = GraphicsText::height(first.font);
    if (painter != nullptr)
        GraphicsText::draw(*painter, topLeft, firstText, first.font, first.color, shadow);
    if (!_second.isEmpty()) {
        const QString secondText = GraphicsText::elided(second.font, _second, maxWidth);
        if (painter != nullptr)
            GraphicsText::draw(*painter, topLeft + QPointF(0, height), secondText, second.font, second.color, shadow);
        width = std::max(width, GraphicsText::width(second.font, secondText));
        height += GraphicsText::height(second.font);
    }
    return {width, height};
}

QSizeF LowerThirdBar::_bar(QPainter* painter, QPointF topLeft) const
{
    constexpr double kPadX = 12;
    constexpr double kPadY = 8;
    constexpr double kStripWidth = 4;
    constexpr double kStripHeight = 32;
    constexpr double kGap = 8;
    // With the constants above this is 284: 320 less both paddings, the strip and its gap.
    const double textMax = kMaxWidth - 2 * kPadX - kStripWidth - kGap;
    // Measured first without a painter, because the background box has to be filled before the
    // text goes on top of it, and the box's size depends on the text.
    const QSizeF lines = _lines(nullptr, {}, textMax, titleStyle(), subStyle(), false);
    const double inner = std::max(kStripHeight, lines.height());
    const QSizeF size(2 * kPadX + kStripWidth + kGap + lines.width(), 2 * kPadY + inner);
    if (painter != nullptr) {
        QPainterPath box;
        box.addRoundedRect(QRectF(topLeft, size), 6, 6);
        painter->fillPath(box, QColor::fromRgbF(0, 0, 0, 0.72f));
        QPainterPath strip;
        // The strip is centred in the inner height, and a corner radius of half its width rounds
        // its ends fully.
        strip.addRoundedRect(QRectF(topLeft.x() + kPadX, topLeft.y() + kPadY + (inner - kStripHeight) / 2, kStripWidth,
                                    kStripHeight),
                             kStripWidth / 2, kStripWidth / 2);
        painter->fillPath(strip, _accent);
        // Drawn with the same arguments as the measuring call, so the drawn lines match the
        // measured box.
        _lines(painter,
               QPointF(topLeft.x() + kPadX + kStripWidth + kGap, topLeft.y() + kPadY + (inner - lines.height()) / 2),
               textMax, titleStyle(), subStyle(), false);
    }
    return size;
}

QSizeF LowerThirdBar::_boxed(QPainter* painter, QPointF topLeft) const
{
    // The title colour is chosen against the accent, so it contrasts with the accent fill behind
    // it.
    TextLook title = titleStyle(fgOn(_accent));
    title.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const TextLook sub = subStyle();
    // The title is shown in capitals and, like the second line, is elided to 300, so that with 20
    // of padding each box stays within 320.
    const QString titleText = GraphicsText::elided(title.font, _first.toUpper(), kMaxWidth - 20);
    // 10 of padding left and right and 5 above and below; the text is drawn at (10, 5) to match.
    const QSizeF titleBox(20 + GraphicsText::width(title.font, titleText), 10 + GraphicsText::height(title.font));
    // Stays zero-sized without a second line, so the returned size is the title box alone.
    QSizeF subBox(0, 0);
    QString subText;
    if (!_second.isEmpty()) {
        subText = GraphicsText::elided(sub.font, _second, kMaxWidth - 20);
        subBox = QSizeF(20 + GraphicsText::width(sub.font, subText), 8 + GraphicsText::height(sub.font));
    }
    if (painter != nullptr) {
        painter->fillRect(QRectF(topLeft, titleBox), _accent);
        GraphicsText::draw(*painter, topLeft + QPointF(10, 5), titleText, title.font, title.color);
        if (!subText.isEmpty()) {
            // The second box hangs directly under the title box, left-aligned, and can be wider or
            // narrower than it.
            const QPointF subTop = topLeft + QPointF(0, titleBox.height());
            painter->fillRect(QRectF(subTop, subBox), QColor::fromRgbF(0, 0, 0, 0.82f));
            GraphicsText::draw(*painter, subTop + QPointF(10, 4), subText, sub.font, sub.color);
        }
    }
    return {std::max(titleBox.width(), subBox.width()), titleBox.height() + subBox.height()};
}

QSizeF LowerThirdBar::_minimal(QPainter* painter, QPointF topLeft) const
{
    // A heavier title than the other looks, always white and drawn with the caption shadow,
    // because there is no box behind it.
    const TextLook title{AppTheme::font(TextRole::titleSmall, 900), Qt::white};
    const TextLook sub = subStyle(QColor::fromRgbF(1, 1, 1, 0.85f));
    const SoftShadow& shadow = GraphicsText::captionShadow();
    const QString titleText = GraphicsText::elided(title.font, _first, kMaxWidth);
    // At least 34 wide, the length of the accent underline, so a short title still leaves room for
    // the underline.
    double width = std::max(34.0, GraphicsText::width(title.font, titleText));
    double y = GraphicsText::height(title.font);
    if (painter != nullptr) {
        GraphicsText::draw(*painter, topLeft, titleText, title.font, title.color, &shadow);
        // The 34 by 3 underline sits 3 below the title.
        painter->fillRect(QRectF(topLeft.x(), topLeft.y() + y + 3, 34, 3), _accent);
    }
    // Counts the 3 of space and the 3 of underline, so the size includes the underline even when
    // there is no second line. For example, a title 18 high gives a height of 24.
    y += 6;
    if (!_second.isEmpty()) {
        const QString subText = GraphicsText::elided(sub.font, _second, kMaxWidth);
        // Another 3 of space comes below the underline; in the example above, the second line
        // starts at 27.
        y += 3;
        if (painter != nullptr)
            GraphicsText::draw(*painter, topLeft + QPointF(0, y), subText, sub.font, sub.color, &shadow);
        width = std::max(width, GraphicsText::width(sub.font, subText));
        y += GraphicsText::height(sub.font);
    }
    return {width, y};
}

QSizeF LowerThirdBar::_gradient(QPainter* painter, QPointF topLeft) const
{
    constexpr double kLeft = 12;
    constexpr double kTop = 8;
    constexpr double kRight = 28;
    constexpr double kBottom = 8;
    const TextLook sub = subStyle(QColor::fromRgbF(1, 1, 1, 0.9f));
    // 280: the text keeps 12 on the left and 28 on the right, where the shading is faintest.
    const double textMax = kMaxWidth - kLeft - kRight;
    const QSizeF lines = _lines(nullptr, {}, textMax, titleStyle(), sub, true);
    const QSizeF size(kLeft + lines.width() + kRight, kTop + lines.height() + kBottom);
    if (painter != nullptr) {
        const QRectF box(topLeft, size);
        QPainterPath shape;
        shape.addRoundedRect(box, 6, 6);
        // The fill runs from the accent at 92 % opacity on the left to translucent black on the
        // right.
        QColor start = _accent;
        start.setAlphaF(0.92f);
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, start);
        fill.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.3f));
        painter->fillPath(shape, fill);
        painter->save();
        // The 4-wide accent edge is clipped to the rounded shape so its corners follow the box.
        // The save and restore drop that clip before the text is drawn.
        painter->setClipPath(shape);
        painter->fillRect(QRectF(box.topLeft(), QSizeF(4, box.height())), _accent);
        painter->restore();
        // The text is shadowed here, as in the measuring call, because the right side of the fill
        // is mostly see-through.
        _lines(painter, topLeft + QPointF(kLeft, kTop), textMax, titleStyle(), sub, true);
    }
    return size;
}

}  // namespace vlm::app
