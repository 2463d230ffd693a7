/*
 * Builds a fixed card shown while no role is chosen: a round camera badge, a title and a line of
 * guidance, stacked and centred inside a CardStyle frame. Everything is set once in the
 * constructor and nothing changes afterwards, so the panel keeps no state.
 */
#include "off_panel.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

OffPanel::OffPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("offPanel"));
    auto* content = new QWidget;
    // The card wraps the content widget and owns the padding, so the inner column keeps zero
    // margins and only its 8 px spacing separates the three items.
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(16, 20, 16, 20));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* badge = new QLabel(content);
    badge->setObjectName(QStringLiteral("offBadge"));
    // A 28 px radius on a 56 px square makes the badge a circle; the 28 px glyph fills half of it,
    // on the accent colour at 12 % opacity.
    badge->setFixedSize(56, 56);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, ViewStyle::color(CameraPalette::kAccent), 28));
    badge->setStyleSheet(QStringLiteral("QLabel#offBadge { background: %1; border-radius: 28px; }")
                             .arg(ViewStyle::css(CameraPalette::kAccent, 0.12)));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = ViewStyle::centredLabel(LocalCameraTexts::lanCameraRole(), QStringLiteral("offTitle"), content,
                                          QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kDark)));
    title->setFont(AppTheme::font(TextRole::titleMedium, 700));
    column->addWidget(title);
    auto* text = ViewStyle::centredLabel(LocalCameraTexts::offRoleText(), QStringLiteral("offText"), content,
                                         QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    text->setFont(AppTheme::font(TextRole::bodySmall));
    column->addWidget(text);
}

}  // namespace vlm::app
