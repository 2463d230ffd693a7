/*
 * Draws a tempo chip whose label, tint and beat dot follow the deck's tempo and play state.
 * setValues updates the text and style and then calls _sync, which starts or stops a 33 ms timer.
 * On each tick the timer works out the beat phase from a running clock and the pulse period, and
 * hands it to BeatDot::setLook. setLook stores the look and repaints only the dot, while
 * BpmDisplay::paintEvent draws the pill behind it.
 */
#include "views/screens/dj/bpm_display.h"

#include "views/screens/dj/dj_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Room for the dot grown by its scale and glow.
constexpr int kBeatDotBox = 18;
// At the start of a beat the scale is 1.7, so the dot is 11.9 px across and the glow radius is
// 5.95 + 3 = 8.95 px. That makes the glow about 17.9 px wide, which fits inside the 18 px box.
constexpr double kBeatDotDiameter = 7.0;

}  // namespace

BeatDot::BeatDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kBeatDotBox, kBeatDotBox);
}

void BeatDot::setLook(bool hasBpm, bool isPlaying, const QColor& accent, double v)
{
    _hasBpm = hasBpm;
    _isPlaying = isPlaying;
    _accent = accent;
    _v = v;
    update();
}

void BeatDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // In the 18 px box the centre is (9, 9).
    const QPointF centre(width() / 2.0, height() / 2.0);
    double scale = 1.0;
    QColor color(255, 255, 255, 128);
    // Worked through: at v = 0, fade is 1, the scale is 1.7 and the alpha is 1.0. At v = 0.5 the
    // scale is 1.35 and the alpha is 0.7. As v nears 1 the dot shrinks back to its base size and
    // alpha 0.4.
    if (_hasBpm && _isPlaying) {
        const double fade = 1.0 - _v;
        scale = 1.0 + 0.7 * fade;
        color = _accent;
        color.setAlphaF(static_cast<float>(0.4 + 0.6 * fade));
        // The glow: a soft disc that shrinks and fades through the beat.
        QColor glow = _accent;
        // The glow alpha is 0.3 × fade, so it peaks at 0.3 on the beat and vanishes by its end.
        glow.setAlphaF(static_cast<float>(0.6 * fade * 0.5));
        painter.setBrush(glow);
        const double glowRadius = kBeatDotDiameter * scale / 2 + 6 * fade / 2;
        painter.drawEllipse(centre, glowRadius, glowRadius);
    } else if (_hasBpm) {
        color = _accent;
        color.setAlphaF(0.5F);
    }
    painter.setBrush(color);
    const double radius = kBeatDotDiameter * scale / 2;
    painter.drawEllipse(centre, radius, radius);
}

BpmDisplay::BpmDisplay(QColor accent, QWidget* parent) : QWidget(parent), _accent(accent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 10, 3);
    // 7 px between the dot and the text, counting the dot box's margin.
    layout->setSpacing(1);
    _dot = new BeatDot(this);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("bpmText"));
    layout->addWidget(_dot);
    layout->addWidget(_label);
    _pulse.setInterval(33);
    connect(&_pulse, &QTimer::timeout, this, [this]() {
        // Phase within the current beat: with _pulseMs 500 and 1260 ms elapsed, v = 260 / 500 =
        // 0.52.
        const double v = static_cast<double>(_beatClock.elapsed() % _pulseMs) / _pulseMs;
        _dot->setLook(_bpm > 0.0, _isPlaying, _accent, v);
    });
    // _bpm starts at -1, so this first call is never skipped by the equality check. It shows the
    // no-tempo look and leaves the pulse stopped.
    setValues(0.0, false);
}

int BpmDisplay::beatMs(double bpm)
{
    // Example: 128 BPM gives 468.75, which rounds to 469 ms. 20 BPM gives 3000, clamped to 2000,
    // and 400 BPM gives 150, raised to 200. _sync calls this only when the tempo is above zero.
    return std::clamp(static_cast<int>(std::lround(60000.0 / bpm)), 200, 2000);
}

QString BpmDisplay::text() const
{
    return _label->text();
}

void BpmDisplay::setValues(double bpm, bool isPlaying)
{
    // Repeated polls with the same values return here, so they neither restart the pulse nor reset
    // the dot.
    if (bpm == _bpm && isPlaying == _isPlaying)
        return;
    _bpm = bpm;
    _isPlaying = isPlaying;
    _label->setText(DjTexts::bpmChip(bpm));
    _label->setStyleSheet(bpm > 0.0 ? QStringLiteral("color: white; font-weight: 600;")
                                    : QStringLiteral("color: rgba(255,255,255,0.45); font-weight: 600;"));
    _sync();
    // Shows the dot at its beat-start look at once, before the first timer tick arrives.
    _dot->setLook(bpm > 0.0, isPlaying, _accent, 0.0);
    update();
}

// A running pulse keeps the period it started with until the deck stops or loses its tempo.
void BpmDisplay::_sync()
{
    if (_isPlaying && _bpm > 0.0) {
        if (!_pulse.isActive()) {
            // The period and the clock are set together, so the phase restarts at 0 with the new
            // period.
            _pulseMs = beatMs(_bpm);
            _beatClock.start();
            _pulse.start();
        }
    } else {
        _pulse.stop();
    }
}

void BpmDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1 px border on pixel centres, so the edge stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_bpm > 0.0) {
        QColor fill = _accent;
        fill.setAlphaF(0.18F);
        QColor border = _accent;
        border.setAlphaF(0.4F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
    } else {
        painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
        painter.setBrush(QColor(255, 255, 255, 15));
    }
    // A corner radius of half the height turns the ends into semicircles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

}  // namespace vlm::app
