#pragma once

#include "nav_destination.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QParallelAnimationGroup;

namespace vlm::app {

// Shows one destination's screen on an opaque page and cross-fades to the next over
// 150 ms; the outgoing screen is deleted once it has faded out. The page keeps its
// screen wherever the page itself is moved.
class ScreenSwitcher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;

    explicit ScreenSwitcher(QWidget* parent = nullptr);

    // Shows the screen of `id`, made by `make` only when `id` is not already shown.
    void showScreen(NavId id, const std::function<QWidget*(QWidget* parent)>& make);
    // Deletes the shown screen at once.
    void clear();

    QWidget* current() const;
    std::optional<NavId> currentId() const;
    bool isFading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _dropOutgoing();

    QPointer<QWidget> _current;
    std::optional<NavId> _currentId;
    QPointer<QWidget> _outgoing;
    QPointer<QParallelAnimationGroup> _fade;
};

}  // namespace vlm::app
