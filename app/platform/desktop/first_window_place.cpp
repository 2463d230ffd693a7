#include "first_window_place.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vlm::app {

namespace {

// The window manager frames a new window within a few hundred milliseconds; one that has not
// by then (none runs) keeps the first placement.
constexpr int kFrameWatchMs = 100;
constexpr int kFrameWatchTries = 40;

QRect availableArea(const QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), FirstWindowPlace::kNaturalSize);
}

void watchForFrame(QPointer<QWidget> window, QRect placed, int triesLeft)
{
    QTimer::singleShot(kFrameWatchMs, [window, placed, triesLeft]() {
        // Gone, moved or resized by someone else (a restored place, the user): not ours to fix.
        // move() placed the frame, so its corner is where the window was put.
        if (window.isNull() || window->size() != placed.size() || window->frameGeometry().topLeft() != placed.topLeft())
            return;
        const QRect frame = window->frameGeometry();
        if (frame == window->geometry()) {
            if (triesLeft > 1)
                watchForFrame(window, placed, triesLeft - 1);
            return;
        }
        const QMargins margins(window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
                               frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
        const QRect inside = FirstWindowPlace::fit(availableArea(window), margins);
        if (inside.size() == placed.size() && frame.topLeft() == inside.topLeft() - QPoint(margins.left(), margins.top()))
            return;
        window->resize(inside.size());
        // move() places the frame.
        window->move(inside.topLeft() - QPoint(margins.left(), margins.top()));
    });
}

}  // namespace

QRect FirstWindowPlace::fit(const QRect& available, const QMargins& frame)
{
    const int width = std::max(1, std::min(kNaturalSize.width(), available.width() - frame.left() - frame.right()));
    const int height = std::max(1, std::min(kNaturalSize.height(), available.height() - frame.top() - frame.bottom()));
    const int frameWidth = width + frame.left() + frame.right();
    const int frameHeight = height + frame.top() + frame.bottom();
    const int left = std::max(available.left(), std::min(available.left() + kCornerInset, available.right() + 1 - frameWidth));
    const int top = std::max(available.top(), std::min(available.top() + kCornerInset, available.bottom() + 1 - frameHeight));
    return {left + frame.left(), top + frame.top(), width, height};
}

void FirstWindowPlace::place(QWidget* window)
{
    const QRect inside = fit(availableArea(window), {});
    window->resize(inside.size());
    window->move(inside.topLeft());
    watchForFrame(window, inside, kFrameWatchTries);
}

}  // namespace vlm::app
