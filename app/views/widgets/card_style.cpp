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
    : QWidget(parent), child_(child), content_(new QWidget(this)), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(content_);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (child_ != nullptr) {
        contentLayout->addWidget(child_);
    }
    content_->installEventFilter(this);

    painted_ = targetDecoration();
    from_ = painted_;
    animation_.setDuration(kDecorationAnimationMs);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { onAnimationStep(value.toReal()); });
    applyContentShape();
}

CardStyle::~CardStyle()
{
    delete shadow_.data();
}

QWidget* CardStyle::child() const
{
    return child_;
}

bool CardStyle::isElevated() const
{
    return elevated_;
}

void CardStyle::setElevated(bool elevated)
{
    if (elevated_ != elevated) {
        elevated_ = elevated;
        animateToTarget();
    }
}

qreal CardStyle::radius() const
{
    return radius_;
}

void CardStyle::setRadius(qreal radius)
{
    // A negative or non-number radius would make an inside-out shape.
    const qreal sane = std::isfinite(radius) ? std::max<qreal>(radius, 0) : kDefaultRadius;
    if (radius_ != sane) {
        radius_ = sane;
        animateToTarget();
    }
}

std::optional<QMargins> CardStyle::padding() const
{
    return padding_;
}

void CardStyle::setPadding(std::optional<QMargins> padding)
{
    padding_ = padding;
    layout_->setContentsMargins(padding_.value_or(QMargins()));
    applyContentShape();
}

std::optional<QColor> CardStyle::color() const
{
    return color_;
}

void CardStyle::setColor(std::optional<QColor> color)
{
    if (color_ != color) {
        color_ = color;
        animateToTarget();
    }
}

const CardStyle::Decoration& CardStyle::paintedDecoration() const
{
    return painted_;
}

CardStyle::Decoration CardStyle::targetDecoration() const
{
    return Decoration{color_.value_or(QColor(Qt::white)), radius_, Elevation::forElevation(elevated_ ? 2 : 1)};
}

void CardStyle::animateToTarget()
{
    // Starts from what is on screen, so a change during an animation does not jump.
    from_ = painted_;
    animation_.stop();
    animation_.start();
}

void CardStyle::onAnimationStep(qreal progress)
{
    const Decoration target = targetDecoration();
    painted_ = Decoration{mix(from_.fill, target.fill, progress), mix(from_.radius, target.radius, progress),
                          mix(from_.shadows, target.shadows, progress)};
    if (progress >= 1.0) {
        painted_ = target;
    }
    applyContentShape();
    placeShadow();
    update();
}

void CardStyle::applyContentShape()
{
    if (padding_.has_value()) {
        content_->clearMask();
        return;
    }
    // Masks are aliased; the card's anti-aliased border hides the steps.
    const QRectF area(QPointF(0, 0), QSizeF(content_->size()));
    content_->setMask(QRegion(roundedShape(area, painted_.radius).toFillPolygon().toPolygon()));
}

void CardStyle::placeShadow()
{
    QWidget* parent = parentWidget();
    if (parent == nullptr || isWindow()) {
        delete shadow_.data();
        return;
    }
    if (shadow_.isNull()) {
        shadow_ = new CardShadow(parent);
    } else if (shadow_->parentWidget() != parent) {
        shadow_->setParent(parent);
    }
    shadow_->follow(geometry(), painted_.radius, painted_.shadows);
    shadow_->stackUnder(this);
    shadow_->setVisible(isVisible());
}

bool CardStyle::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        placeShadow();
        break;
    default:
        break;
    }
    return handled;
}

bool CardStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        applyContentShape();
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
    painter.setBrush(painted_.fill);
    painter.drawPath(roundedShape(area, std::max<qreal>(painted_.radius - 0.5, 0)));
}

}  // namespace vlm::app
