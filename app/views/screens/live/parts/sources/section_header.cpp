/*
 * Builds a section header layout but does not install it; the caller adds the returned layout to
 * its own layout. The child widgets are parented to `owner`, so they belong to that widget even
 * before the layout is attached. The row holds an 18-pixel glyph, a bold title, a stretch, and
 * then a right-aligned hint.
 */
#include "views/screens/live/parts/sources/section_header.h"

#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

QHBoxLayout* sectionHeader(QWidget* owner, GlyphIcon::Kind icon, const QColor& iconColour, const QString& title,
                           const QString& hint)
{
    // The layout is created without a parent so the caller can nest it with `addLayout`.
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* glyph = new QLabel(owner);
    glyph->setPixmap(GlyphIcon::pixmap(icon, iconColour, 18));
    header->addWidget(glyph);
    auto* heading = new QLabel(title, owner);
    heading->setStyleSheet(QStringLiteral("color: #E6E8EA; font-weight: 700; font-size: 14px;"));
    header->addWidget(heading);
    header->addStretch(1);
    auto* hintLabel = new ElidedLabel(owner);
    hintLabel->setObjectName(QStringLiteral("sectionHint"));
    hintLabel->setStyleSheet(QStringLiteral("color: #9AA0A6; font-size: 11px;"));
    hintLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // `setFullText` stores the whole hint, and the label shortens it with an ellipsis when the row
    // has too little width.
    hintLabel->setFullText(hint);
    // The stretch before the hint and the hint's own stretch share the spare width, so the hint
    // gives up room instead of pushing the title aside.
    header->addWidget(hintLabel, 1);
    return header;
}

}  // namespace vlm::app
