/*
 * Paints the broadcast button itself instead of leaving it to the style: a shadowed rounded body
 * with a two-colour horizontal gradient, then an icon or spinner centred together with the label.
 * setState picks the label from the state and runs the spinner only while connecting or
 * reconnecting. Spinner ticks and every state change trigger a repaint.
 */
#include "go_live_button.h"

#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

GoLiveButton::GoLiveButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("goLiveButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _spin.setDuration(900);
    _spin.setStartValue(0.0);
    _spin.setEndValue(360.0);
    _spin.setLoopCount(-1);
    connect(&_spin, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    // Sets the initial "Go Live" label; the spinner stays stopped because idle is not a connecting
    // state.
    setState(BroadcastState::idle);
}

bool GoLiveButton::_isConnecting() const
{
    return _state == BroadcastState::connecting || _state == BroadcastState::reconnecting;
}

void GoLiveButton::setState(BroadcastState state)
{
    _state = state;
    if (_isConnecting())
        setText(AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")));
    else if (state == BroadcastState::live)
        setText(AppLocalizations::copy(QStringLiteral("Stop Broadcast"), QStringLiteral("หยุดออกอากาศ")));
    else
        setText(AppLocalizations::copy(QStringLiteral("Go Live"), QStringLiteral("เริ่มไลฟ์")));
    // The spinner is started and stopped only on a transition, so repeated calls with a connecting
    // state do not restart the spin from zero.
    if (_isConnecting() && _spin.state() != QAbstractAnimation::Running)
        _spin.start();
    else if (!_isConnecting() && _spin.state() == QAbstractAnimation::Running)
        _spin.stop();
    update();
}

std::pair<QColor, QColor> GoLiveButton::_buttonColors(BroadcastState state)
{
    switch (state) {
    case BroadcastState::connecting:
    case BroadcastState::reconnecting:
        return {QColor::fromRgba(0xFFFFA500), QColor::fromRgba(0xB3FFA500)};
    case BroadcastState::live:
        return {RadioStyle::color(RadioStyle::kRed), RadioStyle::color(RadioStyle::kRed, 0.71)};
    // Idle and error share the purple-to-teal gradient, as does any value outside the listed
    // cases.
    case BroadcastState::idle:
    case BroadcastState::error:
        break;
    }
    return {RadioStyle::color(RadioStyle::kPurple), RadioStyle::color(RadioStyle::kTeal)};
}

QSize GoLiveButton::sizeHint() const
{
    return {240, kHeight};
}

void GoLiveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra 2 px trimmed at the bottom leaves room for the shadow drawn 3 px lower.
    const QRectF body = QRectF(rect()).adjusted(2, 2, -2, -4);
    // A soft shadow under the button: red while live, purple otherwise.
    const QColor shadow = RadioStyle::color(_state == BroadcastState::live ? RadioStyle::kRed : RadioStyle::kPurple, 0.18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawRoundedRect(body.translated(0, 3), 16, 16);
    const auto [from, to] = _buttonColors(_state);
    QLinearGradient gradient(body.topLeft(), body.topRight());
    gradient.setColorAt(0.0, from);
    gradient.setColorAt(1.0, to);
    painter.setBrush(gradient);
    painter.drawRoundedRect(body, 16, 16);

    // The bold font is set on the painter before measuring, so textWidth matches the text as
    // drawn.
    QFont bold = RadioStyle::scaled(font(), 1.15, QFont::Bold);
    painter.setFont(bold);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    const int iconSize = 22;
    // The icon, a 10 px gap and the text are centred as one group; a 240 px widget has its body
    // centre at 120, so a 100 px text gives a 132 px group starting at x = 54.
    const qreal left = body.center().x() - (textWidth + iconSize + 10) / 2.0;
    const QRectF iconRect(left, body.center().y() - iconSize / 2.0, iconSize, iconSize);
    if (_isConnecting()) {
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const int angle = static_cast<int>(_spin.currentValue().toDouble() * 16);
        painter.drawArc(iconRect.adjusted(3, 3, -3, -3), -angle, 270 * 16);
    } else {
        const auto kind = _state == BroadcastState::live ? GlyphIcon::Kind::stop : GlyphIcon::Kind::broadcast;
        painter.drawPixmap(iconRect.toRect(), GlyphIcon::pixmap(kind, Qt::white, iconSize));
    }
    painter.setPen(Qt::white);
    painter.drawText(QRectF(iconRect.right() + 10, body.top(), textWidth + 4, body.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

}  // namespace vlm::app
