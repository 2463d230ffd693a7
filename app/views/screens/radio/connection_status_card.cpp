/*
 * Shows the broadcast state as a coloured round dot and a localized status line, plus the live
 * duration, the LIVE badge or the retry reason depending on the state. The constructor builds the
 * row and calls setValues with idle, so a fresh card already reads as ready. Each later setValues
 * call recolours the dot, rewrites the label and toggles the optional parts. The text and shown
 * getters read those widgets back.
 */
#include "connection_status_card.h"

#include "l10n/app_localizations.h"
#include "util/format_utils.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// A fully rounded pill with a small red dot and "LIVE" in heavy spaced letters.
QWidget* makeLiveBadge(QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("liveBadge"));
    badge->setTextFormat(Qt::RichText);
    badge->setText(QStringLiteral("<span style=\"color:%1;\">●</span>&nbsp;LIVE").arg(RadioStyle::css(RadioStyle::kRed)));
    QFont font = RadioStyle::scaled(badge->font(), 0.85, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    badge->setFont(font);
    // The 11 px radius with small vertical padding rounds the ends into a pill; the fill and
    // border are the same red at 10 % and 31 % opacity.
    badge->setStyleSheet(QStringLiteral("#liveBadge { color: %1; background: %2; border: 1px solid %3; border-radius: 11px;"
                                        " padding: 2px 10px; }")
                             .arg(RadioStyle::css(RadioStyle::kRed), RadioStyle::css(RadioStyle::kRed, 0.10),
                                  RadioStyle::css(RadioStyle::kRed, 0.31)));
    return badge;
}

}  // namespace

ConnectionStatusCard::ConnectionStatusCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionStatusCard"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _dot = new QLabel(this);
    // With the 6 px border radius set in setValues, the 12 × 12 label renders as a circle.
    _dot->setFixedSize(12, 12);
    layout->addWidget(_dot);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("connectionStateLabel"));
    _label->setFont(RadioStyle::scaled(_label->font(), 1.05, QFont::DemiBold));
    texts->addWidget(_label);
    _duration = new QLabel(this);
    _duration->setObjectName(QStringLiteral("connectionDuration"));
    _duration->setFont(RadioStyle::scaled(_duration->font(), 0.85));
    _duration->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    texts->addWidget(_duration);
    _reason = new ElidedLabel(this);
    _reason->setObjectName(QStringLiteral("connectionRetryReason"));
    _reason->setFont(RadioStyle::scaled(_reason->font(), 0.85));
    _reason->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    texts->addWidget(_reason);
    layout->addLayout(texts, 1);
    _badge = makeLiveBadge(this);
    layout->addWidget(_badge);
    // Every widget must exist before this call, since setValues touches all of them.
    setValues(BroadcastState::idle, {});
}

QString ConnectionStatusCard::_statusLabel(BroadcastState state)
{
    switch (state) {
    case BroadcastState::connecting:
        return AppLocalizations::copy(QStringLiteral("Connecting…"), QStringLiteral("กำลังเชื่อมต่อ…"));
    case BroadcastState::reconnecting:
        return AppLocalizations::copy(QStringLiteral("Reconnecting…"), QStringLiteral("กำลังเชื่อมต่อใหม่…"));
    case BroadcastState::live:
        return AppLocalizations::copy(QStringLiteral("Broadcasting Live"), QStringLiteral("กำลังออกอากาศสด"));
    case BroadcastState::error:
        return AppLocalizations::copy(QStringLiteral("Connection Error"), QStringLiteral("การเชื่อมต่อผิดพลาด"));
    // Idle, like any value outside the listed cases, falls through to the text after the switch.
    case BroadcastState::idle:
        break;
    }
    return AppLocalizations::copy(QStringLiteral("Ready to Stream"), QStringLiteral("พร้อมสตรีม"));
}

QColor ConnectionStatusCard::dotColor(BroadcastState state)
{
    switch (state) {
    case BroadcastState::connecting:
    case BroadcastState::reconnecting:
        return RadioStyle::color(RadioStyle::kOrange);
    case BroadcastState::live:
        return RadioStyle::color(RadioStyle::kRed);
    case BroadcastState::error:
        return RadioStyle::color(RadioStyle::kLightRed);
    case BroadcastState::idle:
        break;
    }
    return RadioStyle::color(RadioStyle::kGrey);
}

void ConnectionStatusCard::setValues(BroadcastState state, const BroadcastStatistics& statistics,
                                     const std::optional<QString>& retryReason)
{
    const QColor colour = dotColor(state);
    // HexArgb keeps the colour's alpha in the stylesheet string.
    RadioStyle::setCss(_dot, QStringLiteral("background: %1; border-radius: 6px;").arg(colour.name(QColor::HexArgb)));
    _label->setText(_statusLabel(state));
    const bool live = state == BroadcastState::live;
    _duration->setVisible(live);
    _badge->setVisible(live);
    // The reason appears only while reconnecting and when one is given; in every other case the
    // label is emptied, so reasonText returns an empty string.
    const bool showsReason = state == BroadcastState::reconnecting && retryReason.has_value();
    _reason->setVisible(showsReason);
    _reason->setFullText(showsReason ? *retryReason : QString());
    // The duration text is only rewritten while live; once hidden it keeps its last value, which
    // durationText still returns.
    if (live) {
        _duration->setText(AppLocalizations::copy(QStringLiteral("Duration: "), QStringLiteral("ระยะเวลา: ")) +
                           FormatUtils::formatDuration(statistics.uptimeSeconds));
    }
}

QString ConnectionStatusCard::labelText() const
{
    return _label->text();
}

QString ConnectionStatusCard::durationText() const
{
    return _duration->text();
}

bool ConnectionStatusCard::isDurationShown() const
{
    // isHidden reflects only this label's own show or hide state, so the answer follows setValues
    // even while the card itself is not on screen.
    return !_duration->isHidden();
}

QString ConnectionStatusCard::reasonText() const
{
    return _reason->fullText();
}

bool ConnectionStatusCard::isReasonShown() const
{
    return !_reason->isHidden();
}

}  // namespace vlm::app
