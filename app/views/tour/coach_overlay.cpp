/*
 * Shows the first-run tour's spotlight over a whole window and steps through it. The constructor
 * adds the overlay to the window's coach band and starts a 100 ms timer; `_refresh` runs on each
 * tick and on each layer resize, recomputing the hole and moving the card. Each step runs `_next`,
 * then `_rebuildCard`, then `_revealCurrent`, which scrolls the control into view and only then
 * clears `_revealing`, so the hole appears once the scroll has settled. `_onFinish` is the owner's
 * way to end the tour, and is used by both Skip and the last Next. The destructor puts back every
 * scroll bar the tour moved.
 */
#include "coach_overlay.h"

#include "coach_caption.h"
#include "coach_card.h"
#include "coach_marks.h"
#include "theme/app_theme.h"
#include "views/widgets/named_widgets.h"
#include "views/widgets/overlay/overlay_layer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vlm::app {

namespace {

// How long a scroll toward the next control animates.
constexpr int kScrollMs = 280;
// Wait after the scroll, or straight after the step change, before the hole is shown.
constexpr int kSettleMs = 40;
// How often the overlay polls the control's place.
constexpr int kFollowMs = 100;
// The control's centre is scrolled to 45% of the viewport's height from its top.
constexpr qreal kScrollFraction = 0.45;

// Finds the nearest enclosing QScrollArea that has a content widget, because the scroll target is
// measured in that widget's coordinates; returns null when there is none.
QScrollArea* scrollAreaAround(QWidget* widget)
{
    for (QWidget* at = widget->parentWidget(); at != nullptr; at = at->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(at); area != nullptr && area->widget() != nullptr)
            return area;
    }
    return nullptr;
}

}  // namespace

