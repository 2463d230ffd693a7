/*
 * Builds the floating message bar: a rounded frame coloured by the message's tone, a word-wrapped
 * plain-text label, and an action button only when the message has an action label. The button
 * emits actionTriggered. place sizes the bar and sets it at the bottom centre of a given area. A
 * left click released on the bar emits dismissRequested. Acting on either signal is left to
 * whoever owns the bar.
 */
#include "snack_bar.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace vlm::app {
namespace {

// Fill colour and its opacity, text colour, and action colour. The action colour is also used at
// 12 % for the hover background.
struct Look {
    QRgb fill;
    qreal fillOpacity;
    QRgb text;
    QRgb action;
};

// The studio's red, deepened so that white text on it keeps a contrast of at least 4.5 : 1.
constexpr QRgb kDeepRed = 0xFFD63031;
constexpr QRgb kWhite = 0xFFFFFFFF;

Look lookOf(SnackTone tone)
{
    switch (tone) {
    case SnackTone::error:
        return {kDeepRed, 1.0, kWhite, kWhite};
    case SnackTone::warning:
        return {ViewStyle::kOrange, 1.0, AppTheme::kOnSurface, AppTheme::kOnSurface};
    case SnackTone::success:
        return {ViewStyle::kGreen, 1.0, AppTheme::kOnSurface, AppTheme::kOnSurface};
    case SnackTone::neutral:
        break;
    }
    // Neutral, and any tone not matched above, gets the dark bar at 0.94 opacity with white text
    // and a teal action.
    return {AppTheme::kOnSurface, 0.94, kWhite, ViewStyle::kTeal};
}

}  // namespace

SnackBar::SnackBar(const SnackMessage& message, QWidget* parent) : QFrame(parent), _tone(message.tone)
{
    setObjectName(QStringLiteral("snackBar"));
    const Look look = lookOf(message.tone);
    setStyleSheet(QStringLiteral("QFrame#snackBar { background: %1; border-radius: 12px; }"
                                 "QLabel#snackBarText { color: %2; background: transparent; }"
                                 "QPushButton#snackBarAction { color: %3; background: transparent; border: none;"
                                 " border-radius: 8px; min-height: 0; padding: 8px 12px; }"
                                 "QPushButton#snackBarAction:hover { background: %4; }")
                      .arg(ViewStyle::css(look.fill, look.fillOpacity), ViewStyle::css(look.text),
                           ViewStyle::css(look.action), ViewStyle::css(look.action, 0.12)));
    auto* layout = new QHBoxLayout(this);
    // The right margin is smaller; the action button's own 12 px padding adds to it.
    layout->setContentsMargins(16, 6, 8, 6);
    layout->setSpacing(8);
    _label = new QLabel(message.text, this);
    _label->setObjectName(QStringLiteral("snackBarText"));
    _label->setTextFormat(Qt::PlainText);
    _label->setFont(AppTheme::font(TextRole::bodyMedium));
    _label->setWordWrap(true);
    _label->setMinimumHeight(36);
    // Stretch 1 gives the label whatever width the action button leaves.
    layout->addWidget(_label, 1);
    if (!message.actionLabel.isEmpty()) {
        _action = new QPushButton(message.actionLabel, this);
        _action->setObjectName(QStringLiteral("snackBarAction"));
        _action->setFont(AppTheme::font(TextRole::labelLarge));
        _action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(_action, 0, Qt::AlignVCenter);
        connect(_action, &QPushButton::clicked, this, &SnackBar::actionTriggered);
    }
}

QString SnackBar::text() const
{
    return _label->text();
}

void SnackBar::place(const QSize& area)
{
    // Example: an area 400 wide gives min(368, 640) = 368, one 1000 wide gives 640, and one 20
    // wide gives max(0, -12) = 0.
    const int width = std::max(0, std::min(area.width() - 2 * kSideMargin, kMaxWidth));
    // The word-wrapped label usually gives the bar a height for width, so the height follows the
    // chosen width.
    const int wanted = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    // The height is capped at the area's height less 24, and the bar sits 12 px above the area's
    // bottom edge.
    const int height = std::max(0, std::min(wanted, area.height() - 2 * kBottomMargin));
    setGeometry((area.width() - width) / 2, area.height() - kBottomMargin - height, width, height);
}

// The press is taken so that its release comes here rather than to the shell underneath.
void SnackBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SnackBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the bar counts, so dragging off the bar before releasing does not
    // dismiss it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit dismissRequested();
}

}  // namespace vlm::app
