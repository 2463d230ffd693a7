/*
 * Draws a rounded, bordered card around a content widget that holds the child, and keeps a sibling
 * CardShadow under it. The decoration on screen (fill, radius and shadows) is held in _painted.
 * Each setter that changes a property calls _animateToTarget, which saves _painted as _from and
 * restarts a 0-to-1 animation. Each animation step blends _from toward a freshly computed target,
 * reshapes the content mask, moves the shadow and repaints. The shadow is created lazily by
 * _placeShadow when the card is moved, resized, shown, hidden, reparented or restacked, and it is
 * deleted with the card.
 */
#include "card_style.h"

#include "views/widgets/card_shadow.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

QColor mix(const QColor& from, const QColor& to, qreal progress)
{
    // Each channel is rounded to the nearest integer: going from 0 to 255 at progress 0.5 gives
    // 127.5, which becomes 128.
    const auto channel = [progress](int start, int end) {
        return static_cast<int>(std::lround(start + (end - start) * progress));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

qreal mix(qreal from, qreal to, qreal progress)
{
    return from + (to - from) * progress;
}

// Shadows missing on one side fade from or to transparent at the same place.
std::vector<BoxShadow> mix(const std::vector<BoxShadow>& from, const std::vector<BoxShadow>& to, qreal progress)
{
    std::vector<BoxShadow> result;
    const size_t count = std::max(from.size(), to.size());
    for (size_t index = 0; index < count; ++index) {
        const auto transparent = [](BoxShadow shadow) {
            shadow.color.setAlpha(0);
            return shadow;
        };
        // Example: from has two shadows and to has one. At index 1 the end is from[1] with alpha
        // 0, so that shadow keeps its offset and blur and only fades out.
        const BoxShadow start = index < from.size() ? from[index] : transparent(to[index]);
        const BoxShadow end = index < to.size() ? to[index] : transparent(from[index]);
        result.push_back(BoxShadow{mix(start.color, end.color, progress),
                                   QPointF(mix(start.offset.x(), end.offset.x(), progress),
                                           mix(start.offset.y(), end.offset.y(), progress)),
                                   mix(start.blurRadius, end.blurRadius, progress)});
    }
    return result;
}

QPainterPath roundedShape(const QRectF& rectangle, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(rectangle, radius, radius);
    return shape;
}

}  // namespace

std::vector<BoxShadow> Elevation::forElevation(int level)
{
    // Levels 1 and 2 each give two shadows, so mix pairs them index by index when the card is
    // elevated or lowered.
    switch (level) {
    case 1:
        return {BoxShadow{QColor::fromRgba(0x146C5CE7), QPointF(0, 1), 6},
                BoxShadow{QColor::fromRgba(0x146C5CE7), QPointF(0, 4), 16}};
    case 2:
        return {BoxShadow{QColor::fromRgba(0x146C5CE7), QPointF(0, 2), 8},
                BoxShadow{QColor::fromRgba(0x1F6C5CE7), QPointF(0, 6), 24}};
    default:
        return {};
    }
}

CardStyle::CardStyle(QWidget* child, QWidget* parent)
    : QWidget(parent), _child(child), _content(new QWidget(this)), _layout(new QVBoxLayout(this))
{
    // setPadding changes only these outer margins to inset the content, while the inner layout
    // keeps the child flush with the content.
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(_content);
    auto* contentLayout = new QVBoxLayout(_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (_child != nullptr) {
        contentLayout->addWidget(_child);
    }
    // The content's resizes are watched so that its mask follows its size.
    _content->installEventFilter(this);

    // The first decoration is shown at once, without animation, and _from matches it so that the
    // first change starts from here.
    _painted = _targetDecoration();
    _from = _painted;
    _animation.setDuration(kDecorationAnimationMs);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _onAnimationStep(value.toReal()); });
    _applyContentShape();
}

CardStyle::~CardStyle()
{
    // The shadow is a child of the card's parent, not of the card, so it must be deleted here. If
    // it is already gone, the guarded pointer is null and nothing is deleted.
    delete _shadow.data();
}

QWidget* CardStyle::child() const
{
    return _child;
}

bool CardStyle::isElevated() const
{
    return _elevated;
}

void CardStyle::setElevated(bool elevated)
{
    if (_elevated != elevated) {
        _elevated = elevated;
        _animateToTarget();
    }
}

qreal CardStyle::radius() const
{
    return _radius;
}

