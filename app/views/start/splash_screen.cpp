/*
 * Draws the animated splash. Three controllers read off one elapsed-time clock give the entry,
 * pulse and exit progress. A 16 ms precise timer asks for repaints, and each paint derives the
 * whole picture from those values alone. The first paint queues _start, which starts the clock,
 * the entry and the pulse, and schedules _startExit. _startExit starts the fade and schedules
 * _finish, which stops repainting and calls onFinished. The title's blurred shadow is cached as an
 * image for the current device pixel ratio.
 */
#include "splash_screen.h"

#include "pulse_ring.h"
#include "splash_curves.h"
#include "theme/app_theme.h"
#include "views/widgets/alpha_blur.h"
#include "views/widgets/app_logo.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

const QString kSplashTitle = QStringLiteral("VELMORANT");
const QString kSplashTagLine = QStringLiteral("DJ  ·  Mixer  ·  RTMP");
constexpr qreal kSplashStage = 240;
constexpr qreal kSplashLogo = 128;
constexpr qreal kTitleShadowBlur = 12;

QFont splashTitleFont()
{
    QFont font = AppTheme::font(TextRole::displayMedium, 800, 1.5);
    font.setPixelSize(36);
    return font;
}

QFont splashTagFont()
{
    QFont font = AppTheme::font(TextRole::labelSmall, 500, 6);
    font.setPixelSize(11);
    return font;
}

}  // namespace

double SplashScreen::Controller::value(qint64 nowMs) const
{
    // A controller that has not started reads 0.
    if (!startedAtMs)
        return 0;
    // For example, the repeating pulse (2200 ms) at 3300 ms gives 1.5, wrapped to 0.5; the entry
    // (1400 ms) at 2000 ms clamps to 1.
    const double elapsed = static_cast<double>(nowMs - *startedAtMs) / durationMs;
    if (repeats)
        return elapsed - std::floor(elapsed);
    return std::clamp(elapsed, 0.0, 1.0);
}

