/*
 * Swaps destination screens inside an opaque page. showScreen covers the leaving screen with a
 * FadingSnapshot of it, makes the new screen at once, and defers its layout and showing to
 * _present on a later event-loop turn. When the fade finishes, the snapshot and the leaving screen
 * are deleted. _dropOutgoing and clear cut any running fade short, so a new switch deals with at
 * most one outgoing screen.
 */
#include "screen_switcher.h"

#include "fading_snapshot.h"
#include "theme/app_theme.h"

#include <QTimer>

namespace vlm::app {

namespace {

// Later: a screen may be let go from inside one of its own handlers.
void release(QPointer<QWidget>& screen)
{
    if (!screen)
        return;
    QWidget* widget = screen;
    screen.clear();
    widget->hide();
    widget->deleteLater();
}

}  // namespace

ScreenSwitcher::ScreenSwitcher(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("screenSwitcher"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kPageBackground));
    setPalette(page);
}

void ScreenSwitcher::showScreen(NavId id, const std::function<QWidget*(QWidget* parent)>& make)
{
    // Asking for the destination already shown does nothing and make is not called; if that screen
    // was deleted elsewhere, the pointer is null and it is made again.
    if (_currentId == id && _current)
        return;
    QPointer<QWidget> leaving = _current;
    if (_isPresenting) {
        // Never shown: it goes at once, and a picture laid over still fades what was shown.
        _isPresenting = false;
        release(leaving);
    } else {
        // A fade still running from the previous switch ends at once, dropping its snapshot and
        // the screen behind it.
        _dropOutgoing();
    }
    // If either the leaving screen or the page is not visible, there is nothing on screen to fade,
    // so the leaving screen is released straight away.
    if (leaving && leaving->isVisible() && isVisible()) {
        // The picture it shows now, once, in place of drawing it off screen on every step.
        _fade = new FadingSnapshot(leaving->grab(), kFadeMs, this);
        _fade->setGeometry(rect());
        connect(_fade, &FadingSnapshot::finished, this, [this]() {
            if (_fade)
                _fade->deleteLater();
            _fade.clear();
            release(_outgoing);
        });
        _fade->show();
        _fade->raise();
        // The leaving screen is kept, hidden, until the fade's finished handler releases it.
        _outgoing = leaving;
        _outgoing->hide();
    } else {
        release(leaving);
    }
    _current = make(this);
    _currentId = id;
    _isPresenting = true;
    // A zero-delay timer queues _present behind events already waiting, so the screen shows on a
    // later turn; a further showScreen before then releases this screen unshown.
    QTimer::singleShot(0, this, &ScreenSwitcher::_present);
}

void ScreenSwitcher::_present()
{
    if (!_isPresenting)
        return;
    _isPresenting = false;
    if (!_current)
        return;
    _current->setGeometry(rect());
    _current->show();
    if (_fade) {
        _fade->raise();
        _fade->start();
    }
}

void ScreenSwitcher::clear()
{
    _dropOutgoing();
    _isPresenting = false;
    release(_current);
    _currentId.reset();
}

void ScreenSwitcher::_dropOutgoing()
{
    if (_fade) {
        QWidget* fade = _fade;
        _fade.clear();
        fade->hide();
        fade->deleteLater();
    }
    release(_outgoing);
}

QWidget* ScreenSwitcher::current() const
{
    return _current;
}

std::optional<NavId> ScreenSwitcher::currentId() const
{
    return _currentId;
}

bool ScreenSwitcher::isFading() const
{
    return _isPresenting || !_fade.isNull();
}

void ScreenSwitcher::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_current)
        _current->setGeometry(rect());
    if (_outgoing)
        _outgoing->setGeometry(rect());
    if (_fade)
        _fade->setGeometry(rect());
}

}  // namespace vlm::app
