#include "screen_switcher.h"

#include "theme/app_theme.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace vlm::app {

namespace {

QPropertyAnimation* fade(QWidget* screen, qreal from, qreal to, QObject* parent)
{
    auto* effect = new QGraphicsOpacityEffect(screen);
    effect->setOpacity(from);
    screen->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", parent);
    animation->setDuration(ScreenSwitcher::kFadeMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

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
    if (_currentId == id && _current)
        return;
    _dropOutgoing();
    QWidget* incoming = make(this);
    incoming->setGeometry(rect());
    incoming->show();
    _outgoing = _current;
    _current = incoming;
    _currentId = id;
    if (!_outgoing)
        return;
    _outgoing->raise();
    incoming->raise();
    auto* group = new QParallelAnimationGroup(this);
    group->addAnimation(fade(incoming, 0.0, 1.0, group));
    group->addAnimation(fade(_outgoing, 1.0, 0.0, group));
    connect(group, &QParallelAnimationGroup::finished, this, [this, incoming = QPointer<QWidget>(incoming)]() {
        // Effects cost a pass per paint, so the settled screen goes without one.
        _fade.clear();
        if (incoming)
            incoming->setGraphicsEffect(nullptr);
        release(_outgoing);
    });
    _fade = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScreenSwitcher::clear()
{
    _dropOutgoing();
    release(_current);
    _currentId.reset();
}

void ScreenSwitcher::_dropOutgoing()
{
    if (_fade) {
        // Stopping runs no finished handler, so the incoming screen's effect goes here.
        _fade->stop();
        delete _fade.data();
        if (_current)
            _current->setGraphicsEffect(nullptr);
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
    return !_fade.isNull();
}

void ScreenSwitcher::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_current)
        _current->setGeometry(rect());
    if (_outgoing)
        _outgoing->setGeometry(rect());
}

}  // namespace vlm::app
