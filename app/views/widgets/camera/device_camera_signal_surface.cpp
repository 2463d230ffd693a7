#include "views/widgets/camera/device_camera_signal_surface.h"

#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr int kMargin = 16;
constexpr int kMaxContentWidth = 220;
constexpr int kCircle = 58;
constexpr int kIcon = 30;
constexpr int kTitleGap = 12;
constexpr int kStatusGap = 4;
constexpr int kStatusLines = 2;
constexpr int kTitleWeight = 800;
constexpr QRgb kTitleColour = 0xFF1A1B2E;
constexpr QRgb kStatusColour = 0xFF6B6F84;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// The status cut to at most two lines of the width, the last one ending in an ellipsis when cut.
QStringList statusLines(const QString& status, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString rest = status.simplified();
    while (!rest.isEmpty() && lines.size() < kStatusLines) {
        if (lines.size() == kStatusLines - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        QTextLayout layout(rest, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        layout.endLayout();
        const int length = std::max(1, line.textLength());
        lines << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    return lines;
}

}  // namespace

void SignalGridPainter::paint(QPainter& painter, const QRectF& area, const QColor& color, bool active, double progress)
{
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QPen(color, 1));
    const double offset = active ? progress * kSpacing : 0.0;
    for (double x = offset - kSpacing; x < area.width() + kSpacing; x += kSpacing)
        painter.drawLine(QPointF(area.left() + x, area.top()), QPointF(area.left() + x - kSlant, area.bottom()));
    for (double y = 0; y < area.height(); y += kSpacing)
        painter.drawLine(QPointF(area.left(), area.top() + y), QPointF(area.right(), area.top() + y));
    painter.restore();
}

DeviceCameraSignalSurface::DeviceCameraSignalSurface(Settings settings, QWidget* parent)
    : QWidget(parent), _settings(std::move(settings))
{
    // One period up and one back, without end.
    _pulse.setStartValue(0.0);
    _pulse.setKeyValueAt(0.5, 1.0);
    _pulse.setEndValue(0.0);
    _pulse.setDuration(2 * kPulsePeriodMs);
    _pulse.setLoopCount(-1);
    connect(&_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _followActive();
}

void DeviceCameraSignalSurface::setSettings(Settings settings)
{
    if (settings == _settings)
        return;
    _settings = std::move(settings);
    _followActive();
    update();
}

double DeviceCameraSignalSurface::pulseValue() const
{
    return _pulse.currentValue().isValid() ? _pulse.currentValue().toDouble() : 0.0;
}

void DeviceCameraSignalSurface::_followActive()
{
    if (_settings.active && _pulse.state() != QAbstractAnimation::Running)
        _pulse.start();
    else if (!_settings.active && _pulse.state() == QAbstractAnimation::Running)
        // Stopped where it is: the value stays.
        _pulse.pause();
}

void DeviceCameraSignalSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double progress = pulseValue();
    const double opacity = _settings.active ? progress * 0.12 + 0.1 : 0.06;
    const QColor line = withOpacity(_settings.accent, opacity);
    painter.fillRect(rect(), QColor::fromRgba(kPanelColour));
    SignalGridPainter::paint(painter, QRectF(rect()), line, _settings.active, progress);
    painter.setPen(QPen(line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    _paintContent(painter);
}

void DeviceCameraSignalSurface::_paintContent(QPainter& painter)
{
    const QFont titleFont = AppTheme::font(TextRole::titleSmall, kTitleWeight);
    const QFont statusFont = AppTheme::font(TextRole::bodySmall);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF statusMetrics(statusFont);

    // The column's natural size, at most 220 wide, then scaled down to fit inside the margins.
    double width = kCircle;
    double height = kCircle;
    QStringList status;
    if (_settings.showTitle) {
        width = std::max({width, std::ceil(titleMetrics.horizontalAdvance(_settings.title)),
                          std::ceil(statusMetrics.horizontalAdvance(_settings.status.simplified()))});
        width = std::min<double>(width, kMaxContentWidth);
        status = statusLines(_settings.status, statusFont, width);
        height += kTitleGap + titleMetrics.height() + kStatusGap + status.size() * statusMetrics.height();
    }
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const double scale = std::min({1.0, room.width() / width, room.height() / height});
    painter.save();
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-width / 2, -height / 2);

    const QRectF circle((width - kCircle) / 2, 0, kCircle, kCircle);
    painter.setPen(QPen(withOpacity(_settings.accent, 0.24), 1));
    painter.setBrush(withOpacity(_settings.accent, 0.1));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF icon(circle.center().x() - kIcon / 2.0, circle.center().y() - kIcon / 2.0, kIcon, kIcon);
    painter.drawPixmap(icon.toRect(), GlyphIcon::pixmap(GlyphIcon::Kind::videocam, _settings.accent, kIcon));

    if (_settings.showTitle) {
        double y = kCircle + kTitleGap;
        painter.setFont(titleFont);
        painter.setPen(QColor::fromRgba(kTitleColour));
        painter.drawText(QRectF(0, y, width, titleMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                         titleMetrics.elidedText(_settings.title, Qt::ElideRight, width));
        y += titleMetrics.height() + kStatusGap;
        painter.setFont(statusFont);
        painter.setPen(QColor::fromRgba(kStatusColour));
        for (const QString& text : status) {
            painter.drawText(QRectF(0, y, width, statusMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, text);
            y += statusMetrics.height();
        }
    }
    painter.restore();
}

}  // namespace vlm::app
