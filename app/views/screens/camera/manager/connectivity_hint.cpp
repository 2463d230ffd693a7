/*
 * Builds the warning box shown while no peer is found: a search icon and a wrapping text, tinted
 * with the warning colour. setRole picks which hint text it shows.
 */
#include "connectivity_hint.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

ConnectivityHint::ConnectivityHint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("connectivityHint"));
    // A plain QWidget paints a stylesheet background only with WA_StyledBackground set; without it
    // the tint and border would not appear.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#connectivityHint { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(ViewStyle::css(CameraPalette::kWarning, 0.08), ViewStyle::css(CameraPalette::kWarning, 0.6)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::search, ViewStyle::color(CameraPalette::kWarning), 20));
    // AlignTop keeps the icon beside the first line when the hint wraps onto several lines.
    row->addWidget(icon, 0, Qt::AlignTop);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("connectivityHintText"));
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setFont(AppTheme::font(TextRole::bodySmall));
    row->addWidget(_text, 1);
}

void ConnectivityHint::setRole(LocalCameraRole role)
{
    // Only the main role gets the firewall hint; every other role, off included, gets the
    // not-paired hint.
    _text->setText(role == LocalCameraRole::main ? LocalCameraTexts::mainConnectivityHint()
                                                 : LocalCameraTexts::notPairedHint());
}

}  // namespace vlm::app
