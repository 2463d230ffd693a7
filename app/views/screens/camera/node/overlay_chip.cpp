/*
 * Builds the pill shown over the viewfinder. It is a horizontal row holding an optional icon and
 * an elided label, both tinted in the chip's colour, while the pill shape itself is painted in
 * paintEvent rather than drawn by a style sheet. setLabel replaces the text later, and label reads
 * back the full text, not the elided one, so callers can compare it with what they mean to show.
 */
#include "views/screens/camera/node/overlay_chip.h"

#include "theme/app_theme.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

constexpr int kChipIconSize = 16;

}  // namespace

OverlayChip::OverlayChip(const QString& label, std::optional<GlyphIcon::Kind> icon, const QColor& color,
                         QWidget* parent)
    : QFrame(parent), _color(color)
{
    auto* row = new QHBoxLayout(this);
    // The left margin of 10 and the right margin of 12 keep the icon and text clear of the rounded
    // ends, whose radius is half the chip's height.
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    if (icon) {
        auto* mark = new QLabel(this);
        mark->setPixmap(GlyphIcon::pixmap(*icon, color, kChipIconSize));
        mark->setFixedSize(kChipIconSize, kChipIconSize);
        row->addWidget(mark);
    }
    _label = new ElidedLabel(this);
    _label->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::font(TextRole::labelLarge, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    _label->setFont(font);
    // The colour is set through a style sheet with a transparent background, so the pill painted
    // behind the label shows through the text.
    _label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    _label->setFullText(label);
    row->addWidget(_label, 1);
}

void OverlayChip::setLabel(const QString& label)
{
    _label->setFullText(label);
}

QString OverlayChip::label() const
{
    // Returns the full text rather than the shown one, so a comparison still matches while the
    // label is elided.
    return _label->fullText();
}

void OverlayChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1 px border on whole pixels, so it is not clipped at the
    // widget's edges.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    // A radius of half the height gives fully round ends; a 28 px tall chip is 27 px after the
    // inset, so its radii are 13.5 px.
    outline.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // Alpha 115 of 255 is about 45 % black.
    painter.fillPath(outline, QColor(0, 0, 0, 115));
    QColor border = _color;
    border.setAlphaF(0.7);
    painter.setPen(QPen(border, 1));
    painter.drawPath(outline);
}

}  // namespace vlm::app
