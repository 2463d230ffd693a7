/*
 * Paints a channel chip: a translucent rounded panel, a state-coloured border and icon, and the
 * elided name. stateColor picks the one colour used for both border and icon.
 */
#include "channel_chip.h"

#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

namespace vlm::app {

namespace {

constexpr int kChannelChipHeight = 32;
constexpr int kChannelChipIconSize = 16;
constexpr int kChannelChipPadding = 10;
constexpr int kChannelChipIconGap = 6;
constexpr double kChannelChipBorder = 1.6;
constexpr double kChannelChipRadius = 8;

}  // namespace

ChannelChip::ChannelChip(const Values& values, QWidget* parent) : QAbstractButton(parent), _values(values)
{
    setObjectName(QStringLiteral("liveChannelChip"));
    setCursor(Qt::PointingHandCursor);
    setCheckable(false);
    setText(values.name);
    // A channel that is not set up says so in its tooltip, and the tooltip also becomes the
    // accessible name.
    setToolTip(values.isSetUp ? values.name
                              : values.name + QStringLiteral(" — ") +
                                    AppLocalizations::copy(QStringLiteral("Not set up"), QStringLiteral("ยังไม่ได้ตั้งค่า")));
    setAccessibleName(toolTip());
}

std::optional<QColor> ChannelChip::stateColor() const
{
    // Live wins over enabled: a live channel is red even when it is not enabled, and a disabled
    // idle channel gets no colour.
    if (_values.isLive)
        return QColor::fromRgba(ConsolePalette::kRed);
    if (_values.isEnabled)
        return QColor::fromRgba(_values.isSetUp ? ConsolePalette::kGreen : ConsolePalette::kOrange);
    return std::nullopt;
}

QSize ChannelChip::sizeHint() const
{
    // A pixel more than the text: a cut at the exact width can elide it.
    return {2 * kChannelChipPadding + kChannelChipIconSize + kChannelChipIconGap + fontMetrics().horizontalAdvance(_values.name) + 1,
            kChannelChipHeight};
}

void ChannelChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QColor> state = stateColor();
    // Half the border width is inset on every side, so the 1.6 px stroke lies inside the widget
    // instead of being clipped at its edge.
    const double half = kChannelChipBorder / 2;
    // With no state colour there is no border at all, only the faint white fill.
    painter.setPen(state ? QPen(*state, kChannelChipBorder) : Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 24));
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kChannelChipRadius, kChannelChipRadius);
    const QColor text = QColor::fromRgba(ConsolePalette::kText);
    GlyphIcon::paint(painter, _values.isLive ? GlyphIcon::Kind::broadcast : GlyphIcon::Kind::tower, state.value_or(text),
                     QRectF(kChannelChipPadding, (height() - kChannelChipIconSize) / 2.0, kChannelChipIconSize, kChannelChipIconSize));
    painter.setPen(text);
    // The text starts after padding, icon and gap (32 px) and ends at the right padding, so a chip
    // narrower than its hint elides the name.
    const double left = kChannelChipPadding + kChannelChipIconSize + kChannelChipIconGap;
    painter.drawText(QRectF(left, 0, width() - left - kChannelChipPadding, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(_values.name, Qt::ElideRight, int(width() - left - kChannelChipPadding)));
}

}  // namespace vlm::app
