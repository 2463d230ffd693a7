#include "rail_reveal_handle.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

constexpr int kHandleChevron = 22;
constexpr qreal kHandleRadius = 8;

}  // namespace

RailRevealHandle::RailRevealHandle(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("railRevealHandle"));
    setFixedSize(kHandleChevron + 2 * 3, kHandleChevron + 2 * 18);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::copy(QStringLiteral("Show menu"), QStringLiteral("แสดงเมนู")));
}

void RailRevealHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Square on the left, where it meets the window edge; rounded on the right.
    const QRectF box(rect());
    QPainterPath tab;
    tab.moveTo(box.topLeft());
    tab.lineTo(box.right() - kHandleRadius, box.top());
    tab.arcTo(QRectF(box.right() - 2 * kHandleRadius, box.top(), 2 * kHandleRadius, 2 * kHandleRadius), 90, -90);
    tab.lineTo(box.right(), box.bottom() - kHandleRadius);
    tab.arcTo(QRectF(box.right() - 2 * kHandleRadius, box.bottom() - 2 * kHandleRadius, 2 * kHandleRadius, 2 * kHandleRadius), 0, -90);
    tab.lineTo(box.bottomLeft());
    tab.closeSubpath();
    painter.fillPath(tab, QColor::fromRgba(AppTheme::kPrimary));
    painter.drawPixmap(QPointF(3, 18), GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, Qt::white, kHandleChevron));
}

void RailRevealHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

}  // namespace vlm::app
