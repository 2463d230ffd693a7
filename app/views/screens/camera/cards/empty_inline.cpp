/*
 * Builds a centred empty-state column: a faded camera-off symbol, a title and a message, all
 * tinted from the muted palette colour at different opacities. The labels are kept in fields so an
 * owner can change their text later through the accessors.
 */
#include "empty_inline.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

EmptyInline::EmptyInline(const QString& title, const QString& message, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyInline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(6);
    auto* icon = new QLabel(this);
    // The symbol is rendered once here into a pixmap, so it keeps the colour it had at
    // construction.
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocamOff, ViewStyle::color(CameraPalette::kMuted, 0.35), 36));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    // The title uses the full muted colour and the message a 0.6 tint, which sets the message
    // below the title.
    _title = ViewStyle::centredLabel(title, QStringLiteral("emptyTitle"), this,
                                     QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    _title->setFont(AppTheme::font(TextRole::titleSmall, 600));
    column->addWidget(_title);
    _message = ViewStyle::centredLabel(message, QStringLiteral("emptyMessage"), this,
                                       QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted, 0.6)));
    _message->setFont(AppTheme::font(TextRole::bodySmall));
    column->addWidget(_message);
}

}  // namespace vlm::app
