#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace vlm::app {

class ScreenSwitcher;

// The shell's body. It shows the live console on the live destination and the switcher's
// screen elsewhere; while the live console must keep drawing (the production frame tap
// captures it), the console stays mounted under the switcher's opaque page. Moving between
// these arrangements moves the same widgets: neither the console nor the shown screen is
// made anew.
class ShellBody : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kLiveBackground = 0xFF0E1113;

    ShellBody(std::function<QWidget*(QWidget* parent)> makeLiveScreen, QWidget* parent = nullptr);

    void arrange(bool liveSelected, bool keepLiveAlive);

    ScreenSwitcher* switcher() const { return _switcher; }
    // Null while the live console is not mounted.
    QWidget* liveScreen() const { return _live; }

private:
    std::function<QWidget*(QWidget* parent)> _makeLiveScreen;
    QStackedLayout* _stack = nullptr;
    ScreenSwitcher* _switcher = nullptr;
    QPointer<QWidget> _live;
};

}  // namespace vlm::app
