/*
 * Builds a red-tinted banner with a report icon and a wrapping message. setMessage replaces the
 * shown text.
 */
#include "error_banner.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

ErrorBanner::ErrorBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("errorBanner"));
    // Needed for a plain QWidget to paint its stylesheet background and rounded corners.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#errorBanner { background: %1; border-radius: 12px; }")
                      .arg(ViewStyle::css(CameraPalette::kLive, 0.1)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::report, ViewStyle::color(CameraPalette::kLive), 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("errorBannerText"));
    // The error comes from the network or the system: never read as markup.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setFont(AppTheme::font(TextRole::bodySmall));
    // The text colour and the banner tint both come from CameraPalette::kLive, so they change
    // together.
    _message->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kLive)));
    row->addWidget(_message, 1);
}

void ErrorBanner::setMessage(const QString& message)
{
    // The banner's visibility is left alone here; the caller decides when it is shown.
    _message->setText(message);
}

}  // namespace vlm::app