SplashScreen::SplashScreen(std::function<void()> onFinished, QWidget* parent)
    : QWidget(parent), _onFinished(std::move(onFinished))
{
    setObjectName(QStringLiteral("splashScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    _frameDriver.setTimerType(Qt::PreciseTimer);
    _frameDriver.setInterval(kFrameMs);
    // qOverload selects the no-argument update slot; Qt merges update requests that are still
    // pending into one paint.
    connect(&_frameDriver, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Decoding the logo and blurring its shadow and the title's before the first frame keeps
    // that frame quick.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter warmUp(&scratch);
    AppLogo::paint(warmUp, QPointF(0, 0), kSplashLogo, true, devicePixelRatioF());
    // Only the cache filled by this call matters here; it is rebuilt later if the pixel ratio
    // changes.
    _titleShadow(splashTitleFont(), kSplashTitle);
}

void SplashScreen::setOnFinished(std::function<void()> onFinished)
{
    _onFinished = std::move(onFinished);
    // A splash taken over after it has already finished would otherwise never call the new
    // callback.
    if (_finished && _onFinished)
        _onFinished();
}

SplashScreen::Values SplashScreen::values() const
{
    // Before _start the clock is invalid, so 0 is used; the controllers have not started yet and
    // read 0 anyway.
    const qint64 now = _clock.isValid() ? _clock.elapsed() : 0;
    return {_entry.value(now), _pulse.value(now), _exit.value(now)};
}

int SplashScreen::paintCount() const
{
    return _paintCount;
}

void SplashScreen::_start()
{
    _clock.start();
    // 0 because the clock was just restarted, and every controller time is measured on that clock.
    _entry.startedAtMs = 0;
    _pulse.startedAtMs = 0;
    _frameDriver.start();
    // Child timers die with the screen: nothing runs after it was removed.
    QTimer::singleShot(kExitDelayMs, Qt::PreciseTimer, this, &SplashScreen::_startExit);
}

void SplashScreen::_startExit()
{
    // The exit starts from the clock's time when this timer fires, about 1800 ms in, so the fade
    // is measured from then.
    _exit.startedAtMs = _clock.elapsed();
    QTimer::singleShot(kExitMs, Qt::PreciseTimer, this, &SplashScreen::_finish);
}

void SplashScreen::_finish()
{
    // Guards so that onFinished runs only once.
    if (_finished)
        return;
    _finished = true;
    _frameDriver.stop();
    if (_onFinished)
        _onFinished();
}

const QImage& SplashScreen::_titleShadow(const QFont& font, const QString& title)
{
    const qreal ratio = devicePixelRatioF();
    // The image is rebuilt when the widget moves to a screen with another pixel ratio.
    if (_titleShadowImage.isNull() || !qFuzzyCompare(_titleShadowImage.devicePixelRatio(), ratio)) {
        const QFontMetricsF metrics(font);
        const int margin = static_cast<int>(kTitleShadowBlur);
        const QSizeF textSize(metrics.horizontalAdvance(title), metrics.height());
        // The image is sized in device pixels: the text plus the blur margin on each side, times
        // the ratio.
        QImage image((textSize + QSizeF(2 * margin, 2 * margin)).toSize() * ratio, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.scale(ratio, ratio);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(margin, margin + metrics.ascent()), title);
        }
        // The blur radius is in device pixels: at ratio 2 it is 12 * 2 / 2 = 12.
        blurAlpha(image, static_cast<int>(std::lround(kTitleShadowBlur * ratio / 2)));
        // Tagging the image with the ratio lets drawImage place it in logical coordinates.
        image.setDevicePixelRatio(ratio);
        _titleShadowImage = image;
    }
    return _titleShadowImage;
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    // The timeline starts once the first frame is out: mapping the window and the first paint
    // may take a while after the show.
    if (!_startQueued) {
        _startQueued = true;
        // The zero-delay shot runs after this paint returns, and the flag keeps later paints from
        // queueing _start again.
        QTimer::singleShot(0, this, &SplashScreen::_start);
    }
    ++_paintCount;
    const Values now = values();
    // fade goes from 1 to 0 during the exit and scales every alpha and opacity below.
    const double fade = 1 - now.exit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The page colour lies under the gradient, so the exit reads as a fade to it.
    painter.fillRect(rect(), QColor::fromRgba(AppTheme::kPageBackground));
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    QColor from = QColor::fromRgba(AppTheme::kPrimary);
    QColor to = QColor::fromRgba(AppTheme::kSecondary);
    from.setAlphaF(static_cast<float>(fade));
    to.setAlphaF(static_cast<float>(fade));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(rect(), gradient);

    // The logo grows from 0.4 to 1.0, with overshoot, over the first 60% of the entry; at entry
    // 0.3 the interval gives 0.5.
    const double logoScale = 0.4 + 0.6 * splash_curves::interval(now.entry, 0.0, 0.6, splash_curves::elasticOut);
    // rise runs over 35–75% of the entry; it lifts the title 12 px into place and fades it in.
    const double rise = splash_curves::interval(now.entry, 0.35, 0.75, splash_curves::easeOutCubic);
    const double tagShow = splash_curves::interval(now.entry, 0.6, 1.0, splash_curves::easeOut);

    const QFont title = splashTitleFont();
    const QFont tag = splashTagFont();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF tagMetrics(tag);
    // The column stacks a 240 px stage, a 32 px gap, the title, a 12 px gap and the tag line; top
    // centres that column in the window.
    const qreal columnHeight = kSplashStage + 32 + titleMetrics.height() + 12 + tagMetrics.height();
    const qreal top = (height() - columnHeight) / 2;
    const QPointF stageCentre(width() / 2.0, top + kSplashStage / 2);

    for (int ring = 0; ring < 3; ++ring) {
        // The rings are offset by 0.33 of a pulse each; at pulse 0.8 they get 0.8, 0.13 and 0.46.
        const double progress = std::fmod(now.pulse + 0.33 * ring, 1.0);
        PulseRing{progress, 110, 240, fade}.paint(painter, stageCentre);
    }
    painter.save();
    painter.translate(stageCentre);
    painter.scale(logoScale, logoScale);
    AppLogo::paint(painter, QPointF(-kSplashLogo / 2, -kSplashLogo / 2), kSplashLogo, true, devicePixelRatioF());
    painter.restore();

    const qreal titleTop = top + kSplashStage + 32 + (1 - rise) * 12;
    const qreal titleWidth = titleMetrics.horizontalAdvance(kSplashTitle);
    const qreal titleLeft = (width() - titleWidth) / 2;
    const QImage& shadow = _titleShadow(title, kSplashTitle);
    painter.setOpacity(0.4 * rise * fade);
    // The shadow image carries the blur margin on every side, so it is drawn back by that margin
    // and then 4 px lower.
    painter.drawImage(QPointF(titleLeft - kTitleShadowBlur, titleTop - kTitleShadowBlur + 4), shadow);
    painter.setOpacity(rise * fade);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(titleLeft, titleTop + titleMetrics.ascent()), kSplashTitle);

    // The tag line does not rise; only its opacity follows tagShow.
    const qreal tagTop = top + kSplashStage + 32 + titleMetrics.height() + 12;
    painter.setOpacity(0.85 * tagShow * fade);
    painter.setFont(tag);
    painter.drawText(QPointF((width() - tagMetrics.horizontalAdvance(kSplashTagLine)) / 2, tagTop + tagMetrics.ascent()),
                     kSplashTagLine);
}

}  // namespace vlm::app
