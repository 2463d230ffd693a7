/*
 * Builds a console card whose top row is a flat button holding an icon, a title, the mode text and
 * a chevron, with a DestinationsBar beneath. Clicks on the row and the bar's manage request both
 * come out as openRadioRequested, and the bar's channel toggles pass on as toggleChannelRequested.
 * setState derives the mode text from the channels and then hands the same state to the bar.
 */
#include "broadcast_mode_card.h"

#include "console_card.h"
#include "console_palette.h"
#include "destinations_bar.h"
#include "l10n/app_localizations.h"
#include "models/broadcast_vm_state.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

BroadcastModeCard::BroadcastModeCard(QWidget* parent) : QFrame(parent)
{
    styleConsoleCard(this, QStringLiteral("liveBroadcastModeCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    _row = new QPushButton(this);
    _row->setObjectName(QStringLiteral("liveBroadcastModeRow"));
    _row->setCursor(Qt::PointingHandCursor);
    _row->setFlat(true);
    // The border and background are cleared so the button reads as a plain row inside the card.
    _row->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    _row->setMinimumHeight(32);
    auto* row = new QHBoxLayout(_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor text = QColor::fromRgba(ConsolePalette::kText);
    auto* icon = new QLabel(_row);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::broadcast, text, 18));
    row->addWidget(icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Broadcast Mode"), QStringLiteral("โหมดออกอากาศ")), _row);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(ViewStyle::css(ConsolePalette::kText)));
    row->addWidget(title);
    row->addStretch(1);
    _mode = new QLabel(_row);
    _mode->setObjectName(QStringLiteral("liveBroadcastMode"));
    _mode->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ConsolePalette::kMutedText)));
    row->addWidget(_mode);
    auto* chevron = new QLabel(_row);
    chevron->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, text, 18));
    row->addWidget(chevron);
    // Without this attribute the labels would take the mouse presses, and the row button would not
    // see the click.
    for (QLabel* label : {icon, title, _mode, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A signal-to-signal connection forwards the click without needing a slot on this card.
    connect(_row, &QPushButton::clicked, this, &BroadcastModeCard::openRadioRequested);
    column->addWidget(_row);
    _destinations = new DestinationsBar(this);
    connect(_destinations, &DestinationsBar::manageRequested, this, &BroadcastModeCard::openRadioRequested);
    connect(_destinations, &DestinationsBar::toggleChannelRequested, this, &BroadcastModeCard::toggleChannelRequested);
    column->addWidget(_destinations);
}

void BroadcastModeCard::setState(const BroadcastVmState& state)
{
    const auto& channels = state.channels;
    const bool anyEnabled =
        std::any_of(channels.begin(), channels.end(), [](const BroadcastChannel& channel) { return channel.isEnabled; });
    const bool anyReady = std::any_of(channels.begin(), channels.end(),
                                      [](const BroadcastChannel& channel) { return channel.isEnabled && channel.isSetUp(); });
    // The most advanced case wins. One ready channel gives Livestreaming even if others are
    // enabled but not set up. Enabled channels with none set up give Not set up. No enabled
    // channel, or no channels at all, give No destination.
    if (anyReady)
        _mode->setText(AppLocalizations::copy(QStringLiteral("Livestreaming"), QStringLiteral("ไลฟ์สตรีม")));
    else if (anyEnabled)
        _mode->setText(AppLocalizations::copy(QStringLiteral("Not set up"), QStringLiteral("ยังไม่ได้ตั้งค่า")));
    else
        _mode->setText(AppLocalizations::copy(QStringLiteral("No destination"), QStringLiteral("ยังไม่มีปลายทาง")));
    // The bar gets the full state after the label, whichever text was chosen.
    _destinations->setState(state);
}

QString BroadcastModeCard::modeText() const
{
    return _mode->text();
}

}  // namespace vlm::app
