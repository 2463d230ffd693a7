/*
 * Provides the DJ screen's custom-painted buttons. DeckButton turns each click into the stored
 * action, and runs it only while the button is enabled and an action is set. Each subclass paints
 * its own look. The play circle scales in with an overshoot whenever its play state or enabled
 * state changes. The round button swaps between a bright and a dim pixmap. The chunky button draws
 * an accent box with an icon above a label, and the small button changes its opacity on hover.
 */
#include "views/screens/dj/deck_buttons.h"

#include "views/screens/dj/dj_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QEasingCurve>
#include <QPainter>

namespace vlm::app {

namespace {

// Takes the colour by value and returns a copy with its alpha set from 0..1, so the caller's
// colour is left as it was.
QColor buttonAlpha(QColor color, double value)
{
    color.setAlphaF(static_cast<float>(value));
    return color;
}

}  // namespace

DeckButton::DeckButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // With no focus policy, clicking a deck control does not take keyboard focus from other
    // widgets.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (isEnabled() && _action)
            _action();
    });
}

void DeckButton::setAction(std::function<void()> action)
{
    _action = std::move(action);
}

CenterPlayButton::CenterPlayButton(QColor accent, QWidget* parent) : DeckButton(parent), _accent(accent)
{
    setFixedSize(kSize, kSize);
    QEasingCurve overshoot(QEasingCurve::BezierSpline);
    // The first control point's y of 1.56 lies above 1. The scale therefore runs from 0.85 past
    // 1.0 and then settles back to 1.0.
    overshoot.addCubicBezierSegment(QPointF(0.34, 1.56), QPointF(0.64, 1.0), QPointF(1.0, 1.0));
    _change.setEasingCurve(overshoot);
    _change.setDuration(250);
    _change.setStartValue(0.85);
    _change.setEndValue(1.0);
    // The scale is read in paintEvent, so each animation step only needs a repaint.
    connect(&_change, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

void CenterPlayButton::setValues(bool isPlaying, bool enabled)
{
    // The tooltip name is refreshed on every call, even when the early return below skips the
    // animation.
    IconControl::setName(this, isPlaying ? DjTexts::pause() : DjTexts::play());
    if (isPlaying == _isPlaying && enabled == isEnabled())
        return;
    _isPlaying = isPlaying;
    setEnabled(enabled);
    // Stopping first restarts the animation from 0.85 even when it is already running.
    _change.stop();
    _change.start();
}

void CenterPlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Once the animation has stopped, the button is drawn at full size instead of using its last
    // value.
    const double scale = _change.state() == QAbstractAnimation::Running ? _change.currentValue().toDouble() : 1.0;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    // The face is 44 px across, inset 4 px in the 52 px box. The halo below grows it back by 4 px
    // so that it fills the box.
    const QRectF circle(-kSize / 2.0 + 4, -kSize / 2.0 + 4, kSize - 8, kSize - 8);
    painter.setPen(Qt::NoPen);
    if (isEnabled()) {
        painter.setBrush(buttonAlpha(_accent, 0.35));
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        gradient.setColorAt(0, _accent.lighter(125));
        gradient.setColorAt(1, _accent);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor(255, 255, 255, 20));
    }
    painter.drawEllipse(circle);
    const QColor iconColor = isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 70);
    const QPixmap icon = GlyphIcon::pixmap(_isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play, iconColor, 26);
    // The 26 px icon is drawn at -13 so that it sits centred on the translated origin.
    painter.drawPixmap(QPointF(-13, -13), icon);
}

RoundIconButton::RoundIconButton(QPixmap brightIcon, QPixmap dimIcon, QWidget* parent)
    : DeckButton(parent), _bright(std::move(brightIcon)), _dim(std::move(dimIcon))
{
    setFixedSize(36, 36);
}

void RoundIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, isEnabled() ? 28 : 10));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    // The 18 px icon drawn at 9 px sits centred in the 36 px circle.
    painter.drawPixmap(9, 9, isEnabled() ? _bright : _dim);
}

ChunkyButton::ChunkyButton(QPixmap icon, QString label, QColor accent, QWidget* parent)
    : DeckButton(parent), _icon(std::move(icon)), _accent(accent)
{
    setText(label);
    setMinimumHeight(48);
}

void ChunkyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    painter.setPen(QPen(enabled ? buttonAlpha(_accent, 0.6) : QColor(255, 255, 255, 25), 1));
    // While the button is held down its fill deepens from 0.2 to 0.35 alpha.
    painter.setBrush(enabled ? buttonAlpha(_accent, isDown() ? 0.35 : 0.2) : QColor(255, 255, 255, 10));
    painter.drawRoundedRect(box, 12, 12);
    painter.setOpacity(enabled ? 1.0 : 0.35);
    // The 16 px icon sits centred 8 px from the top, and the label fills the band from 26 to 44 px
    // below it.
    painter.drawPixmap(QPointF((width() - 16) / 2.0, 8), _icon);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 26, width(), 18), Qt::AlignCenter, text());
}

SmallIconButton::SmallIconButton(QPixmap icon, QWidget* parent) : DeckButton(parent), _icon(std::move(icon))
{
    setFixedSize(40, 40);
}

void SmallIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn fully opaque under the mouse and at 0.75 opacity otherwise.
    painter.setOpacity(underMouse() ? 1.0 : 0.75);
    painter.drawPixmap((width() - _icon.width()) / 2, (height() - _icon.height()) / 2, _icon);
}

}  // namespace vlm::app
