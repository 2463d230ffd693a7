/*
 * Builds one picker row on a PressableSurface: icon, bold title, an optional wrapped grey hint and
 * an optional green check, left to right, with the texts taking spare width. The tap callback
 * passes straight to PressableSurface, and paintEvent adds the hover and press highlight.
 */
#include "views/screens/live/parts/pickers/picker_row.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Shared by the leading icon and the check so both render at the same size.
constexpr int kPickerIconSize = 22;

}  // namespace

PickerRow::PickerRow(GlyphIcon::Kind icon, const QString& title, const QString& hint, bool isChecked,
                     std::function<void()> onTap, QWidget* parent)
    : PressableSurface(std::move(onTap), parent)
{
    setMinimumHeight(52);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(GlyphIcon::pixmap(icon, QColor::fromRgba(AppTheme::kOnSurfaceVariant), kPickerIconSize));
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("pickerRowTitle"));
    // Plain text, so node and camera names are never read as rich-text markup.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(AppTheme::font(TextRole::bodyLarge, 600));
    texts->addWidget(titleLabel);
    // An empty hint adds no label, so the title alone fills the text column.
    if (!hint.isEmpty()) {
        auto* hintLabel = new QLabel(hint, this);
        hintLabel->setTextFormat(Qt::PlainText);
        hintLabel->setWordWrap(true);
        hintLabel->setFont(AppTheme::font(TextRole::bodySmall));
        hintLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurfaceVariant)));
        texts->addWidget(hintLabel);
    }
    row->addLayout(texts, 1);
    if (isChecked) {
        auto* check = new QLabel(this);
        check->setObjectName(QStringLiteral("pickerRowCheck"));
        check->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::check, QColor::fromRgba(ViewStyle::kGreen), kPickerIconSize));
        row->addWidget(check);
    }
}

void PickerRow::paintEvent(QPaintEvent*)
{
    // A disabled row keeps the plain background; its texts grey out by themselves.
    if (!isEnabled() || !(isPressed() || isHovered()))
        return;
    // Otherwise a hovered or pressed row gets the raised surface colour across its whole rect,
    // under its child labels.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(AppTheme::kSurfaceContainerHigh));
}

}  // namespace vlm::app
