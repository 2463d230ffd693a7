#pragma once

#include "views/widgets/nav_destination.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>


namespace vlm::app {

class FadingSnapshot;

// Shows one destination's screen on an opaque page and cross-fades to the next over
// 150 ms; the outgoing screen is deleted once it has faded out. The page keeps its
// screen wherever the page itself is moved. A new screen is made in one turn of the event
// loop and laid out and shown in the next, so the UI thread's other work (the frame taps'
// ticks) runs between the two instead of waiting for both and the first paint.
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
    // From the switch until the incoming screen is shown and the outgoing one has faded out.
    bool isFading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _present();
    void _dropOutgoing();

    QPointer<QWidget> _current;
    std::optional<NavId> _currentId;
    bool _isPresenting = false;
    QPointer<QWidget> _outgoing;
    QPointer<FadingSnapshot> _fade;
};

}  // namespace vlm::app
