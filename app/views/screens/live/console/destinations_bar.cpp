/*
 * Shows the broadcast's channels as chips in a wrapping row, after a tower icon and the title and
 * ending with the manage button. chipsOf turns the state into chip values. setState rebuilds the
 * chips only when those values change, and wires each chip's click to toggleChannelRequested with
 * its channel id. The manage button's click becomes manageRequested.
 */
#include "destinations_bar.h"

#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "models/broadcast_vm_state.h"
#include "theme/view_style.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QPushButton>

namespace vlm::app {

DestinationsBar::DestinationsBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveDestinationsBar"));
    _flow = new FlowLayout(this, 8);
    _flow->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tower, QColor::fromRgba(ConsolePalette::kMutedText), 16));
    // Fixed at the chips' 32 px height, so the icon, the title and the chips line up in one row.
    icon->setFixedHeight(32);
    _flow->addWidget(icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Destinations"), QStringLiteral("ปลายทาง")), this);
    title->setFixedHeight(32);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(ViewStyle::css(ConsolePalette::kText)));
    _flow->addWidget(title);
    _manage = new QPushButton(this);
    _manage->setObjectName(QStringLiteral("liveManageDestinations"));
    _manage->setFixedHeight(32);
    _manage->setCursor(Qt::PointingHandCursor);
    // The studio's filled-button rule would make it 48 px high and purple on hover.
    _manage->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 8px;"
                                          " min-height: 0; padding: 0 10px; font-size: 13px; }"
                                          " QPushButton:hover { background: %3; }")
                               .arg(ViewStyle::css(ConsolePalette::kText), ViewStyle::css(0xFFFFFFFF, 0.06),
                                    ViewStyle::css(0xFFFFFFFF, 0.18)));
    connect(_manage, &QPushButton::clicked, this, &DestinationsBar::manageRequested);
    _flow->addWidget(_manage);
}

std::vector<ChannelChip::Values> DestinationsBar::chipsOf(const BroadcastVmState& state)
{
    std::vector<ChannelChip::Values> chips;
    for (const BroadcastChannel& channel : state.channels) {
        // A channel without a runtime counts as not live.
        const ChannelRuntime* runtime = state.runtimes.find(channel.id);
        chips.push_back({channel.id, channel.name, channel.isEnabled, runtime && runtime->state == BroadcastState::live,
                         channel.isSetUp()});
    }
    return chips;
}

std::vector<ChannelChip*> DestinationsBar::chips() const
{
    std::vector<ChannelChip*> chips;
    // Only ChannelChip items are returned; the cast skips the icon, the title and the manage
    // button.
    for (int index = 0; index < _flow->count(); ++index) {
        if (auto* chip = qobject_cast<ChannelChip*>(_flow->itemAt(index)->widget()))
            chips.push_back(chip);
    }
    return chips;
}

void DestinationsBar::setState(const BroadcastVmState& state)
{
    std::vector<ChannelChip::Values> next = chipsOf(state);
    // _hasShown makes the first call build even when there are no channels, since an empty list
    // equals the empty _shown.
    if (_hasShown && next == _shown)
        return;
    _hasShown = true;
    // Old chips are deleted rather than reused; every rebuild wires fresh ones.
    for (ChannelChip* chip : chips()) {
        _flow->removeWidget(chip);
        delete chip;
    }
    // Taken out and added back after the new chips, so it stays last in the row.
    _flow->removeWidget(_manage);
    for (const ChannelChip::Values& values : next) {
        auto* chip = new ChannelChip(values, this);
        const QString id = values.channelId;
        // Each chip reports its own channel id, copied into the slot.
        connect(chip, &ChannelChip::clicked, this, [this, id]() { emit toggleChannelRequested(id); });
        _flow->addWidget(chip);
    }
    _flow->addWidget(_manage);
    // With no channel the button invites adding one; otherwise it manages the existing ones.
    if (next.empty()) {
        _manage->setText(AppLocalizations::copy(QStringLiteral("Add a server"), QStringLiteral("เพิ่มเซิร์ฟเวอร์")));
        _manage->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus, QColor::fromRgba(ConsolePalette::kText)));
        _manage->setToolTip(AppLocalizations::copy(QStringLiteral("Configure RTMP servers on the Radio tab"),
                                                   QStringLiteral("ตั้งค่าเซิร์ฟเวอร์ RTMP ที่แท็บ Radio")));
    } else {
        _manage->setText(AppLocalizations::copy(QStringLiteral("Manage"), QStringLiteral("จัดการ")));
        _manage->setIcon(GlyphIcon::icon(GlyphIcon::Kind::tune, QColor::fromRgba(ConsolePalette::kText)));
        _manage->setToolTip(AppLocalizations::copy(QStringLiteral("Configure RTMP servers"), QStringLiteral("ตั้งค่าเซิร์ฟเวอร์ RTMP")));
    }
    // Kept so that the next setState with equal values returns early.
    _shown = std::move(next);
}

}  // namespace vlm::app
