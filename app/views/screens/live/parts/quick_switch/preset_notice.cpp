/*
 * A rounded, tinted panel with a grey desktop icon pinned to its top and word-wrapped grey text
 * filling the rest.
 */
#include "views/screens/live/parts/quick_switch/preset_notice.h"

#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

PresetNotice::PresetNotice(const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("presetNotice"));
    // WA_StyledBackground lets the #presetNotice style sheet paint the background, border and
    // radius on this plain QWidget.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#presetNotice { background: #F6F7FC; border: 1px solid rgba(90,75,209,30);"
                                 " border-radius: 8px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::desktop, QColor::fromRgba(ViewStyle::kGrey), 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("presetNoticeText"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ViewStyle::css(ViewStyle::kGrey)));
    row->addWidget(label, 1);
}

}  // namespace vlm::app
