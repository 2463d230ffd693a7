/*
 * Paints a track's waveform strip: bars, cue markers and a playhead, and turns a click into a seek
 * fraction. The bars are not audio data; their heights are generated from the track id, hashed and
 * fed to a seeded generator, so the same id draws the same shape on every run. Waveform keeps a
 * WaveformPainter value; setValues builds the next one, compares it with the current one through
 * shouldRepaint, and calls update only when they differ. paintEvent draws the rounded background,
 * then has the painter draw inside the side margins.
 */
#include "views/screens/dj/waveform.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// FNV-1a over the UTF-8 bytes: unlike qHash it is not seeded per process.
quint64 waveformHash(const QString& text)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// splitmix64: a small generator whose sequence depends only on its seed.
quint64 waveformNextRandom(quint64& state)
{
    state += 0x9e3779b97f4a7c15ULL;
    quint64 z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

std::array<double, WaveformPainter::kBars> WaveformPainter::barFactors(const QString& trackId)
{
    std::array<double, kBars> factors{};
    quint64 state = waveformHash(trackId);
    for (int i = 0; i < kBars; ++i) {
        // The top 53 bits times 2^−53 give r in [0, 1).
        const double r = static_cast<double>(waveformNextRandom(state) >> 11) * 0x1.0p-53;
        // The sine hump makes middle bars taller: hump is 0.3 at the ends and 0.8 in the middle.
        const double hump = std::sin(static_cast<double>(i) / kBars * M_PI) * 0.5 + 0.3;
        // The random part scales the hump by 0.5 to 1, so a middle bar ranges from 0.4 to 0.8 and
        // an edge bar from 0.15 to 0.3; the clamp keeps every bar at least 0.15.
        factors[static_cast<std::size_t>(i)] = std::clamp(hump * (r * 0.5 + 0.5), 0.15, 1.0);
    }
    return factors;
}

bool WaveformPainter::isBarLit(int index, double progress)
{
    // Bar 0 is lit even at progress 0. At progress 0.5, every bar with index / kBars up to 0.5 is
    // lit.
    return static_cast<double>(index) / kBars <= progress;
}

void WaveformPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Without a track, only a flat 2 px line is drawn at mid height, with no cues or playhead.
    if (!trackId) {
        painter.setBrush(QColor(255, 255, 255, qRound(255 * 0.08)));
        painter.drawRoundedRect(QRectF(0, h / 2 - 1, w, 2), 1, 1);
        return;
    }
    const auto factors = barFactors(*trackId);
    const double slot = w / kBars;
    QColor lit = accent;
    lit.setAlphaF(0.9F);
    const QColor unlit(255, 255, 255, qRound(255 * 0.2));
    for (int i = 0; i < kBars; ++i) {
        const double barHeight = 0.85 * h * factors[static_cast<std::size_t>(i)];
        painter.setBrush(isBarLit(i, progress) ? lit : unlit);
        // Each bar fills the middle 70 % of its slot with 15 % gaps on each side, and is centred
        // vertically at 85 % of the height times its factor.
        painter.drawRoundedRect(QRectF(i * slot + 0.15 * slot, (h - barHeight) / 2, 0.7 * slot, barHeight), 1, 1);
    }
    // Cues are skipped while the duration is unknown, which also avoids dividing by zero.
    if (durationSec > 0.0) {
        for (const CuePoint& cue : cues) {
            // Example: a cue at 30 s in a 120 s track on a 400 px strip sits at x = 100; positions
            // past the end are pinned to the edge.
            const double x = std::clamp(cue.position / durationSec, 0.0, 1.0) * w;
            const QColor color = colorFromArgb(cue.color);
            painter.setPen(QPen(color, 1.5));
            painter.drawLine(QPointF(x, 0), QPointF(x, h));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawPolygon(QPolygonF({QPointF(x - 3, 0), QPointF(x + 3, 0), QPointF(x, 4)}));
        }
    }
    const double playhead = progress * w;
    // A 4 px translucent line under a 1.4 px white one gives the playhead a soft glow.
    painter.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.3)), 4));
    painter.drawLine(QPointF(playhead, 0), QPointF(playhead, h));
    painter.setPen(QPen(Qt::white, 1.4));
    painter.drawLine(QPointF(playhead, 0), QPointF(playhead, h));
}

bool WaveformPainter::shouldRepaint(const WaveformPainter& old) const
{
    return trackId != old.trackId || progress != old.progress || cues.size() != old.cues.size() ||
           durationSec != old.durationSec;
}

Waveform::Waveform(QColor accent, QWidget* parent) : QWidget(parent)
{
    _painter.accent = accent;
    setFixedHeight(kHeight);
    // The rounded background is translucent, so the parent must paint behind this widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Waveform::setValues(std::optional<QString> trackId, double progress, std::vector<CuePoint> cues,
                         double durationSec)
{
    WaveformPainter next = _painter;
    next.trackId = std::move(trackId);
    next.progress = progress;
    next.cues = std::move(cues);
    next.durationSec = durationSec;
    const bool repaint = next.shouldRepaint(_painter);
    _painter = std::move(next);
    if (repaint)
        update();
}

void Waveform::setOnSeek(std::function<void(double)> onSeek)
{
    _onSeek = std::move(onSeek);
    setCursor(_onSeek ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Waveform::paintEvent(QPaintEvent*)
{
    ++_repaints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The painter works in an area inset by kSideMargin on each side.
    painter.translate(kSideMargin, 0);
    _painter.paint(painter, QSizeF(width() - 2 * kSideMargin, height()));
}

void Waveform::mousePressEvent(QMouseEvent* event)
{
    if (!_onSeek) {
        event->ignore();
        return;
    }
    // The fraction is taken over the whole widget width, guarded against a zero width and clamped
    // to [0, 1]: a click at x = 150 on a 300 px widget seeks to 0.5.
    _onSeek(std::clamp(event->position().x() / std::max(1, width()), 0.0, 1.0));
    event->accept();
}

}  // namespace vlm::app
