/*
 * Draws the reveal tab and calls its tap callback on a left-button release inside the widget. The
 * widget is wider than the painted tab, so clicks just right of the tab still count. The label is
 * chosen once at construction, English or Thai, and is used for both the tooltip and the
 * accessible name.
 */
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
// 22 plus 3 on each side gives a 28-pixel tab, 4 pixels narrower than the 32-pixel hit area.
constexpr int kTabWidth = kHandleChevron + 2 * 3;
// The tab is narrower than a finger: the widget takes clicks a little past its right edge.
constexpr int kHitWidth = 32;
constexpr qreal kHandleRadius = 8;

}  // namespace

RailRevealHandle::RailRevealHandle(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("railRevealHandle"));
    // The height is the chevron plus 18 above and below: 58 pixels.
    setFixedSize(kHitWidth, kHandleChevron + 2 * 18);
    setCursor(Qt::PointingHandCursor);
    const QString name = AppLocalizations::copy(QStringLiteral("Show menu"), QStringLiteral("แสดงเมนู"));
    setToolTip(name);
    setAccessibleName(name);
}

void RailRevealHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Square on the left, where it meets the window edge; rounded on the right.
    const QRectF box(0, 0, kTabWidth, height());
    QPainterPath tab;
    tab.moveTo(box.topLeft());
    tab.lineTo(box.right() - kHandleRadius, box.top());
    // Each arcTo sweeps -90 degrees, clockwise, inside a corner square twice the radius wide: the
    // top-right corner from 90 to 0, and later the bottom-right from 0 to -90.
    tab.arcTo(QRectF(box.right() - 2 * kHandleRadius, box.top(), 2 * kHandleRadius, 2 * kHandleRadius), 90, -90);
    tab.lineTo(box.right(), box.bottom() - kHandleRadius);
    tab.arcTo(QRectF(box.right() - 2 * kHandleRadius, box.bottom() - 2 * kHandleRadius, 2 * kHandleRadius, 2 * kHandleRadius), 0, -90);
    tab.lineTo(box.bottomLeft());
    tab.closeSubpath();
    painter.fillPath(tab, QColor::fromRgba(AppTheme::kPrimary));
    // At (3, 18), the 22-pixel chevron is centred in the 28 by 58 tab.
    painter.drawPixmap(QPointF(3, 18), GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, Qt::white, kHandleChevron));
}

void RailRevealHandle::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release, and only inside the widget's rect, means a press dragged off the handle
    // does nothing; a null callback is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

}  // namespace vlm::app