CoachOverlay::CoachOverlay(QWidget* window, std::vector<CoachStep> steps, std::function<void()> onFinish)
    : _steps(std::move(steps)), _onFinish(std::move(onFinish))
{
    // A strong focus policy plus the keyboard grab in showEvent keeps key presses on the overlay.
    setObjectName(QStringLiteral("coachOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    OverlayLayer* layer = OverlayLayer::of(window);
    layer->add(this, OverlayLayer::Band::coach);
    // Starts out covering the whole layer; `_refresh` keeps it matched when the parent changes
    // size.
    setGeometry(layer->rect());
    connect(layer, &OverlayLayer::resized, this, &CoachOverlay::_refresh);
    _follow.setInterval(kFollowMs);
    connect(&_follow, &QTimer::timeout, this, &CoachOverlay::_refresh);
    _follow.start();
    // The first card is built while `_revealing` is still true and `_hole` is empty, so it is
    // placed as if no control were lit.
    _rebuildCard();
}

CoachOverlay::~CoachOverlay()
{
    // Releases the keyboard only if this overlay holds the grab, leaving any other grab untouched.
    if (QWidget::keyboardGrabber() == this)
        releaseKeyboard();
    // The user comes back to the screen as the tour found it, not scrolled to its last step.
    for (const auto& [bar, value] : _foundScrolls) {
        // A scroll bar destroyed during the tour reads as null through its QPointer and is
        // skipped.
        if (!bar.isNull())
            bar->setValue(value);
    }
}

int CoachOverlay::index() const
{
    return _index;
}

int CoachOverlay::stepCount() const
{
    return static_cast<int>(_steps.size());
}

bool CoachOverlay::isRevealing() const
{
    return _revealing;
}

std::optional<QRectF> CoachOverlay::hole() const
{
    return _hole;
}

CoachCard* CoachOverlay::card() const
{
    return _card;
}

void CoachOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Key presses come here whatever has the focus beneath.
    grabKeyboard();
    // Runs after the grab so the overlay has focus as well as the keyboard.
    setFocus();
    // After the first frame.
    QTimer::singleShot(0, this, &CoachOverlay::_revealCurrent);
}

void CoachOverlay::_revealCurrent()
{
    // A step change before the timer fires raises `_revealGeneration`, so the stale settle returns
    // without touching `_revealing`.
    const int generation = ++_revealGeneration;
    auto settle = [this, generation]() {
        QTimer::singleShot(kSettleMs, this, [this, generation]() {
            if (generation != _revealGeneration)
                return;
            _revealing = false;
            _refresh();
        });
    };
    QWidget* target = NamedWidgets::find(_steps[static_cast<std::size_t>(_index)].target);
    QScrollArea* area = target != nullptr ? scrollAreaAround(target) : nullptr;
    // With no named control or no scroll area around it, there is nothing to scroll; the hole just
    // appears after kSettleMs.
    if (area == nullptr) {
        settle();
        return;
    }
    const QPoint inContent = target->mapTo(area->widget(), QPoint(0, 0));
    QScrollBar* bar = area->verticalScrollBar();
    // Records a bar only the first time the tour touches it, so later steps cannot overwrite the
    // value it had before the tour.
    if (std::none_of(_foundScrolls.begin(), _foundScrolls.end(), [bar](const auto& found) { return found.first == bar; }))
        _foundScrolls.emplace_back(bar, bar->value());
    // Example: control at y 1000 in the content, 40 high, viewport 600 high: 1000 + 20 − 270 =
    // 750, then clamped to the bar's range.
    const int wanted = inContent.y() + target->height() / 2 - qRound(area->viewport()->height() * kScrollFraction);
    // The animation belongs to the overlay and deletes itself when stopped; its finished signal
    // starts the settle.
    auto* scroll = new QPropertyAnimation(bar, "value", this);
    scroll->setDuration(kScrollMs);
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->setEndValue(std::clamp(wanted, bar->minimum(), bar->maximum()));
    connect(scroll, &QPropertyAnimation::finished, this, settle);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void CoachOverlay::_next()
{
    // On the last step the index stays put and the owner's callback ends the tour.
    if (_index + 1 >= stepCount()) {
        if (_onFinish)
            _onFinish();
        return;
    }
    ++_index;
    // Hides the hole during the scroll so it does not show at the control's old place.
    _revealing = true;
    _rebuildCard();
    _refresh();
    _revealCurrent();
}

void CoachOverlay::_refresh()
{
    std::optional<QRectF> hole;
    // Example: a 100×40 control at (10, 20) gives a hole at (2, 12) sized 116×56, with 8 added on
    // each side.
    if (!_revealing) {
        if (auto rect = liveCoachMountedRect(_steps[static_cast<std::size_t>(_index)].target))
            hole = QRectF(*rect).adjusted(-kHoleMargin, -kHoleMargin, kHoleMargin, kHoleMargin);
    }
    if (parentWidget() != nullptr && geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    // Nothing changed and the card is showing, so the timer's ticks cost no repaint.
    if (hole == _hole && !_card.isNull() && _card->isVisible())
        return;
    _hole = hole;
    _placeCard();
    update();
}

void CoachOverlay::_rebuildCard()
{
    // Deletes the previous step's card before its replacement is made; on the first call the
    // pointer is null.
    delete _card.data();
    const CoachStep& step = _steps[static_cast<std::size_t>(_index)];
    const CoachCaptionPlacement placement = placeCoachCaption(size(), _hole);
    // Skip gets `_onFinish` directly, and the final card is flagged when `_index` is the last
    // index.
    _card = new CoachCard(step.title(), step.body(), _index, stepCount(), _index + 1 == stepCount(), _onFinish,
                          [this]() { _next(); }, placement.width, this);
    _placeCard();
    _card->show();
}

void CoachOverlay::_placeCard()
{
    if (_card.isNull())
        return;
    const CoachCaptionPlacement placement = placeCoachCaption(size(), _hole);
    // With its width fixed, adjustSize gives the height the wrapped text needs before the card is
    // positioned.
    _card->setFixedWidth(qRound(placement.width));
    _card->adjustSize();
    const QPoint topLeft = placement.topLeft ? placement.topLeft->toPoint()
                                             : QPoint((width() - _card->width()) / 2, (height() - _card->height()) / 2);
    _card->move(topLeft);
}

void CoachOverlay::paintSpotlight(QPainter& painter, const QRectF& canvas, const std::optional<QRectF>& hole)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dim = QColor::fromRgba(kDim);
    // With no hole the whole canvas is dimmed and no outline is drawn.
    if (!hole) {
        painter.fillRect(canvas, dim);
        return;
    }
    QPainterPath whole;
    whole.addRect(canvas);
    QPainterPath cut;
    cut.addRoundedRect(*hole, kHoleRadius, kHoleRadius);
    // Subtracting the rounded hole from the full rectangle leaves the control undimmed, and a 2 px
    // outline in the theme's primary colour marks it.
    painter.fillPath(whole.subtracted(cut), dim);
    painter.setPen(QPen(QColor::fromRgba(AppTheme::kPrimary), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cut);
}

void CoachOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSpotlight(painter, QRectF(rect()), _hole);
}

void CoachOverlay::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from reaching any widget beneath.
    event->accept();
}

void CoachOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only a left-button release advances, whatever the point.
    if (event->button() == Qt::LeftButton)
        _next();
}

void CoachOverlay::keyPressEvent(QKeyEvent* event)
{
    // Key presses are swallowed, so shortcuts beneath do not fire while the tour runs.
    event->accept();
}

void CoachOverlay::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

bool CoachOverlay::focusNextPrevChild(bool)
{
    // Reporting that Tab was handled keeps focus from moving off the overlay.
    return true;
}

}  // namespace vlm::app
