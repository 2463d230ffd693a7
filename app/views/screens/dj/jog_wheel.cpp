/*
 * Draws the jog wheel: a progress ring and needle around a spinning vinyl platter that carries a
 * play or pause hub. JogWheel owns a JogPlatter child centred in it. setValues passes the playing
 * and track state to the platter's look, starts or stops a timer that sets the platter's angle
 * from elapsed time, and runs an endless quarter-arc animation while progress is 0. The platter
 * keeps its disc, grooves and hub as pixmaps, so a spin step only redraws the rotated grooves, and
 * the ring animation repaints only the band outside the platter.
 */
#include "views/screens/dj/jog_wheel.h"

#include "views/widgets/glyph_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace vlm::app {

namespace {

// Takes the colour by value, so the caller's colour keeps its alpha.
QColor jogAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

void VinylGroovesPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const double w = size.width();
    const QPointF centre(w / 2, size.height() / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 0.6));
    // For the 112 px platter the last radius below 54 is 50, so this draws 12 rings at radii 6,
    // 10, … 50.
    for (double radius = 6; radius < w / 2 - 2; radius += 4)
        painter.drawEllipse(centre, radius, radius);
    // The marker line uses half the ring alpha; with the platter's 7 % white that is about 3.5 %.
    painter.setPen(QPen(jogAlpha(color, color.alphaF() * 0.5), 1.2));
    painter.drawLine(centre, QPointF(centre.x(), 6));
}

JogPlatter::JogPlatter(QColor accent, QWidget* parent) : QWidget(parent), _accent(accent)
{
    setFixedSize(kDiameter, kDiameter);
    // Clicks pass through to the JogWheel underneath, which decides whether it takes taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The grooves are drawn once here; only their rotation changes later.
    _grooves = QPixmap(kDiameter, kDiameter);
    _grooves.fill(Qt::transparent);
    QPainter painter(&_grooves);
    painter.setRenderHint(QPainter::Antialiasing);
    VinylGroovesPainter{QColor(255, 255, 255, qRound(255 * 0.07))}.paint(painter, QSizeF(kDiameter, kDiameter));
    painter.end();
    _drawDisc();
}

void JogPlatter::setLook(bool isPlaying, bool hasTrack)
{
    // Skips rebuilding both pixmaps when neither flag changed, since setValues calls this on every
    // update.
    if (isPlaying == _isPlaying && hasTrack == _hasTrack)
        return;
    _isPlaying = isPlaying;
    _hasTrack = hasTrack;
    _drawDisc();
    update();
}

// Stores the angle in turns (1.0 is a full circle); paintEvent multiplies by 360 to get degrees.
void JogPlatter::setAngle(double turns)
{
    _turns = turns;
    update();
}

// Rebuilds the disc and hub pixmaps for the current look: an accent gradient while playing, a
// faint white one when not.
void JogPlatter::_drawDisc()
{
    _disc = QPixmap(kDiameter, kDiameter);
    _disc.fill(Qt::transparent);
    QPainter painter(&_disc);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kDiameter / 2.0, kDiameter / 2.0);
    QRadialGradient gradient(centre, kDiameter / 2.0);
    if (_isPlaying) {
        gradient.setColorAt(0, jogAlpha(_accent, 0.9));
        gradient.setColorAt(0.5, jogAlpha(_accent, 0.3));
        gradient.setColorAt(1, QColor(0, 0, 0, qRound(255 * 0.5)));
    } else {
        gradient.setColorAt(0, QColor(255, 255, 255, qRound(255 * 0.16)));
        gradient.setColorAt(0.5, QColor(255, 255, 255, qRound(255 * 0.06)));
        gradient.setColorAt(1, QColor(0, 0, 0, qRound(255 * 0.3)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(0, 0, kDiameter, kDiameter));
    painter.end();

    // The hub is a white circle with the play or pause glyph, drawn in the accent when a track is
    // loaded and in dim black otherwise.
    _hub = QPixmap(kHubSize, kHubSize);
    _hub.fill(Qt::transparent);
    QPainter hub(&_hub);
    hub.setRenderHint(QPainter::Antialiasing);
    hub.setPen(Qt::NoPen);
    hub.setBrush(Qt::white);
    hub.drawEllipse(QRectF(0, 0, kHubSize, kHubSize));
    const QColor color = _hasTrack ? _accent : QColor(0, 0, 0, 60);
    // Centres the 34 px glyph in the 56 px hub: (56 − 34) / 2 = 11 px from each edge.
    hub.drawPixmap((kHubSize - 34) / 2, (kHubSize - 34) / 2,
                   GlyphIcon::pixmap(_isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play, color, 34));
}

void JogPlatter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Order matters: the static disc, then the grooves turned about the centre, then the hub on
    // top so it never rotates.
    painter.drawPixmap(0, 0, _disc);
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(_turns * 360.0);
    painter.translate(-centre);
    painter.drawPixmap(0, 0, _grooves);
    painter.restore();
    // The hub sits at (112 − 56) / 2 = 28 px, unrotated, because painter.restore() dropped the
    // rotation.
    painter.drawPixmap((kDiameter - kHubSize) / 2, (kDiameter - kHubSize) / 2, _hub);
}