void CardStyle::setRadius(qreal radius)
{
    // A negative or non-number radius would make an inside-out shape.
    const qreal sane = std::isfinite(radius) ? std::max<qreal>(radius, 0) : kDefaultRadius;
    // Example: -3 becomes 0, and NaN or infinity becomes kDefaultRadius. Only a different value
    // restarts the animation.
    if (_radius != sane) {
        _radius = sane;
        _animateToTarget();
    }
}

std::optional<QMargins> CardStyle::padding() const
{
    return _padding;
}

void CardStyle::setPadding(std::optional<QMargins> padding)
{
    // Padding applies at once, without animation and even when unchanged. A set padding drops the
    // mask, so the child is inset instead of clipped.
    _padding = padding;
    _layout->setContentsMargins(_padding.value_or(QMargins()));
    _applyContentShape();
}

std::optional<QColor> CardStyle::color() const
{
    return _color;
}

void CardStyle::setColor(std::optional<QColor> color)
{
    // An unset colour differs from any set colour, so clearing the colour also animates, toward
    // the palette's base.
    if (_color != color) {
        _color = color;
        _animateToTarget();
    }
}

// Elevated cards take level 2's shadows and others take level 1's; the radius is the one already
// sanitised by setRadius.
CardStyle::Decoration CardStyle::_targetDecoration() const
{
    // Without a colour of its own the card takes its surroundings' base: white in the studio,
    // dark on a dark sheet.
    return Decoration{_color.value_or(palette().color(QPalette::Base)), _radius, Elevation::forElevation(_elevated ? 2 : 1)};
}

void CardStyle::_animateToTarget()
{
    // Starts from what is on screen, so a change during an animation does not jump.
    _from = _painted;
    // A running animation ignores start, so it is stopped first to make it begin again at 0.
    _animation.stop();
    _animation.start();
}

void CardStyle::_onAnimationStep(qreal progress)
{
    // The target is read at every step, so a property or palette change during the animation is
    // followed.
    const Decoration target = _targetDecoration();
    _painted = Decoration{mix(_from.fill, target.fill, progress), mix(_from.radius, target.radius, progress),
                          mix(_from.shadows, target.shadows, progress)};
    // The last step sets the target itself, so no floating-point remainder of the blend stays on
    // screen.
    if (progress >= 1.0) {
        _painted = target;
    }
    _applyContentShape();
    _placeShadow();
    update();
}

void CardStyle::_applyContentShape()
{
    if (_padding.has_value()) {
        _content->clearMask();
        return;
    }
    // Masks are aliased; the card's anti-aliased border hides the steps.
    const QRectF area(QPointF(0, 0), QSizeF(_content->size()));
    // The mask uses integer points and the content's current size, so it is redone on every
    // content resize and on every radius step.
    _content->setMask(QRegion(roundedShape(area, _painted.radius).toFillPolygon().toPolygon()));
}

void CardStyle::_placeShadow()
{
    QWidget* parent = parentWidget();
    // A top-level card or a card without a parent has no sibling to stack under, so any existing
    // shadow is deleted. The guarded pointer then reads null, and a later call builds a new
    // shadow.
    if (parent == nullptr || isWindow()) {
        delete _shadow.data();
        return;
    }
    if (_shadow.isNull()) {
        _shadow = new CardShadow(parent);
    } else if (_shadow->parentWidget() != parent) {
        _shadow->setParent(parent);
    }
    _shadow->follow(geometry(), _painted.radius, _painted.shadows);
    // Stacking is redone on every call because siblings may have been raised between the card and
    // its shadow.
    _shadow->stackUnder(this);
    _shadow->setVisible(isVisible());
}

bool CardStyle::event(QEvent* event)
{
    // The base handler runs first so that geometry and visibility are already current when the
    // shadow is placed.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        _placeShadow();
        break;
    case QEvent::PaletteChange:
        // While the animation is idle, the fill snaps to the new palette base without animating.
        // While it runs, each step reads the new target itself.
        if (_animation.state() != QAbstractAnimation::Running) {
            _painted.fill = _targetDecoration().fill;
            update();
        }
        break;
    default:
        break;
    }
    return handled;
}

bool CardStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _content && event->type() == QEvent::Resize) {
        _applyContentShape();
    }
    return QWidget::eventFilter(watched, event);
}

void CardStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is drawn inside the card's rectangle, half a pixel in.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(kBorderColor), 1));
    painter.setBrush(_painted.fill);
    // Example: a radius of 16 draws the border with radius 15.5 on a rectangle inset by half a
    // pixel. The clamp keeps a radius below 0.5 from going negative.
    painter.drawPath(roundedShape(area, std::max<qreal>(_painted.radius - 0.5, 0)));
}

}  // namespace vlm::app
