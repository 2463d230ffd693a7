/*
 * Builds a tile with an icon on the left and a column of a grey caption over a bold value; both
 * texts are ElidedLabels. setValue swaps icon and text on every call. The colour is used only by
 * paintEvent, which draws the tile's tinted rounded background and border, so only a colour change
 * needs a repaint.
 */
#include "metric_tile.h"

#include "theme/view_style.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

MetricTile::MetricTile(const QString& label, bool isCompact, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    // Compact tiles trim only the vertical margins, from 10 to 6 px.
    layout->setContentsMargins(10, isCompact ? 6 : 10, 10, isCompact ? 6 : 10);
    layout->setSpacing(8);
    _icon = new QLabel(this);
    layout->addWidget(_icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* caption = new ElidedLabel(this);
    caption->setFullText(label);
    caption->setFont(ViewStyle::scaled(caption->font(), 0.8));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    texts->addWidget(caption);
    _value = new ElidedLabel(this);
    _value->setObjectName(QStringLiteral("metricValue"));
    _value->setFont(ViewStyle::scaled(_value->font(), 1.0, QFont::Bold));
    texts->addWidget(_value);
    layout->addLayout(texts, 1);
}

void MetricTile::setValue(const QPixmap& icon, const QString& value, QRgb color)
{
    _icon->setPixmap(icon);
    _value->setFullText(value);
    // The labels repaint themselves for icon and text; the painted background changes only with
    // the colour.
    if (_color != color) {
        _color = color;
        update();
    }
}

QString MetricTile::value() const
{
    return _value->fullText();
}

void MetricTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ViewStyle::color(_color, 0.18), 1));
    painter.setBrush(ViewStyle::color(_color, 0.06));
    // The half-pixel inset puts the 1 px border on whole pixels so its outer edge is not clipped
    // by the widget's rectangle.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace vlm::app