JogWheel::JogWheel(QColor accent, QWidget* parent) : QWidget(parent), _accent(accent)
{
    setFixedSize(kSize, kSize);
    _platter = new JogPlatter(accent, this);
    // Centres the platter: (140 − 112) / 2 = 14 px from each side.
    _platter->move((kSize - JogPlatter::kDiameter) / 2, (kSize - JogPlatter::kDiameter) / 2);

    _spin.setInterval(kSpinStepMs);
    connect(&_spin, &QTimer::timeout, this, [this]() {
        // The angle comes from elapsed time, not from counting ticks, so late timer ticks do not
        // slow the spin. Example: start at 0.25 turns, 3500 ms later turns = 0.25 + 3500 / 7000 =
        // 0.75.
        const double turns = _spinStartTurns + static_cast<double>(_spinClock.elapsed()) / kSpinMs;
        // Keeps only the fraction of a turn, so the stored angle stays in [0, 1) however long the
        // deck plays.
        _platter->setAngle(turns - std::floor(turns));
    });

    _indeterminate.setStartValue(0.0);
    _indeterminate.setEndValue(1.0);
    _indeterminate.setDuration(1400);
    // A loop count of −1 repeats forever; setValues stops the animation once progress is above 0.
    _indeterminate.setLoopCount(-1);
    connect(&_indeterminate, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _indeterminateTurns = value.toDouble();
        // Only the ring band; the platter and hub are children and are not redrawn for it.
        update(QRegion(rect()).subtracted(QRegion(_platter->geometry(), QRegion::Ellipse)));
    });
    _indeterminate.start();
}

double JogWheel::needleAngle(double progress)
{
    return progress * 2 * M_PI - M_PI / 2;
}

void JogWheel::setValues(bool isPlaying, double progress, bool hasTrack)
{
    // Compared before the fields are overwritten, so the ring and needle repaint only when one of
    // the three values changed.
    const bool changed = isPlaying != _isPlaying || progress != _progress || hasTrack != _hasTrack;
    _isPlaying = isPlaying;
    _progress = progress;
    _hasTrack = hasTrack;
    _platter->setLook(isPlaying, hasTrack);
    _syncSpin();
    // The sweeping arc runs only while progress is exactly 0 or below; any positive progress shows
    // the real arc.
    if (progress > 0.0)
        _indeterminate.stop();
    else if (_indeterminate.state() != QAbstractAnimation::Running)
        _indeterminate.start();
    if (changed)
        update();
}

void JogWheel::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Starting the clock again on each start keeps the elapsed-time formula relative to the angle read
// from the platter.
void JogWheel::_syncSpin()
{
    if (_isPlaying && !_spin.isActive()) {
        // Turn on from where the platter stopped.
        _spinStartTurns = _platter->angle();
        _spinClock.start();
        _spin.start();
    } else if (!_isPlaying && _spin.isActive()) {
        _spin.stop();
    }
}

void JogWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(QColor(255, 255, 255, 18), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(jogAlpha(_accent, 0.8), 4, Qt::SolidLine, Qt::RoundCap));
    if (_progress > 0.0) {
        // Qt arc angles are in sixteenths of a degree, counter-clockwise positive. Start 90 × 16
        // is 12 o'clock, and a negative span runs clockwise: progress 0.5 gives −2880, a half
        // circle.
        painter.drawArc(ring, 90 * 16, -static_cast<int>(std::round(_progress * 360 * 16)));
    } else {
        // A quarter arc whose start moves clockwise from 12 o'clock as the animation value runs
        // from 0 to 1 in 1.4 s.
        painter.drawArc(ring, static_cast<int>(90 * 16 - _indeterminateTurns * 360 * 16), -90 * 16);
    }
    // The needle stands at 12 o'clock at the start and runs clockwise.
    painter.save();
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // needleAngle gives radians from 3 o'clock. With y pointing down, progress 0 rotates −90° to
    // 12 o'clock and progress 0.25 rotates 0° to 3 o'clock.
    painter.rotate(needleAngle(_progress) * 180.0 / M_PI);
    QColor glow = _accent;
    glow.setAlpha(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    // Drawn along +x, ending at the wheel's edge (kSize / 2), so after the rotation the needle
    // lies on the ring: a translucent glow under a thinner white bar.
    painter.drawRoundedRect(QRectF(kSize / 2.0 - 16, -3.5, 16, 7), 3.5, 3.5);
    painter.setBrush(QColor(255, 255, 255, qRound(255 * 0.85)));
    painter.drawRoundedRect(QRectF(kSize / 2.0 - 15, -1.5, 14, 3), 1.5, 1.5);
    painter.restore();
}

void JogWheel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press only when a tap callback is set makes Qt deliver the release here;
    // otherwise the press goes on to the parent.
    event->setAccepted(static_cast<bool>(_onTap));
}

void JogWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_onTap) {
        event->ignore();
        return;
    }
    // The tap fires only if the release lands inside the wheel, so dragging off cancels it.
    if (rect().contains(event->position().toPoint()))
        _onTap();
}

}  // namespace vlm::app
