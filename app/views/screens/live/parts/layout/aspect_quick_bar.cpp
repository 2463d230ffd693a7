/*
 * Paints the Shape control: a glyph and a label on the left, then a rounded track split into three
 * equal segments in kShapeAspects order, with a purple pill under the selected segment. setAspect
 * animates the pill's position, counted in segments, over 150 ms. segmentRect serves both painting
 * and hit testing, so taps land on what is drawn. Locking reserves room for a lock glyph at the
 * right, dims the whole bar and ignores releases.
 */
#include "views/screens/live/parts/layout/aspect_quick_bar.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/aspect_label.h"
#include "views/widgets/glyph_icon.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vlm::app {
namespace {

// This order sets each segment's index: 16:9 on the left, 9:16 in the middle, 1:1 on the right.
constexpr std::array<ProgramAspect, 3> kShapeAspects{ProgramAspect::landscape16x9, ProgramAspect::portrait9x16,
                                                ProgramAspect::square1x1};
constexpr int kShapeIconWidth = 20;
constexpr int kShapeLabelGap = 8;
constexpr int kShapeLockWidth = 24;

QString shapeText()
{
    return AppLocalizations::copy(QStringLiteral("Shape"), QStringLiteral("สัดส่วนจอ"));
}

QFont shapeFont(QFont font)
{
    font.setPixelSize(11);
    return font;
}

int aspectIndex(ProgramAspect aspect)
{
    for (std::size_t index = 0; index < kShapeAspects.size(); ++index) {
        if (kShapeAspects[index] == aspect)
            return int(index);
    }
    // An aspect that is not in the list falls back to index 0, so the pill and its box use the
    // 16:9 segment.
    return 0;
}

}  // namespace

AspectQuickBar::AspectQuickBar(std::function<void(ProgramAspect)> onSelect, QWidget* parent)
    : QWidget(parent), _onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("aspectQuickBar"));
    setAccessibleName(shapeText());
    setMinimumHeight(kMinimumHeight);
    setCursor(Qt::PointingHandCursor);
    _animation = new QVariantAnimation(this);
    _animation->setDuration(150);
    // Each animation frame moves the pill and repaints the bar.
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _pillPosition = value.toDouble();
        update();
    });
}

void AspectQuickBar::setAspect(ProgramAspect aspect)
{
    // Setting the same aspect again neither restarts the animation nor moves the pill.
    if (_aspect == aspect)
        return;
    _aspect = aspect;
    _animation->stop();
    // The animation starts from where the pill is drawn now, so a change during a slide continues
    // smoothly: a pill at 0.6 heading for 1 that is sent to 1:1 goes from 0.6 to 2.
    _animation->setStartValue(_pillPosition);
    _animation->setEndValue(double(aspectIndex(aspect)));
    _animation->start();
}

void AspectQuickBar::setLocked(bool locked)
{
    if (_isLocked == locked)
        return;
    _isLocked = locked;
    // Unlocking also clears the tooltip.
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(locked ? AppLocalizations::copy(QStringLiteral("Stop the stream to change the shape"),
                                               QStringLiteral("หยุดสตรีมก่อนจึงจะเปลี่ยนสัดส่วนได้"))
                      : QString());
    update();
}

int AspectQuickBar::_labelWidth() const
{
    // Measured, not fixed: the Thai label is wider than the English one.
    return kShapeIconWidth + QFontMetrics(shapeFont(font())).horizontalAdvance(shapeText()) + kShapeLabelGap;
}

QRectF AspectQuickBar::_controlRect() const
{
    const double left = _labelWidth();
    const double right = width() - (_isLocked ? kShapeLockWidth : 0);
    // The track starts after the label and ends before the lock room, inset 2 px top and bottom.
    // Its width is clamped at 0, so a very narrow bar yields an empty box rather than a negative
    // one.
    return {left, 2.0, std::max(0.0, right - left), height() - 4.0};
}

QRectF AspectQuickBar::segmentRect(ProgramAspect aspect) const
{
    const QRectF inner = _controlRect().adjusted(2, 2, -2, -2);
    // With a 246 px track, the inner width is 242 and each segment is about 80.67 px, so the 1:1
    // segment starts 161.33 px into the inner box.
    const double each = inner.width() / kShapeAspects.size();
    return {inner.left() + aspectIndex(aspect) * each, inner.top(), each, inner.height()};
}

void AspectQuickBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on the left button's release, and never while locked.
    if (_isLocked || event->button() != Qt::LeftButton)
        return;
    for (const ProgramAspect aspect : kShapeAspects) {
        // The first segment containing the point wins. A release on the label, or in the 2 px
        // margin around the segments, selects nothing.
        if (segmentRect(aspect).contains(event->position()) && _onSelect) {
            _onSelect(aspect);
            return;
        }
    }
}

void AspectQuickBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half opacity applies to everything painted after it, including the lock glyph.
    if (_isLocked)
        painter.setOpacity(0.5);
    const QColor grey(0x9A, 0xA0, 0xA6);
    // The 16 px glyph is centred vertically in the 20 px column reserved before the label.
    GlyphIcon::paint(painter, GlyphIcon::Kind::openInFull, grey, QRectF(0, height() / 2.0 - 8, 16, 16));
    QFont font = shapeFont(painter.font());
    painter.setFont(font);
    painter.setPen(grey);
    painter.drawText(QRectF(kShapeIconWidth, 0, _labelWidth() - kShapeIconWidth, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, shapeText());

    const QRectF control = _controlRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 15));
    painter.drawRoundedRect(control, control.height() / 2, control.height() / 2);
    const QRectF first = segmentRect(kShapeAspects[0]);
    // The pill is the first segment shifted by _pillPosition segment widths, so a position of 1.5
    // draws it halfway between 9:16 and 1:1.
    const QRectF pill = first.translated(first.width() * _pillPosition, 0);
    painter.setBrush(QColor::fromRgba(ViewStyle::kPurple));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    for (const ProgramAspect aspect : kShapeAspects) {
        // The text colour follows _aspect at once, while the pill is still sliding toward it.
        const bool selected = aspect == _aspect;
        painter.setPen(selected ? QColor(Qt::white) : QColor(255, 255, 255, 153));
        painter.drawText(segmentRect(aspect), Qt::AlignCenter, aspectLabel(aspect));
    }
    // The lock is drawn inside the 24 px kept free at the right, 4 px from that room's left edge.
    if (_isLocked)
        GlyphIcon::paint(painter, GlyphIcon::Kind::key, Qt::white,
                         QRectF(width() - kShapeLockWidth + 4, height() / 2.0 - 8, 16, 16));
}

}  // namespace vlm::app
