/*
 * Builds a fixed card with a 32 px icon, a bold title and a wrapped grey message, stacked and
 * centred. Nothing changes after construction. Only the title is kept, for title().
 */
#include "views/screens/camera/panels/empty_panel.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

EmptyPanel::EmptyPanel(const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent), _title(title)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    // The column is built inside content, which CardStyle wraps with 24 px of padding on every
    // side.
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(24, 24, 24, 24));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* icon = new QLabel(content);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tower, QColor::fromRgba(CameraPalette::kMuted), 32));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* heading = new QLabel(title, content);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(heading);
    auto* body = new QLabel(message, content);
    // Word wrap lets a long message take several lines instead of widening the panel.
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    body->setStyleSheet(QStringLiteral("color: #6B6F84;"));
    column->addWidget(body);
}

}  // namespace vlm::app
