/*
 * Draws one tappable option of the add menu. Taps go to the callback handed to PressableSurface.
 * The row lays out a tinted icon square, a title with a description of up to two lines, and a
 * chevron. A background is painted only while the row is hovered or pressed.
 */
#include "views/screens/live/parts/assets/add_asset_option_row.h"

#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

AddAssetOptionRow::AddAssetOptionRow(GlyphIcon::Kind icon, const QString& title, const QString& description,
                           std::function<void()> onTap, QWidget* parent)
    : PressableSurface(std::move(onTap), parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(12);
    auto* square = new QLabel(this);
    square->setFixedSize(40, 40);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(GlyphIcon::pixmap(icon, QColor::fromRgba(ViewStyle::kPurple), 22));
    // The tint is the same purple as the glyph at an alpha of 26 out of 255, so the square reads
    // as a faint badge behind the icon.
    square->setStyleSheet(QStringLiteral("background: rgba(108,92,231,26); border-radius: 10px;"));
    line->addWidget(square);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("addOptionTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-weight: 700;"));
    texts->addWidget(titleLabel);
    auto* descriptionLabel = new QLabel(description, this);
    descriptionLabel->setWordWrap(true);
    // Caps the height at two lines plus 2 px. With a line spacing of 14, that gives 30, and any
    // wrapped third line is clipped.
    descriptionLabel->setMaximumHeight(descriptionLabel->fontMetrics().lineSpacing() * 2 + 2);
    descriptionLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(ViewStyle::css(ViewStyle::kGrey)));
    texts->addWidget(descriptionLabel);
    line->addLayout(texts, 1);
    auto* chevron = new QLabel(this);
    chevron->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, QColor::fromRgba(ViewStyle::kGrey), 18));
    line->addWidget(chevron);
}

// When the row is idle nothing is drawn, so the dialog's background shows through. The highlight
// uses the same 10 px corner radius as the icon square.
void AddAssetOptionRow::paintEvent(QPaintEvent*)
{
    if (!(isPressed() || isHovered()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(108, 92, 231, 16));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace vlm::app
