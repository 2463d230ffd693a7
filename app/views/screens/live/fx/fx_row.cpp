/*
 * Paints one sheet row and animates its accent tint. The constructor lays out the title and
 * subtitle labels to the right of a painted icon square and takes the trailing control as its
 * child. When the tint left by the previous build differs from the row's current activity, a
 * QVariantAnimation eases _tint between 0 and 1 over kTintMs, and each step repaints. paintEvent
 * mixes the background, icon square and glyph between a dim white and the accent by _tint, and a
 * left click released inside the row calls onTap.
 */
#include "fx_row.h"

#include "theme/app_theme.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vlm::app {

namespace {

constexpr int kIconSquare = 34;
constexpr int kIconSide = 18;
constexpr int kPadding = 10;

// A straight per-channel mix, alpha included: amount 0 gives from and 1 gives to. For example,
// halfway between alpha 0.04 and 0.12 is 0.08.
QColor blend(const QColor& from, const QColor& to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
}

QColor accent(qreal opacity)
{
    // The accent's colour with its alpha replaced by opacity.
    QColor color = QColor::fromRgba(FxRow::kAccent);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

}  // namespace

FxRow::FxRow(Content content, QWidget* parent)
    : QWidget(parent), _isActive(content.isActive), _tint(content.wasActive ? 1 : 0), _icon(content.icon),
      _trailing(content.trailing), _onTap(std::move(content.onTap))
{
    setObjectName(QStringLiteral("fxRow"));
    setAccessibleName(content.title);
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    // The left margin of 10 + 34 + 12 = 56 px clears the painted icon square; it equals
    // kTextIndent in fx_controls.cpp, so sub-rows line up with these titles.
    row->setContentsMargins(kPadding + kIconSquare + 12, 8, kPadding, 8);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    _title = new ElidedLabel(this);
    _title->setObjectName(QStringLiteral("fxRowTitle"));
    _title->setFullText(content.title);
    _title->setFont(AppTheme::font(TextRole::titleSmall, 700));
    _title->setStyleSheet(QStringLiteral("color: white;"));
    _subtitle = new ElidedLabel(this);
    _subtitle->setObjectName(QStringLiteral("fxRowSubtitle"));
    _subtitle->setFullText(content.subtitle);
    _subtitle->setFont(AppTheme::font(TextRole::bodySmall));
    _subtitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 150);"));
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    if (_trailing) {
        // Reparenting makes the row own the trailing control and delete it along with the row.
        _trailing->setParent(this);
        row->addWidget(_trailing, 0, Qt::AlignVCenter);
    }
    // The 34 px square plus 8 px above and below gives a minimum height of 50 px.
    setMinimumHeight(kIconSquare + 2 * 8);
    const qreal target = _isActive ? 1 : 0;
    // No animation is made when the start already matches the target, for example a row that was
    // and still is active; _tintAnimation then stays null.
    if (_tint != target) {
        // Parented to the row, so the animation goes away with it.
        _tintAnimation = new QVariantAnimation(this);
        _tintAnimation->setDuration(kTintMs);
        _tintAnimation->setStartValue(_tint);
        _tintAnimation->setEndValue(target);
        connect(_tintAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { _setTint(value.toReal()); });
        _tintAnimation->start();
    }
}

QString FxRow::title() const
{
    return _title->fullText();
}

QString FxRow::subtitle() const
{
    return _subtitle->fullText();
}

void FxRow::_setTint(qreal tint)
{
    _tint = tint;
    update();
}

void FxRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), 12, 12);
    // The row fill runs from white at 4% to the accent at 12% as _tint goes from 0 to 1.
    painter.fillPath(body, blend(white(0.04), accent(0.12), _tint));
    const QRectF square(kPadding, (height() - kIconSquare) / 2.0, kIconSquare, kIconSquare);
    QPainterPath iconBox;
    iconBox.addRoundedRect(square, 9, 9);
    painter.fillPath(iconBox, blend(white(0.06), accent(0.20), _tint));
    const QRectF glyph(square.center().x() - kIconSide / 2.0, square.center().y() - kIconSide / 2.0, kIconSide,
                       kIconSide);
    GlyphIcon::paint(painter, _icon, blend(white(0.6), accent(1), _tint), glyph);
}

void FxRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must land inside the row, so dragging off before letting go cancels the tap.
    // Untappable rows and other buttons fall through to QWidget.
    if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        _onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace vlm::app
